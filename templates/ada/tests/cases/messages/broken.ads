package Broken is
   X : Integer := ;
end Broken;
