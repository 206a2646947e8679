generic
   type Item is private;
procedure Swap_Gen (A, B : in out Item);
