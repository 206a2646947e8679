int in_d;
