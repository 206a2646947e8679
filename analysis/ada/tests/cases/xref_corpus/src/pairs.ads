package Pairs is
   type Color is (Red, Green, Blue);
   type Light is (Red, Amber, Green);
   type Pair is record
      Left : Color;
      Right : Light;
   end record;
   type Pairs is array (1 .. 2) of Pair;
   P1 : constant Pair := (Red, Red);
   P2 : constant Pair := (Right => Green, Left => Green);
   P3 : constant Pairs := ((Red, Green), (Left => Blue, Right => Red));
end Pairs;
