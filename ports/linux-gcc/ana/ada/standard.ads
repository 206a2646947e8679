--  The predefined environment of the front end: package STANDARD as the
--  reference manual (A.1) defines it, with the sizes of gcc on x86-64.
_INTERNAL package STANDARD is
   type BOOLEAN is (FALSE, TRUE);
   type INTEGER is range -2 ** 31 .. 2 ** 31 - 1;
   type SHORT_SHORT_INTEGER is range -2 ** 7 .. 2 ** 7 - 1;
   type SHORT_INTEGER is range -2 ** 15 .. 2 ** 15 - 1;
   type LONG_INTEGER is range -2 ** 63 .. 2 ** 63 - 1;
   type LONG_LONG_INTEGER is range -2 ** 63 .. 2 ** 63 - 1;
   subtype NATURAL is INTEGER range 0 .. INTEGER'LAST;
   subtype POSITIVE is INTEGER range 1 .. INTEGER'LAST;
   type SHORT_FLOAT is digits 6 range -16#0.FFFF_FF#E32 .. 16#0.FFFF_FF#E32;
   type FLOAT is digits 6 range -16#0.FFFF_FF#E32 .. 16#0.FFFF_FF#E32;
   type LONG_FLOAT is digits 15 range -16#0.FFFF_FFFF_FFFF_F8#E256 .. 16#0.FFFF_FFFF_FFFF_F8#E256;
   type LONG_LONG_FLOAT is digits 18 range -16#0.FFFF_FFFF_FFFF_FFFF#E4096 .. 16#0.FFFF_FFFF_FFFF_FFFF#E4096;
   type CHARACTER is
     (NUL, SOH, STX, ETX, EOT, ENQ, ACK, BEL, BS, HT, LF, VT, FF, CR, SO, SI,
      DLE, DC1, DC2, DC3, DC4, NAK, SYN, ETB, CAN, EM, SUB, ESC, FS, GS, RS, US,
      ' ', '!', '"', '#', '$', '%', '&', ''', '(', ')', '*', '+', ',', '-', '.', '/',
      '0', '1', '2', '3', '4', '5', '6', '7', '8', '9', ':', ';', '<', '=', '>', '?',
      '@', 'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M', 'N', 'O',
      'P', 'Q', 'R', 'S', 'T', 'U', 'V', 'W', 'X', 'Y', 'Z', '[', '\', ']', '^', '_',
      '`', 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 'l', 'm', 'n', 'o',
      'p', 'q', 'r', 's', 't', 'u', 'v', 'w', 'x', 'y', 'z', '{', '|', '}', '~', DEL);
   type WIDE_CHARACTER is (NUL, SOH);
   package ASCII is
      NUL : constant CHARACTER := CHARACTER'VAL (0);
      LF  : constant CHARACTER := CHARACTER'VAL (10);
      CR  : constant CHARACTER := CHARACTER'VAL (13);
      HT  : constant CHARACTER := CHARACTER'VAL (9);
      Quotation : constant CHARACTER := '"';
   end ASCII;
   type STRING is array (POSITIVE range <>) of CHARACTER;
   pragma Pack (STRING);
   type WIDE_STRING is array (POSITIVE range <>) of WIDE_CHARACTER;
   type DURATION is delta 0.000000001 range -((2 ** 63 - 1) * 0.000000001) .. +((2 ** 63 - 1) * 0.000000001);
   CONSTRAINT_ERROR : exception;
   PROGRAM_ERROR    : exception;
   STORAGE_ERROR    : exception;
   TASKING_ERROR    : exception;
   NUMERIC_ERROR    : exception renames CONSTRAINT_ERROR;
end STANDARD;
