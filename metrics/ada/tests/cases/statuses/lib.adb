procedure Lib is
begin
   null;
end Lib;
