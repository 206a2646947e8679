with Counters;
with Logger;
with Bounded;
with Gswap;
package Stack is
   type Sub is range 1 .. 100;
   type Small is range -5 .. 5;
   type Ratio is digits 6 range -1.0 .. 1.0;
   type Table is array (1 .. 10) of Small;
   type Grid is array (1 .. 3, 1 .. 3) of Integer;
   type Point is record
      X : Integer;
      B : Boolean;
   end record;
   Top : Sub := Sub'First;
   Data : Table;
   Origin : Point;
   Scale : Ratio;
   Max : constant Sub := 100;
   package Ints is new Bounded (Integer, 4);
   procedure Swap is new Gswap (Small);
   procedure Push (V : in Small);
   procedure Push (V : in Small; Times : in Sub);
   function Pop return Small;
   function "+" (L, R : Point) return Point;
   procedure Label (S : in String; N : out Natural);
   procedure Reset (T : in out Table; G : out Grid);
end Stack;
