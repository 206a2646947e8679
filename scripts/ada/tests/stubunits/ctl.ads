--  The unit under test of the stubs case: it calls every stubbed unit.
package Ctl is
   Result : Integer := 0;
   Total : Integer := 0;
   Limit : Integer := 0;
   Counter : aliased Integer := 0;
   Swapped : Integer := 0;
   Stored : Natural := 0;
   Owner : Integer := 0;
   Raised : Boolean := False;
   Noted : Integer := 0;
   Waited : Integer := 0;
   procedure Run;
   procedure Twice;
end Ctl;
