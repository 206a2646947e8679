with Stacks;
with Formals;
procedure Use_Generics is
   type Color is (Red, Green, Blue);
   type Count is range 0 .. 100;
   type Byte is mod 256;
   type Real is digits 6;
   type Money is delta 0.01 range -1000.0 .. 1000.0;
   type Counts is array (Color range <>) of Count;
   type Count_Ref is access all Count;
   type Shape is tagged record
      X : Integer := 0;
   end record;
   type Circle is new Shape with record
      R : Integer := 1;
   end record;
   function Image (C : Count) return String is
   begin
      return Count'Image (C);
   end Image;
   package Count_Stacks is new Stacks (Count, 5);
   Seen : Natural := 0;
   procedure Note (C : Color) is
   begin
      Seen := Seen + Color'Pos (C);
   end Note;
   package F is new Formals
     (Discrete => Color, Int => Count, Modular => Byte, Float_T => Real, Fixed => Money,
      Index => Color, Vector => Counts, Ref => Count_Ref, Base => Shape, Derived => Circle,
      Visit => Note, Int_Stacks => Count_Stacks);
   generic
      with package S is new Stacks (<>);
   procedure Drain (X : in out S.Stack);
   procedure Drain (X : in out S.Stack) is
      E : S.Element;
   begin
      while S.Depth (X) > 0 loop
         S.Pop (X, E);
      end loop;
   end Drain;
   procedure Drain_Counts is new Drain (Count_Stacks);
   function Min (V : Counts) return Count renames F.Smallest;
   St : Count_Stacks.Stack;
   V : constant Counts := (Red => 3, Green => 1, Blue => 2);
   C : aliased Count := 7;
   B : Byte;
   Sh : Shape;
begin
   Count_Stacks.Push (St, Min (V));
   Count_Stacks.Push (St, F.Deref (C'Access));
   F.Visit_All;
   B := F.First_Mod;
   Sh := F.Same (Sh);
   if F.Stack_Depth (St) /= 2 or F.Half (Real (4.0)) /= 2.0 or F.Zero /= 0.0 then
      raise Program_Error;
   end if;
   Drain_Counts (St);
   declare
      use Count_Stacks;
   begin
      if Depth (St) /= 0 or B /= 0 or Sh.X /= 0 then
         raise Count_Stacks.Underflow;
      end if;
   exception
      when Count_Stacks.Overflow | Underflow => null;
   end;
end Use_Generics;
