procedure Null_Proc is
begin
   null;
end Null_Proc;
