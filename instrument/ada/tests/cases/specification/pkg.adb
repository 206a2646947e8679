with Ada.Text_IO;
package body Pkg is
   function Inc (X : Integer; D : Integer := Util.Twice (1)) return Integer;

   procedure Show is
   begin
      if B or else V = 0 then
         Ada.Text_IO.Put_Line (Integer'Image (Util.Twice (V)));
      end if;
   end Show;

   procedure Put (X : Integer := Util.Twice (V); Loud : Boolean := V > 3 and then V < 100) is
      --  A body that is its own declaration.
      procedure Say (S : String; Twice : Boolean := X > 5) is
      begin
         Ada.Text_IO.Put_Line (S);
         if Twice then
            Ada.Text_IO.Put_Line (S);
         end if;
      end Say;
   begin
      if Loud then
         Say (Integer'Image (Inc (X)));
      else
         Say (Integer'Image (X), False);
      end if;
   end Put;

   function Scale (X : Integer; By : Integer := Util.Twice (1)) return Integer is
   begin
      return X * By;
   end Scale;

   procedure Pair (A, C : Integer := Util.Twice (3)) is
   begin
      Ada.Text_IO.Put_Line (Integer'Image (A + C));
   end Pair;

   function Inc (X : Integer; D : Integer := Util.Twice (1)) return Integer is
   begin
      return X + D;
   end Inc;
end Pkg;
