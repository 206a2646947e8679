package Bad_Overriding is
   type T is tagged null record;
   overriding procedure P (X : T);
end Bad_Overriding;
