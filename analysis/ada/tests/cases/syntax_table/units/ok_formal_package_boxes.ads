generic
   type T is private;
   with function "<" (L, R : T) return Boolean is <>;
package OK_Formal_Package_Boxes is
   generic
      with package P is new OK_Formal_Package_Boxes (<>);
      with package Q is new OK_Formal_Package_Boxes (Integer, <>);
   procedure Sort;
end OK_Formal_Package_Boxes;
