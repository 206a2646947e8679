--  The Ada 83 name of Ada.Unchecked_Deallocation (reference manual J.1).
with Ada.Unchecked_Deallocation;
generic procedure Unchecked_Deallocation renames Ada.Unchecked_Deallocation;
