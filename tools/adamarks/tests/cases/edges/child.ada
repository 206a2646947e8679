package body Parent.Child is
end Parent.Child;
