package Counts.Extra is
   type Tally is new Count;
   Twice : constant Tally := Double (Tally'(3));
   Plus : constant Tally := Twice + Integer'(4);
   Base : constant Count := Zero + Integer (Limit / 2);
   function Halve (T : Tally) return Tally;
   type Tally_Table is array (Small) of Tally;
   Table : constant Tally_Table := (Small'First .. 5 => Twice, others => Halve (Plus));
end Counts.Extra;
