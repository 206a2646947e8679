with Shapes2; use Shapes2;
package Ambiguous_Call is
   B : Boolean := F (1);
end Ambiguous_Call;
