package body Shapes is
   function Area (S : Shape) return Integer is
   begin
      return S.Size;
   end Area;

   function Factor (N : Integer) return Integer is
   begin
      return N * 1;
   end Factor;

   procedure Scale (S : in out Shape; By : Integer := Factor (2)) is
   begin
      S.Size := S.Size * By;
   end Scale;

   function Area (S : Square) return Integer is
   begin
      return S.Size * S.Size;
   end Area;

   function Describe (S : Shape'Class) return String is
      A : constant Integer := Area (S);
   begin
      if A > 10 and then S in Square'Class then
         return "big square";
      elsif A > 10 then
         return "big shape";
      end if;
      return "small";
   end Describe;
end Shapes;
