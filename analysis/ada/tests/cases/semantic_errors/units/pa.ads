package Pa is
   function H return Integer;
end Pa;
