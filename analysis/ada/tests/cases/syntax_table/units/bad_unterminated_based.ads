package Bad_Unterminated_Based is
   X : Integer := 16#FF;
end Bad_Unterminated_Based;
