generic
   type Item is private;
   Capacity : Positive;
package Stacks is
   procedure Push (X : Item);
   function Pop return Item;
   function Depth return Natural;
end Stacks;
