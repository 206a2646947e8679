package body Reps is
   function Same (R : Reg) return Reg is
   begin
      if R.Level > Small'Last then
         raise Bad;
      end if;
      if Copy (Z) = R then
         return Zero;
      end if;
      return R;
   end Same;
end Reps;
