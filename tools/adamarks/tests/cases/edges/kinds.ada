generic
   type T is private;
   with procedure Visit (X : T);
package G is
   function "+" (A, B : T) return T;
   task type Worker is
      entry Go (I : Integer);
   end Worker;
   protected Guard is
      procedure Lock;
   end Guard;
end G;
package I is new G (Integer, Put);
generic procedure Swap (A, B : in out Integer);
procedure Swap2 (A, B : in out Integer) renames Swap;
package R renames Foo;
function Twice is new Gen_Twice (Integer);
