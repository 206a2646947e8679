package Int_By_Real is
   N : constant := 10 / 2.5;
end Int_By_Real;
