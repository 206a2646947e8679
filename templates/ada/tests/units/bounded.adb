package body Bounded is
   Last : Natural := 0;
   procedure Put (X : in Item) is
      pragma Unreferenced (X);
   begin
      if Last < Size then
         Last := Last + 1;
      end if;
   end Put;
   function Count return Natural is
   begin
      return Last;
   end Count;
end Bounded;
