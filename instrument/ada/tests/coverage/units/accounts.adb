package body Accounts is
   Total : Integer := 0;
   Moves : Natural := 0;

   procedure Deposit (Amount : Integer) is
   begin
      Total := Total + Amount;
      Moves := Moves + 1;
   end Deposit;

   procedure Withdraw (Amount : Integer) is
   begin
      if Amount > Total then
         Total := 0;
         return;
      end if;
      Total := Total - Amount;
   end Withdraw;

   function Balance return Integer is
   begin
      return Total;
   end Balance;
begin
   Total := 0;
   Moves := 0;
end Accounts;
