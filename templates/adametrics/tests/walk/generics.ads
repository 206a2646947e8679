with Ada.Unchecked_Deallocation;
package Generics is
   generic
      type T is private;
   procedure Swap (A, B : in out T);

   generic
      Limit : Integer;
      Strict_Mode : Boolean := False;
   package Bounded is
      function Over (X : Integer) return Boolean;
   end Bounded;

   type Int_Access is access Integer;
   procedure Free is new Ada.Unchecked_Deallocation (Integer, Int_Access);
end Generics;
