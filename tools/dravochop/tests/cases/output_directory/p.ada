package P is end P;
-- after
