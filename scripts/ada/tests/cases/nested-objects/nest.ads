--  Objects of nested packages and of generic instances, nested and at
--  the library level.
with Gen_Store;
package Nest is
   package Inner is
      X : Integer := 0;
      type Rec is record
         A : Integer;
         B : Boolean;
      end record;
      R : Rec := (0, False);
      package Deeper is
         D : Integer := 0;
      end Deeper;
   end Inner;
   package Alias renames Inner;
   generic
      type T is range <>;
   package Gen is
      V : T := 0;
      W : Integer := 0;
      type Own is record
         F : Integer;
      end record;
      O : Own := (F => 0);
   end Gen;
   package Inst is new Gen (Integer);
   package Kept is new Gen_Store (Natural);
   procedure Touch;
end Nest;
