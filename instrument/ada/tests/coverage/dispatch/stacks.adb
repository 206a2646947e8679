package body Stacks is
   Data : array (1 .. Capacity) of Item;
   Top : Natural := 0;

   procedure Push (X : Item) is
   begin
      Top := Top + 1;
      Data (Top) := X;
   end Push;

   function Pop return Item is
   begin
      Top := Top - 1;
      return Data (Top + 1);
   end Pop;

   function Depth return Natural is
   begin
      return Top;
   end Depth;
end Stacks;
