procedure Bad_Missing_Semicolon is
   X : Integer := 1
begin
   null;
end Bad_Missing_Semicolon;
