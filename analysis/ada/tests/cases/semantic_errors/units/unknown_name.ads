package Unknown_Name is
   I : Integer := Missing + 1;
end Unknown_Name;
