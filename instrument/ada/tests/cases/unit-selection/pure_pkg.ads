package Pure_Pkg is
   pragma Pure;
   function F return Integer;
end Pure_Pkg;
