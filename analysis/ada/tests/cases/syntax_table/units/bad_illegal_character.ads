package Bad_Illegal_Character is
   X : Integer := 1 $ 2;
end Bad_Illegal_Character;
