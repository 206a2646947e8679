package Classy is
   type Root is tagged null record;
   procedure Show (R : in Root'Class);
   function Pick return Root'Class;
end Classy;
