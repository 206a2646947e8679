package Bad_Null_Procedure is
   procedure P is null;
end Bad_Null_Procedure;
