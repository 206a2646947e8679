package Bad_Tagged_Identifier is
   Tagged : Integer;
end Bad_Tagged_Identifier;
