procedure Bad_Raise_With is
begin
   raise Program_Error with "message";
end Bad_Raise_With;
