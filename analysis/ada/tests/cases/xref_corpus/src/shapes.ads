package Shapes is
   type Shape is abstract tagged record
      X, Y : Float := 0.0;
   end record;
   function Area (S : Shape) return Float is abstract;
   function Name (S : Shape) return String;
   function Scaled (S : Shape; By : Float) return Float;

   type Circle is new Shape with record
      Radius : Float := 1.0;
   end record;
   function Area (C : Circle) return Float;

   type Square is new Shape with record
      Side : Float := 1.0;
   end record;
   function Area (Q : Square) return Float;
   function Name (Q : Square) return String;

   type Shape_Access is access all Shape'Class;

   function Describe (S : Shape'Class) return String;
   function Total (A, B : Shape'Class) return Float;

   Unit_Circle : constant Circle := (X => 0.0, Y => 0.0, Radius => 1.0);
   Unit_Square : constant Square := (0.0, 0.0, Side => 1.0);
   Some_Shape : constant Shape'Class := Unit_Square;
   Circle_Area : constant Float := Area (Shape'Class (Unit_Circle));
   Dispatched : constant Float := Area (Some_Shape) + Scaled (Some_Shape, 2.0);
   Sum : constant Float := Total (Unit_Circle, B => Unit_Square);
   Label : constant String := Name (Some_Shape) & Describe (Unit_Circle);
end Shapes;
