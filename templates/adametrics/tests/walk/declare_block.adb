procedure Declare_Block (A : Integer; R : out Integer) is
begin
   R := 0;
   declare
      T : Integer := A;
   begin
      if T > 0 then
         R := T;
      end if;
   end;
end Declare_Block;
