generic
   type Item is private;
   Size : Positive;
package Bounded is
   procedure Put (X : in Item);
   function Count return Natural;
end Bounded;
