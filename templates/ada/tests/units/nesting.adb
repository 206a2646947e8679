package body Nesting is
   procedure Bump is
   begin
      W := W + Inner.X + Inst.G;
   end Bump;
end Nesting;
