with Shapes2; use Shapes2;
package Legal is
   use type Shapes2.Amount;
   A : Amount := 1.0 + 2.0;
   P : Point := (X => 1, Y => 2);
   R : Figure := (K => Circle, Origin => P, Radius => 3);
   B : Boolean := F (Integer'(1)) and G (1) = Color'(Red);
end Legal;
