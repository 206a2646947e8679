package body Formals is
   function Smallest (V : Vector) return Int is
      M : Int := V (V'First);
   begin
      for I in V'Range loop
         if V (I) < M then
            M := V (I);
         end if;
      end loop;
      return M;
   end Smallest;
   procedure Visit_All is
   begin
      for D in Discrete loop
         Visit (D);
      end loop;
   end Visit_All;
   function First_Mod return Modular is
   begin
      return Modular'First;
   end First_Mod;
   function Half (F : Float_T) return Float_T is
   begin
      return F / 2.0;
   end Half;
   function Zero return Fixed is
   begin
      return 0.0;
   end Zero;
   function Deref (R : Ref) return Int is
   begin
      return R.all;
   end Deref;
   function Same (B : Base) return Base is
   begin
      return B;
   end Same;
   function Stack_Depth (S : Int_Stacks.Stack) return Natural is
   begin
      return Int_Stacks.Depth (S);
   end Stack_Depth;
end Formals;
