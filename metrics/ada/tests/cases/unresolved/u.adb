procedure U is
begin
   Missing_Proc (1);
   Other;
end U;
