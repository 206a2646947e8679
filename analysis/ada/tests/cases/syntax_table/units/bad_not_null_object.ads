package Bad_Not_Null_Object is
   X : not null access Integer;
end Bad_Not_Null_Object;
