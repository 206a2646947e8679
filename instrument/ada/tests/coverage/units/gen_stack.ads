generic
   type Item is private;
   Size : Positive;
package Gen_Stack is
   procedure Push (X : Item);
   function Pop return Item;
   function Empty return Boolean;
   function Dropped return Natural;
end Gen_Stack;
