--  A package that the stubs case replaces: its body is the stub's.
package Sensor is
   type Level is range 0 .. 1000;
   Fault : exception;
   procedure Read (Channel : in Integer; Value : out Level);
   function Average (A, B : Level) return Level;
   function "+" (L : Level; R : Integer) return Level;
   procedure Bump (Counter : access Integer);
   procedure Swap (X : in out Integer);
   procedure Trace (Code : Integer);
   --  Overloads that differ by a parameter the stub does not take share
   --  one call table; a text is passed through a wrapper type.
   procedure Put (X : Integer);
   procedure Put (X : Integer; Trace : Boolean);
   procedure Show (Text : String);
   procedure Note (Code : Integer);
   --  Homographs told apart by the types of the described values.
   procedure Set (V : Integer);
   procedure Set (V : Float);
   --  No stub: abstract, and imported.
   type Shape is abstract tagged null record;
   function Area (S : Shape) return Integer is abstract;
   function Pid return Integer;
   pragma Import (C, Pid, "getpid");
   package Inner is
      procedure Reset;
   end Inner;
   task type Worker;
   protected type Lock is
      procedure Seize (Id : Integer);
      function Owner return Integer;
      entry Wait (Id : out Integer);
      entry Take (1 .. 2) (Id : in Integer);
   private
      Holder : Integer := 0;
   end Lock;
end Sensor;
