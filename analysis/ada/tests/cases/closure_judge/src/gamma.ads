package Gamma is
   Id : constant String := "g";
end Gamma;
