procedure Tasks is
   protected Counter is
      entry Take;
      procedure Give;
   private
      Value : Integer := 0;
   end Counter;

   protected body Counter is
      entry Take when Value > 0 is
      begin
         Value := Value - 1;
      end Take;
      procedure Give is
      begin
         Value := Value + 1;
      end Give;
   end Counter;

   task Server is
      entry Start;
      entry Stop;
      entry Ping;
   end Server;

   task body Server is
      Running : Boolean := True;
   begin
      accept Start do
         Counter.Give;
      end Start;
      while Running loop
         select
            accept Stop do
               Running := False;
            end Stop;
         or
            when Running =>
               accept Ping;
               Counter.Give;
         or
            terminate;
         end select;
      end loop;
   end Server;
begin
   Server.Start;
   select
      Counter.Take;
   or
      delay 0.5;
   end select;
   select
      Server.Stop;
   else
      null;
   end select;
end Tasks;
