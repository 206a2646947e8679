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
   type Kind is (Plain, Timed);
   type Program (K : Kind := Plain) is record
      Target : Celsius;
      case K is
         when Plain => null;
         when Timed => Minutes : Natural;
      end case;
   end record;
   type Celsius_Access is access all Celsius;
   type Device is tagged record
      Id : Integer;
   end record;
   type Sensor is new Device with record
      Offset : Celsius;
   end record;

   Setpoint : Celsius := 20.0;
   Measured : Celsius := 0.0;
   Power    : Percent := 0;
   State    : Mode := Off;
   Last     : Reading := (Value => 0.0, Valid => False);
   Samples  : History := (others => 0);
   Name     : Label := "none";
   Count    : Integer := 0;
   Wide     : Long_Long_Integer := 0;
   Plan     : Program := (K => Plain, Target => 20.0);
   Target   : aliased Celsius := 20.0;
   Where    : Celsius_Access := null;
   Probe    : Device'Class := Sensor'(Id => 1, Offset => 0.0);

   procedure Regulate;
   --  Follows the plan: the setpoint becomes its target, a timed plan
   --  counts down, Where designates the target and the probe's id counts.
   procedure Follow;
end Heater;
