generic
   type Element is private;
   Size : Positive := 10;
   with function Image (E : Element) return String is <>;
package Stacks is
   type Stack is limited private;
   procedure Push (S : in out Stack; E : Element);
   procedure Pop (S : in out Stack; E : out Element);
   function Depth (S : Stack) return Natural;
   function Top_Image (S : Stack) return String;
   Overflow, Underflow : exception;
private
   type Element_Array is array (1 .. Size) of Element;
   type Stack is record
      Items : Element_Array;
      Count : Natural := 0;
   end record;
end Stacks;
