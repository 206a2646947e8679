--  The predefined environment of the front end: package STANDARD as the
--  reference manual (A.1) defines it, with the sizes and ranges of gcc on
--  x86-64. The _INTERNAL definitions name types the front end builds itself:
--  BOOLEAN with its literals, the character types with their literals, and
--  the root integer and real types of the universal expressions.
_INTERNAL package STANDARD is
   type BOOLEAN is _INTERNAL (BOOLEAN);
   type _ROOT_INTEGER is _INTERNAL (INTERNAL_INTEGER);
   type _ROOT_REAL is _INTERNAL (INTERNAL_FLOAT);

   type INTEGER is range -2 ** 31 .. 2 ** 31 - 1;
   subtype NATURAL is INTEGER range 0 .. INTEGER'LAST;
   subtype POSITIVE is INTEGER range 1 .. INTEGER'LAST;
   type SHORT_SHORT_INTEGER is range -2 ** 7 .. 2 ** 7 - 1;
   type SHORT_INTEGER is range -2 ** 15 .. 2 ** 15 - 1;
   type LONG_INTEGER is range -2 ** 63 .. 2 ** 63 - 1;
   type LONG_LONG_INTEGER is range -2 ** 63 .. 2 ** 63 - 1;

   type SHORT_FLOAT is digits 6 range -16#0.FFFF_FF#E32 .. 16#0.FFFF_FF#E32;
   type FLOAT is digits 6 range -16#0.FFFF_FF#E32 .. 16#0.FFFF_FF#E32;
   type LONG_FLOAT is digits 15
     range -16#0.FFFF_FFFF_FFFF_F8#E256 .. 16#0.FFFF_FFFF_FFFF_F8#E256;
   type LONG_LONG_FLOAT is digits 18
     range -16#0.FFFF_FFFF_FFFF_FFFF#E4096 .. 16#0.FFFF_FFFF_FFFF_FFFF#E4096;

   type CHARACTER is _INTERNAL (CHARACTER_8);
   type WIDE_CHARACTER is _INTERNAL (WIDE_CHARACTER);

   package ASCII is
      NUL  : constant CHARACTER := CHARACTER'VAL (0);
      SOH  : constant CHARACTER := CHARACTER'VAL (1);
      STX  : constant CHARACTER := CHARACTER'VAL (2);
      ETX  : constant CHARACTER := CHARACTER'VAL (3);
      EOT  : constant CHARACTER := CHARACTER'VAL (4);
      ENQ  : constant CHARACTER := CHARACTER'VAL (5);
      ACK  : constant CHARACTER := CHARACTER'VAL (6);
      BEL  : constant CHARACTER := CHARACTER'VAL (7);
      BS   : constant CHARACTER := CHARACTER'VAL (8);
      HT   : constant CHARACTER := CHARACTER'VAL (9);
      LF   : constant CHARACTER := CHARACTER'VAL (10);
      VT   : constant CHARACTER := CHARACTER'VAL (11);
      FF   : constant CHARACTER := CHARACTER'VAL (12);
      CR   : constant CHARACTER := CHARACTER'VAL (13);
      SO   : constant CHARACTER := CHARACTER'VAL (14);
      SI   : constant CHARACTER := CHARACTER'VAL (15);
      DLE  : constant CHARACTER := CHARACTER'VAL (16);
      DC1  : constant CHARACTER := CHARACTER'VAL (17);
      DC2  : constant CHARACTER := CHARACTER'VAL (18);
      DC3  : constant CHARACTER := CHARACTER'VAL (19);
      DC4  : constant CHARACTER := CHARACTER'VAL (20);
      NAK  : constant CHARACTER := CHARACTER'VAL (21);
      SYN  : constant CHARACTER := CHARACTER'VAL (22);
      ETB  : constant CHARACTER := CHARACTER'VAL (23);
      CAN  : constant CHARACTER := CHARACTER'VAL (24);
      EM   : constant CHARACTER := CHARACTER'VAL (25);
      SUB  : constant CHARACTER := CHARACTER'VAL (26);
      ESC  : constant CHARACTER := CHARACTER'VAL (27);
      FS   : constant CHARACTER := CHARACTER'VAL (28);
      GS   : constant CHARACTER := CHARACTER'VAL (29);
      RS   : constant CHARACTER := CHARACTER'VAL (30);
      US   : constant CHARACTER := CHARACTER'VAL (31);
      DEL  : constant CHARACTER := CHARACTER'VAL (127);
      EXCLAM     : constant CHARACTER := '!';
      QUOTATION  : constant CHARACTER := '"';
      SHARP      : constant CHARACTER := '#';
      DOLLAR     : constant CHARACTER := '$';
      PERCENT    : constant CHARACTER := '%';
      AMPERSAND  : constant CHARACTER := '&';
      COLON      : constant CHARACTER := ':';
      SEMICOLON  : constant CHARACTER := ';';
      QUERY      : constant CHARACTER := '?';
      AT_SIGN    : constant CHARACTER := '@';
      L_BRACKET  : constant CHARACTER := '[';
      BACK_SLASH : constant CHARACTER := '\';
      R_BRACKET  : constant CHARACTER := ']';
      CIRCUMFLEX : constant CHARACTER := '^';
      UNDERLINE  : constant CHARACTER := '_';
      GRAVE      : constant CHARACTER := '`';
      L_BRACE    : constant CHARACTER := '{';
      BAR        : constant CHARACTER := '|';
      R_BRACE    : constant CHARACTER := '}';
      TILDE      : constant CHARACTER := '~';
      LC_A : constant CHARACTER := 'a';
      LC_B : constant CHARACTER := 'b';
      LC_C : constant CHARACTER := 'c';
      LC_D : constant CHARACTER := 'd';
      LC_E : constant CHARACTER := 'e';
      LC_F : constant CHARACTER := 'f';
      LC_G : constant CHARACTER := 'g';
      LC_H : constant CHARACTER := 'h';
      LC_I : constant CHARACTER := 'i';
      LC_J : constant CHARACTER := 'j';
      LC_K : constant CHARACTER := 'k';
      LC_L : constant CHARACTER := 'l';
      LC_M : constant CHARACTER := 'm';
      LC_N : constant CHARACTER := 'n';
      LC_O : constant CHARACTER := 'o';
      LC_P : constant CHARACTER := 'p';
      LC_Q : constant CHARACTER := 'q';
      LC_R : constant CHARACTER := 'r';
      LC_S : constant CHARACTER := 's';
      LC_T : constant CHARACTER := 't';
      LC_U : constant CHARACTER := 'u';
      LC_V : constant CHARACTER := 'v';
      LC_W : constant CHARACTER := 'w';
      LC_X : constant CHARACTER := 'x';
      LC_Y : constant CHARACTER := 'y';
      LC_Z : constant CHARACTER := 'z';
   end ASCII;

   type STRING is array (POSITIVE range <>) of CHARACTER;
   pragma PACK (STRING);
   type WIDE_STRING is array (POSITIVE range <>) of WIDE_CHARACTER;
   pragma PACK (WIDE_STRING);

   type DURATION is delta 0.000000001
     range -9223372036.854775808 .. 9223372036.854775807;

   CONSTRAINT_ERROR : exception;
   PROGRAM_ERROR    : exception;
   STORAGE_ERROR    : exception;
   TASKING_ERROR    : exception;
   NUMERIC_ERROR    : exception renames CONSTRAINT_ERROR;
end STANDARD;
