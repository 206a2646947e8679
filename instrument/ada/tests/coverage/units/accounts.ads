package Accounts is
   procedure Deposit (Amount : Integer);
   procedure Withdraw (Amount : Integer);
   function Balance return Integer;
end Accounts;
