package Shapes is
   type Shape is tagged record
      Size : Integer := 1;
   end record;
   function Area (S : Shape) return Integer;
   function Factor (N : Integer) return Integer;
   procedure Scale (S : in out Shape; By : Integer := Factor (2));

   type Square is new Shape with null record;
   function Area (S : Square) return Integer;

   function Describe (S : Shape'Class) return String;
end Shapes;
