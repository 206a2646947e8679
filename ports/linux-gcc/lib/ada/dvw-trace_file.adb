--  The coverage trace of the Ada runtimes (see dvw-trace_file.ads).
pragma Ada_95;
with Interfaces.C.Strings;
with System;

package body DVW.TRACE_FILE is

   use Ada.Text_IO;

   function RHEX (N : Long_Long_Integer) return String is
      DIGITS_OF : constant String := "0123456789abcdef";
      V : Long_Long_Integer := N;
      R : String (1 .. 16);
      K : Natural := 0;
   begin
      loop
         K := K + 1;
         R (K) := DIGITS_OF (Natural (V mod 16) + 1);
         V := V / 16;
         exit when V = 0;
      end loop;
      return R (1 .. K);
   end RHEX;

   function TRIM (S : String) return String is
      F : Positive := S'First;
   begin
      while F < S'Last and then S (F) = ' ' loop
         F := F + 1;
      end loop;
      return S (F .. S'Last);
   end TRIM;

   function TRACE_NAME return String is
      use Interfaces.C.Strings;
      function GETENV (NAME : chars_ptr) return chars_ptr;
      pragma Import (C, GETENV, "getenv");
      NAME : chars_ptr := New_String ("DVC_TIO_NAME");
      V : constant chars_ptr := GETENV (NAME);
   begin
      Free (NAME);
      if V = Null_Ptr or else Value (V) = "" then
         return "dravocov.tio";
      end if;
      return Value (V);
   end TRACE_NAME;

   procedure OPEN_TEST (F : in out File_Type; COUNTING : Boolean) is
      function C_TIME (T : System.Address) return Interfaces.C.long;
      pragma Import (C, C_TIME, "time");
   begin
      begin
         Open (F, Append_File, TRACE_NAME);
      exception
         when Name_Error =>
            Create (F, Out_File, TRACE_NAME);
      end;
      Put_Line (F, "NT");
      Put_Line (F, "DT " & RHEX (Long_Long_Integer (C_TIME (System.Null_Address)) mod 2 ** 32));
      if COUNTING then
         Put_Line (F, "CO");
      end if;
   end OPEN_TEST;

   procedure PUT_PART (F : File_Type; KEY, CHECKSUM : String) is
   begin
      Put_Line (F, "FT " & TRIM (KEY));
      Put_Line (F, "DC " & TRIM (CHECKSUM));
   end PUT_PART;

   procedure PUT_HIT (F : File_Type; MARK : String; BRANCH, COUNT : Long_Long_Integer; COUNTING : Boolean) is
   begin
      if COUNTING then
         Put_Line (F, MARK & " " & RHEX (BRANCH) & " " & RHEX (COUNT));
      else
         Put_Line (F, MARK & " " & RHEX (BRANCH));
      end if;
   end PUT_HIT;

end DVW.TRACE_FILE;
