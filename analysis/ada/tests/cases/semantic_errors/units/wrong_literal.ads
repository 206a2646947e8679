package Wrong_Literal is
   I : Integer := 1.5;
end Wrong_Literal;
