procedure Two is
   X : Integer;
begin
   X := := 2;
   X := 1 ) + 2;
   X := ; X X;
   X := 3;
end Two;
