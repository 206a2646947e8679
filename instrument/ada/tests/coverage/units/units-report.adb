separate (Units)
procedure Report (Text : String) is
begin
   if Text'Length > 0 then
      Ada.Text_IO.Put_Line (Text);
   end if;
end Report;
