package Pb is
   function H return Integer;
end Pb;
