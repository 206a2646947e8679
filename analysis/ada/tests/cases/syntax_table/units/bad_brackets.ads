package Bad_Brackets is
   type A is array (1 .. 2) of Integer;
   X : A := [1, 2];
end Bad_Brackets;
