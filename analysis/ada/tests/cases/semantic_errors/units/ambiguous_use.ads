with Pa, Pb; use Pa, Pb;
package Ambiguous_Use is
   I : Integer := H;
end Ambiguous_Use;
