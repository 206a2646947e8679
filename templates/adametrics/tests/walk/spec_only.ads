package Spec_Only is
   Limit : constant Integer := 10;
   procedure Run;
end Spec_Only;
