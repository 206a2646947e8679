with Shapes2; use Shapes2;
package No_Operator is
   P : Point := (1, 2);
   Q : Point := P + P;
end No_Operator;
