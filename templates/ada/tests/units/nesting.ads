package Nesting is
   W : Integer := 0;
   package Inner is
      X : Integer := 1;
   end Inner;
   generic
   package Gen is
      G : Integer := 2;
   end Gen;
   package Inst is new Gen;
   package Alias renames Inner;
   procedure Bump;
end Nesting;
