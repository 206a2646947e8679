procedure OK_Tasks is
   protected type Lock is
      entry Seize;
      procedure Release;
      function Held return Boolean;
   private
      Busy : Boolean := False;
   end Lock;
   protected body Lock is
      entry Seize when not Busy is
      begin
         Busy := True;
      end Seize;
      procedure Release is
      begin
         Busy := False;
      end Release;
      function Held return Boolean is
      begin
         return Busy;
      end Held;
   end Lock;
   task type Worker (Id : Integer) is
      entry Start (N : Integer);
      entry Family (1 .. 3);
   end Worker;
   task body Worker is
   begin
      select
         accept Start (N : Integer) do
            null;
         end Start;
      or
         accept Family (2);
      or
         delay 1.0;
      or
         terminate;
      end select;
      select
         delay until 2.0;
         null;
      then abort
         null;
      end select;
   end Worker;
   W : Worker (1);
begin
   W.Start (3);
   select
      W.Start (4);
   else
      null;
   end select;
   abort W;
end OK_Tasks;
