package Grids is
   type Color is (Red, Green, Blue);
   type Light is (Red, Amber, Green);
   type Kind is (Circle, Box, Line);
   type Row is array (Kind) of Color;
   type Grid is array (Kind, 1 .. 3) of Color;
   R1 : constant Row := (Circle => Red, others => Green);
   G1 : constant Grid := (Circle => (others => Red), others => (Green, Blue, Red));
   G2 : constant Grid := (others => (1 => Red, 2 | 3 => Green));
end Grids;
