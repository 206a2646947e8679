package body Pkg_Two is
   Count : Integer := 0;

   procedure First (X : in out Integer) is
   begin
      X := X + 1;
   exception
      when Constraint_Error =>
         X := 0;
      when others =>
         raise;
   end First;

   function Second (X : Integer) return Integer is
   begin
      return X * 2;
   end Second;
begin
   Count := 1;
end Pkg_Two;
