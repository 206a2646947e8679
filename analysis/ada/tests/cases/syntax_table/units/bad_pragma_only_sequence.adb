procedure Bad_Pragma_Only_Sequence is
begin
   pragma Assert (True);
end Bad_Pragma_Only_Sequence;
