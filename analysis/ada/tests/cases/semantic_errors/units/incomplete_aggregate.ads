with Shapes2; use Shapes2;
package Incomplete_Aggregate is
   P : Point := (X => 1);
end Incomplete_Aggregate;
