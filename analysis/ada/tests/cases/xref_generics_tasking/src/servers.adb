procedure Servers is
   type Job is range 1 .. 10;
   type Job_Array is array (1 .. 4) of Job;
   protected Queue is
      entry Put (J : Job);
      entry Get (J : out Job);
      procedure Reset;
      function Size return Natural;
   private
      Items : Job_Array := (others => 1);
      Count : Natural := 0;
   end Queue;
   protected body Queue is
      entry Put (J : Job) when Count < Items'Length is
      begin
         Count := Count + 1;
         Items (Count) := J;
      end Put;
      entry Get (J : out Job) when Count > 0 is
      begin
         J := Items (Count);
         Count := Count - 1;
      end Get;
      procedure Reset is
      begin
         Count := 0;
      end Reset;
      function Size return Natural is
      begin
         return Count;
      end Size;
   end Queue;
   task type Worker (Id : Natural) is
      entry Start (First : Job);
      entry Stop;
      entry Relay (Job) (J : Job);
   end Worker;
   task body Worker is
      Current : Job := 1;
   begin
      select
         accept Start (First : Job) do
            Current := First;
         end Start;
      or
         accept Stop;
      or
         delay 0.1;
      end select;
      loop
         select
            accept Relay (3) (J : Job) do
               null;
            end Relay;
         or
            accept Stop;
            exit;
         or
            terminate;
         end select;
      end loop;
      Queue.Put (Current);
   exception
      when Tasking_Error => null;
   end Worker;
   task Dispatcher is
      entry Submit (J : Job);
      entry Forward (J : Job);
   end Dispatcher;
   task body Dispatcher is
   begin
      accept Submit (J : Job) do
         requeue Forward;
      end Submit;
      accept Forward (J : Job) do
         Queue.Put (J);
      end Forward;
   end Dispatcher;
   W : Worker (Id => 1);
   J : Job;
begin
   W.Start (First => 3);
   select
      W.Stop;
   else
      null;
   end select;
   select
      Queue.Get (J);
   or
      delay 0.5;
   end select;
   Dispatcher.Submit (J);
   if Queue.Size > 10 then
      Queue.Reset;
      abort W;
   end if;
end Servers;
