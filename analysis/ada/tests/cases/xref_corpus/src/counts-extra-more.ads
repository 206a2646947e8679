with Shapes;
package Counts.Extra.More is
   Last : constant Tally := Table (Small'Last);
   Ratio : constant Float := Shapes.Circle_Area / Float (Last);
   Pos : constant Integer := Count'Pos (Zero) + Small'Pos (Small'Last);
end Counts.Extra.More;
