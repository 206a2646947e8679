procedure Old is
   Tagged : Integer := 0;
   Protected : Integer := 1;
begin
   Tagged := Protected + Tagged;
end Old;
