--  A library package with its body, a separate subunit, a generic package
--  and two of its instances, nested subprograms and a function with several
--  returns.
with Ada.Command_Line;
with Ada.Text_IO;
with Accounts;
with Gen_Stack;
procedure Units is
   package Int_Stack is new Gen_Stack (Integer, 4);
   package Small_Stack is new Gen_Stack (Integer, 1);
   N : Integer := 0;

   procedure Report (Text : String) is separate;

   function Sign (X : Integer) return Integer is
   begin
      if X > 0 then
         return 1;
      elsif X < 0 then
         return -1;
      else
         return 0;
      end if;
   end Sign;
begin
   if Ada.Command_Line.Argument_Count > 0 then
      N := Integer'Value (Ada.Command_Line.Argument (1));
   end if;
   for I in 1 .. N loop
      Accounts.Deposit (I);
      Int_Stack.Push (I);
   end loop;
   Accounts.Withdraw (3);
   while not Int_Stack.Empty loop
      Small_Stack.Push (Int_Stack.Pop);
   end loop;
   Report ("balance" & Integer'Image (Accounts.Balance) & Integer'Image (Sign (Accounts.Balance)));
   Report ("dropped" & Integer'Image (Small_Stack.Dropped + Int_Stack.Dropped));
end Units;
