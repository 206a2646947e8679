package R is
   type T is record
      A : Integer := ;
      B : Integer;
   end record;
   X : Integer := 1 2 3;
   procedure P;
end R;
