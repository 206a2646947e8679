package Pkg_Two is
   procedure First (X : in out Integer);
   function Second (X : Integer) return Integer;
end Pkg_Two;
