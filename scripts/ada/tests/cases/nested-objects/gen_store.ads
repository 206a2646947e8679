generic
   type Element is range <>;
package Gen_Store is
   Item : Element := 0;
   Count : Natural := 0;
end Gen_Store;
