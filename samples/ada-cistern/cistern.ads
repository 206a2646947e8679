--  A cistern that keeps its water between two marks: each poll reads the
--  gauge, logs the reading in a ring of the last four and decides whether
--  to fill, drain or wait.
package Cistern is
   type Level is range 0 .. 1000;
   type Mode is (Idle, Filling, Draining);

   type Reading is record
      Value : Level;
      Valid : Boolean;
   end record;

   type History is array (1 .. 4) of Reading;

   type State is record
      Current : Mode;
      Last : Reading;
   end record;

   Low_Mark : constant Level := 200;
   High_Mark : constant Level := 800;

   Tank : State := (Idle, (0, False));
   Log : History := (others => (0, False));
   Polls : Natural := 0;

   function Decide (Value : Level) return Mode;
   procedure Poll;
   procedure Clear;
end Cistern;
