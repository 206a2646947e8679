package Broken is
   X : Integer := 0;
   Y : Undeclared_Type;
end Broken;
