package Bad_Missing_Is
   X : Integer;
end Bad_Missing_Is;
