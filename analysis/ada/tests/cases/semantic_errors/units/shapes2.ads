package Shapes2 is
   type Kind is (Circle, Box);
   type Color is (Red, Green, Blue);
   type Light is (Red, Amber, Green);
   type Point is record
      X, Y : Integer := 0;
   end record;
   type Figure (K : Kind := Box) is record
      Origin : Point;
      case K is
         when Circle => Radius : Natural := 1;
         when Box => Corner : Point;
      end case;
   end record;
   type Amount is delta 0.01 digits 12;
   function F (X : Integer) return Boolean;
   function F (X : Long_Integer) return Boolean;
   function G (X : Integer) return Color;
   function G (X : Integer) return Light;
end Shapes2;
