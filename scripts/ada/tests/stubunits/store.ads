--  A generic package that the stubs case replaces.
generic
   type Item is private;
package Store is
   procedure Put (X : Item);
   function Count return Natural;
end Store;
