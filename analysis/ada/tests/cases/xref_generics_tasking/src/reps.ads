package Reps is
   type Mode is (Off, Slow, Fast);
   for Mode use (Off => 0, Slow => 2, Fast => 4);
   for Mode'Size use 8;
   type Reg is record
      M : Mode;
      Enabled : Boolean;
      Level : Integer range 0 .. 15;
   end record;
   for Reg use record
      M at 0 range 0 .. 7;
      Enabled at 1 range 0 .. 0;
      Level at 1 range 4 .. 7;
   end record;
   Word_Size : constant := 16;
   for Reg'Size use Word_Size;
   type Table is array (1 .. 8) of Boolean;
   pragma Pack (Table);
   Zero : constant Reg := (Off, False, 0);
   Z : Reg renames Zero;
   Bad : exception renames Constraint_Error;
   function Same (R : Reg) return Reg;
   function Copy (R : Reg) return Reg renames Same;
   package Std renames Standard;
   subtype Small is Std.Integer range 0 .. 3;
end Reps;
