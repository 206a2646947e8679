package Shapes is
   type Kind is (Circle, Square, Line);
   type Byte is mod 256;
   type Volts is delta 0.125 range -8.0 .. 8.0;
   type Index is range 0 .. 5;
   type Buffer is array (Index range <>) of Byte;
   type Figure (K : Kind) is record
      Size : Integer := 1;
      case K is
         when Circle =>
            Radius : Float;
         when others =>
            Side : Natural;
      end case;
   end record;
   type Sized (N : Index := 3) is record
      Data : Buffer (1 .. N);
   end record;
   type Figure_Ref is access Figure;
   type Base is tagged record
      Id : Integer;
   end record;
   function Id_Of (B : Base) return Integer;
   type Named is new Base with record
      Mark : Character;
   end record;
   Current : Kind := Circle;
   Count : Byte;
   Level : Volts;
   procedure Draw (F : in Figure; Scale : in Float);
   procedure Fill (B : out Buffer; With_Value : in Byte);
   function Make (K : Kind) return Figure_Ref;
   procedure Resize (S : in out Sized);
   procedure Touch (N : access Named);
private
   Hidden : Integer := 0;
end Shapes;
