with Stacks;
generic
   type Discrete is (<>);
   type Int is range <>;
   type Modular is mod <>;
   type Float_T is digits <>;
   type Fixed is delta <>;
   type Index is (<>);
   type Vector is array (Index range <>) of Int;
   type Ref is access all Int;
   type Base is tagged private;
   type Derived is new Base with private;
   with function "<" (L, R : Int) return Boolean is <>;
   with procedure Visit (D : Discrete);
   with package Int_Stacks is new Stacks (<>);
package Formals is
   function Smallest (V : Vector) return Int;
   procedure Visit_All;
   function First_Mod return Modular;
   function Half (F : Float_T) return Float_T;
   function Zero return Fixed;
   function Deref (R : Ref) return Int;
   function Same (B : Base) return Base;
   function Stack_Depth (S : Int_Stacks.Stack) return Natural;
end Formals;
