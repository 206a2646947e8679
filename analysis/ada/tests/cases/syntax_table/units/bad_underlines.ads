package Bad_Underlines is
   A__B : Integer;
end Bad_Underlines;
