with Ada.Finalization;
package OK_Types is
   type Color is (Red, Green, Blue);
   type Byte is mod 2 ** 8;
   type Money is delta 0.01 digits 12;
   type Ratio is delta 0.001 range -1.0 .. 1.0;
   type Real is digits 8 range -1.0E10 .. 1.0E10;
   type Matrix is array (Positive range <>, Positive range <>) of aliased Real;
   type Node;
   type Link is access all Node;
   type Node (Size : Natural := 0) is record
      Next : Link;
      case Size is
         when 0 => null;
         when others => Data : String (1 .. Size);
      end case;
   end record;
   type Shape is abstract tagged limited null record;
   type Circle is new Shape with record Radius : Real; end record;
   type Handler is access protected procedure (X : in out Integer);
   type Compare is access function (L, R : Color) return Boolean;
   type Hidden is tagged private;
   type Controlled is new Ada.Finalization.Controlled with private;
   subtype Small is Integer range -10 .. 10;
   for Color use (Red => 1, Green => 2, Blue => 4);
   for Byte'Size use 8;
private
   type Hidden is tagged record X : Integer; end record;
   type Controlled is new Ada.Finalization.Controlled with null record;
end OK_Types;
