package body Gen_Stack is
   Items : array (1 .. Size) of Item;
   Top : Natural := 0;
   Lost : Natural := 0;

   procedure Push (X : Item) is
   begin
      if Top = Size then
         Lost := Lost + 1;
      else
         Top := Top + 1;
         Items (Top) := X;
      end if;
   end Push;

   function Pop return Item is
      X : constant Item := Items (Top);
   begin
      Top := Top - 1;
      return X;
   end Pop;

   function Empty return Boolean is
   begin
      return Top = 0;
   end Empty;

   function Dropped return Natural is
   begin
      return Lost;
   end Dropped;
end Gen_Stack;
