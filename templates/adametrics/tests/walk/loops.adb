procedure Loops (X, Y : in out Integer; Done : Boolean) is
begin
   while X > 0 and then Y > 0 loop
      X := X - 1;
   end loop;
   loop
      exit when Done;
      Y := Y - 1;
      loop
         exit;
      end loop;
   end loop;
   for I in 1 .. 10 loop
      Y := Y + I;
   end loop;
end Loops;
