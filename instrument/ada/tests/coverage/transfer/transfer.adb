with Ada.Text_IO; use Ada.Text_IO;
procedure Transfer is
   protected Gate is
      entry Pass;
   end Gate;

   protected body Gate is
      entry Pass when True is
      begin
         null;
      end Pass;
   end Gate;

   function Quick (N : Integer) return Integer is
   begin
      return N + 1;
   end Quick;

   X : Integer := 0;
begin
   select -- atc: Never
      delay 5.0;
      Put_Line ("never printed");
   then abort
      X := Quick (X);
   end select;
   select -- atc: Occur
      delay 0.05;
      Put_Line ("transferred");
   then abort
      X := Quick (X);
      delay 5.0;
   end select;
   select -- atc: Immediatly
      Gate.Pass;
      Put_Line ("passed");
   then abort
      X := Quick (X);
      delay 5.0;
   end select;
   Put_Line (Integer'Image (X));
end Transfer;
