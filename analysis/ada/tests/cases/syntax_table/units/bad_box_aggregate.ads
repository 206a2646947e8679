package Bad_Box_Aggregate is
   type R is record C : Integer; end record;
   X : R := (C => <>);
end Bad_Box_Aggregate;
