--  Types of every shape whose support procedures the harness generates.
package Zoo is
   type Byte is mod 256;
   type Level is new Integer range 0 .. 9;
   type Grade is new Level range 1 .. 5;
   type Letter is ('a', 'b', 'c');
   type Color is (Red, Green, Blue);
   type Shade is new Color;
   type Volts is delta 0.125 range -8.0 .. 8.0;
   type Money is delta 0.01 digits 8;
   type Matrix is array (Positive range <>, Color range <>) of Level;
   type Line is array (Color) of Byte;
   type Text_Access is access String;
   type Cell is record
      Hue  : Color := Red;
      Load : Byte := 0;
   end record;
   type Cells is array (1 .. 2) of Cell;
   type Box is record
      Row   : Line := (others => 0);
      Items : Cells;
      Tag   : Letter := 'a';
   end record;
   type Sized (Length : Natural) is record
      Data : String (1 .. Length);
   end record;
   type Token is private;
   type Shape is abstract tagged record
      X : Volts := 0.0;
   end record;
   type Circle is new Shape with record
      Radius : Money := 0.0;
   end record;
   type Square is new Circle with record
      Side : Grade := 1;
   end record;

   B  : Byte := 0;
   L  : Level := 0;
   G  : Grade := 1;
   Ch : Letter := 'a';
   S  : Shade := Red;
   V  : Volts := 0.0;
   M  : Money := 0.0;
   Mx : Matrix (1 .. 2, Red .. Green) := (others => (others => 0));
   Ln : Line := (others => 0);
   T  : Text_Access := null;
   Bx : Box;
   Sz : Sized (3) := (3, "abc");
   Sh : Circle;
   procedure Touch;
   function New_Token return Token;
private
   type Token is new Integer;
   Tk : Token := 0;
end Zoo;
