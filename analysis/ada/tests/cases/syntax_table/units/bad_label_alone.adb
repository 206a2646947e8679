procedure Bad_Label_Alone is
begin
   null;
   <<Last>>
end Bad_Label_Alone;
