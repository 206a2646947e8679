package Interfaces.C is
   pragma Pure (C);
   CHAR_BIT : constant := 8;
   type int is range -2 ** 31 .. 2 ** 31 - 1;
   type short is range -2 ** 15 .. 2 ** 15 - 1;
   type long is range -2 ** 63 .. 2 ** 63 - 1;
   type unsigned is mod 2 ** 32;
   type unsigned_long is mod 2 ** 64;
   type size_t is mod 2 ** 64;
   type C_float is digits 6;
   type double is digits 15;
   type char is ('x');
   nul : constant char := char'First;
   type char_array is array (size_t range <>) of aliased char;
   function To_C (Item : String; Append_Nul : Boolean := True) return char_array;
   function To_Ada (Item : char_array; Trim_Nul : Boolean := True) return String;
end Interfaces.C;
