--  A small unit under test: a heater controller with scalar, enumeration,
--  real, string, record and array state.
package Heater is
   type Mode is (Off, Low, High);
   subtype Percent is Integer range 0 .. 100;
   type Celsius is digits 6 range -100.0 .. 200.0;
   type Reading is record
      Value : Celsius;
      Valid : Boolean;
   end record;
   type History is array (1 .. 3) of Integer;
   subtype Label is String (1 .. 4);

   Setpoint : Celsius := 20.0;
   Measured : Celsius := 0.0;
   Power    : Percent := 0;
   State    : Mode := Off;
   Last     : Reading := (Value => 0.0, Valid => False);
   Samples  : History := (others => 0);
   Name     : Label := "none";
   Count    : Integer := 0;
   Wide     : Long_Long_Integer := 0;

   procedure Regulate;
end Heater;
