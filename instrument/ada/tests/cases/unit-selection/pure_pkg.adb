package body Pure_Pkg is
   function F return Integer is
   begin
      return 1;
   end F;
end Pure_Pkg;
