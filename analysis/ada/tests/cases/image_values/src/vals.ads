package Vals is
   type Color is (Red, Green, Blue);
   type Point is record
      X : Integer := 1;
      Y : Integer := 2;
      C : Color := Green;
   end record;
   type Shape (Sides : Natural := 3) is record
      Name : String (1 .. 4) := "none";
      Lengths : Point;
   end record;
   type Vec is array (1 .. 4) of Integer;
   type Open is array (Positive range <>) of Color;
   type Grid is array (1 .. 2, 1 .. 3) of Integer;
   subtype Name is String (1 .. 6);
   P0 : constant Point := (1, 2, Green);
   P1 : constant Point := (Y => 5, X => 1, C => Red);
   P2 : constant Point := (3, 4, Blue);
   S0 : constant Shape := (Sides => 4, Name => "quad", Lengths => (X => 7, Y => 2, C => Green));
   S1 : constant Shape := (5, "pent", (1, 1, Red));
   V0 : constant Vec := (1, 2, 3, 4);
   V1 : constant Vec := (2 => 9, others => 0);
   V2 : constant Vec := (1 .. 2 => 5, 3 | 4 => 6);
   O0 : constant Open := (Red, Blue, Green);
   O1 : constant Open := (3 .. 5 => Blue);
   G0 : constant Grid := ((1, 2, 3), (4, 5, 6));
   G1 : constant Grid := (others => (others => 7));
   N0 : constant Name := "abcdef";
   N1 : constant Name := (others => 'z');
   T0 : constant String := "hello";
   T1 : constant String := (1 .. 3 => 'q');
end Vals;
