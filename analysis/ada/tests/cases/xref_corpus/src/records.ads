with Overloads; use Overloads;
package Records is
   type Kind is (Circle, Box, Line);
   type Point is record
      X, Y : Integer := 0;
   end record;
   type Figure (K : Kind := Box) is record
      Origin : Point;
      case K is
         when Circle =>
            Radius : Natural := 1;
         when Box | Line =>
            Corner : Point := (1, 1);
      end case;
   end record;
   type Point_Access is access all Point;
   type Vector is array (Positive range <>) of Point;
   type Grid is array (Kind, 1 .. 3) of Color;

   Home : aliased constant Point := (X => 2, Y => 3);
   Ring : constant Figure := (K => Circle, Origin => Home, Radius => 5);
   Square : constant Figure := (Box, (0, 0), Corner => (X => 4, Y => Home.Y));
   Where : constant Point_Access := null;
   Path : constant Vector := (1 => Home, 2 .. 3 => (5, 6), 4 => Square.Corner);
   Middle : constant Vector := Path (2 .. 3);
   Second_X : constant Integer := Path (2).X + Middle'Length + Ring.Radius;
   Colors : constant Grid := (Circle => (others => Red), others => (Green, Blue, Red));
   Corner_Color : constant Color := Colors (Box, 2);
   Span : constant Integer := Path'Last - Path'First + Path'Length;
   Letters : constant String := "ab" & 'c' & String'(1 .. 2 => 'z');
   First_Kind : constant Kind := Kind'First;
   Kinds : constant Integer := Kind'Pos (Kind'Last) - Kind'Pos (First_Kind);

   package Inner is
      Depth : constant Integer := 3;
      type Cell is private;
      Empty : constant Cell;
      function Value (C : Cell) return Integer;
   private
      type Cell is record
         V : Integer := Depth;
      end record;
      Empty : constant Cell := (V => Records.Inner.Depth);
   end Inner;
   Deep : constant Integer := Inner.Depth + Records.Inner.Depth + Inner.Value (Inner.Empty);
   function Length (V : Vector) return Natural;
   function Length (S : String) return Natural;
   Len : constant Natural := Length (Path) + Length ("xy") + Length (Letters);
end Records;
