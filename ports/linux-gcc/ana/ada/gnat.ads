--  Package GNAT, the parent of gnat's own library units.
package GNAT is
   pragma Pure (GNAT);
end GNAT;
