package body Shapes is
   procedure Draw (F : in Figure; Scale : in Float) is
      pragma Unreferenced (Scale);
   begin
      Current := F.K;
      Hidden := Hidden + 1;
   end Draw;
   procedure Fill (B : out Buffer; With_Value : in Byte) is
   begin
      B := (others => With_Value);
      Count := With_Value;
   end Fill;
   function Make (K : Kind) return Figure_Ref is
   begin
      return new Figure (K);
   end Make;
   procedure Resize (S : in out Sized) is
   begin
      S.Data := (others => 0);
   end Resize;
   procedure Touch (N : access Named) is
   begin
      N.Mark := 'x';
   end Touch;
   function Id_Of (B : Base) return Integer is
   begin
      return B.Id;
   end Id_Of;
end Shapes;
