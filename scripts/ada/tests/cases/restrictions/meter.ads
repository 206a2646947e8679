--  A unit for targets without exception handlers or allocators.
package Meter is
   type Celsius is digits 6 range -100.0 .. 200.0;
   type Reading is record
      Value : Celsius;
      Valid : Boolean;
   end record;
   Measured : Celsius := 0.0;
   Setpoint : Celsius := 20.0;
   Last     : Reading := (Value => 0.0, Valid => False);
   Count    : Integer := 0;
   procedure Sample;
end Meter;
