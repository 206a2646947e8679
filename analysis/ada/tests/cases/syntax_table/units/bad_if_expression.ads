package Bad_If_Expression is
   X : Integer := (if True then 1 else 2);
end Bad_If_Expression;
