generic
   type Element is private;
   type Index is (<>);
   type Vector is array (Index range <>) of Element;
   with procedure Visit (E : in out Element);
   Size : in Natural := 10;
package OK_Generic_Units is
   procedure Walk (V : in out Vector);
   function Twice is new Ada_Like_Generic (Element);
   package Renamed renames Standard;
end OK_Generic_Units;
