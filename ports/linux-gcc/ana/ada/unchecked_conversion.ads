--  The Ada 83 name of Ada.Unchecked_Conversion (reference manual J.1).
with Ada.Unchecked_Conversion;
generic function Unchecked_Conversion renames Ada.Unchecked_Conversion;
