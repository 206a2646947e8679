package Overloads is
   type Color is (Red, Green, Blue);
   type Light is (Red, Amber, Green);
   function Zero return Integer;
   function Zero return Float;
   function Zero return Color;
   procedure Show (I : Integer);
   procedure Show (F : Float);
   function Make (A : Integer; B : Integer := 2; C : Float := 1.0) return Integer;
   function Make (A : Float; B : Integer := 3) return Float;
   type Pair is record
      Left : Color := Red;
      Right : Light := Red;
   end record;
end Overloads;
