package Idx is
   subtype Sub is Integer range 1 .. 100;
   type Small is range 0 .. 9;
   type Color is (Red, Green, Blue);
   type By_Sub is array (Sub range 1 .. 4) of Integer;
   type By_Small is array (Small range 2 .. 3) of Integer;
   type By_Color is array (Color range Green .. Blue) of Small;
   V : By_Sub := (others => 0);
   W : By_Small := (others => 0);
   C : By_Color := (others => 0);
   procedure Touch;
end Idx;
