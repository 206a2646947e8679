package Bad_Aspect is
   procedure P with Inline;
end Bad_Aspect;
