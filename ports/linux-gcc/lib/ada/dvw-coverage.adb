--  Coverage runtime of Ada 95 code instrumented by dravoada (see the specification).
with Ada.Finalization;
with Ada.Text_IO;
with Interfaces.C.Strings;
with System;

package body DVW.COVERAGE is

   FILES : P_LINK;
   COUNTING : Boolean := False;

   procedure LINK_DESC (L : P_LINK; KEY : String; CHECKSUM : String) is
   begin
      if L.LINKED then
         return;
      end if;
      L.KEY := T_KEY (KEY (KEY'First .. KEY'First + 9));
      L.CHECKSUM := T_KEY (CHECKSUM (CHECKSUM'First .. CHECKSUM'First + 9));
      L.LINKED := True;
      L.NEXT := FILES;
      FILES := L;
   end LINK_DESC;

   procedure COUNT_HIT (C : P_BRANCH) is
   begin
      COUNTING := True;
      if C.all /= BRANCH'Last then
         C.all := C.all + 1;
      end if;
   end COUNT_HIT;

   function COUNT_GET_BRANCH (C : P_BRANCH) return BRANCH is
   begin
      return C.all;
   end COUNT_GET_BRANCH;

   procedure COUNT_UNHIT (C : P_BRANCH; V : BRANCH) is
   begin
      C.all := V;
   end COUNT_UNHIT;

   function CELL (L : P_LINK; C : T_COVERAGE; B : Natural) return P_BRANCH is
   begin
      case C is
         when PROC | RET => return L.TP (B)'Access;
         when CALL => return L.TA (B)'Access;
         when COND => return L.TE (B)'Access;
         when others => return L.TB (B)'Access;
      end case;
   end CELL;

   procedure FLOW_HIT (L : P_LINK; C : T_COVERAGE; B : Natural) is
   begin
      COUNT_HIT (CELL (L, C, B));
   end FLOW_HIT;

   function FLOW_GET_BRANCH (L : P_LINK; C : T_COVERAGE; B : Natural) return BRANCH is
   begin
      return CELL (L, C, B).all;
   end FLOW_GET_BRANCH;

   procedure FLOW_UNHIT (L : P_LINK; C : T_COVERAGE; B : Natural; V : BRANCH) is
   begin
      CELL (L, C, B).all := V;
   end FLOW_UNHIT;

   procedure INLINE_HIT (C : P_BRANCH) is
   begin
      C.all := 1;
   end INLINE_HIT;

   function INLINE_GET_BRANCH (C : P_BRANCH) return BRANCH is
   begin
      return C.all;
   end INLINE_GET_BRANCH;

   procedure INLINE_UNHIT (C : P_BRANCH; V : BRANCH) is
   begin
      C.all := V;
   end INLINE_UNHIT;

   function HITCE (C : Boolean; L : P_LINK; B : Natural) return Boolean is
   begin
      if C then
         L.TE (B) := 1;
      else
         L.TE (B + 1) := 1;
      end if;
      return C;
   end HITCE;

   --  A number in hexadecimal, lowest digit first.
   function RHEX (N : BRANCH) return String is
      DIGITS_OF : constant String := "0123456789abcdef";
      V : BRANCH := N;
      R : String (1 .. 8);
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

   function TRIM (S : T_KEY) return String is
      F : Positive := S'First;
   begin
      while F < S'Last and then S (F) = ' ' loop
         F := F + 1;
      end loop;
      return String (S (F .. S'Last));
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

   function FILE_HIT (L : P_LINK) return Boolean is
      function ANY_OF (T : T_BRANCHES) return Boolean is
      begin
         for I in T'Range loop
            if T (I) /= 0 then
               return True;
            end if;
         end loop;
         return False;
      end ANY_OF;
   begin
      return ANY_OF (L.TP) or else ANY_OF (L.TA) or else ANY_OF (L.TB) or else ANY_OF (L.TE);
   end FILE_HIT;

   procedure DUMP is
      use Ada.Text_IO;
      function C_TIME (T : System.Address) return Interfaces.C.long;
      pragma Import (C, C_TIME, "time");
      F : File_Type;
      L : P_LINK := FILES;
      ANY : Boolean := False;

      procedure PUT_TABLE (MARK : String; T : in out T_BRANCHES) is
      begin
         for I in T'Range loop
            if T (I) /= 0 then
               if COUNTING then
                  Put_Line (F, MARK & " " & RHEX (BRANCH (I)) & " " & RHEX (T (I)));
               else
                  Put_Line (F, MARK & " " & RHEX (BRANCH (I)));
               end if;
               T (I) := 0;
            end if;
         end loop;
      end PUT_TABLE;
   begin
      while L /= null loop
         ANY := ANY or else FILE_HIT (L);
         L := L.NEXT;
      end loop;
      if not ANY then
         return;
      end if;
      declare
      begin
         Open (F, Append_File, TRACE_NAME);
      exception
         when Name_Error =>
            Create (F, Out_File, TRACE_NAME);
      end;
      Put_Line (F, "NT");
      Put_Line (F, "DT " & RHEX (BRANCH (C_TIME (System.Null_Address))));
      if COUNTING then
         Put_Line (F, "CO");
      end if;
      L := FILES;
      while L /= null loop
         if FILE_HIT (L) then
            Put_Line (F, "FT " & TRIM (L.KEY));
            Put_Line (F, "DC " & TRIM (L.CHECKSUM));
            PUT_TABLE ("TP", L.TP);
            PUT_TABLE ("TA", L.TA);
            PUT_TABLE ("TB", L.TB);
            PUT_TABLE ("TE", L.TE);
         end if;
         L := L.NEXT;
      end loop;
      Close (F);
   exception
      when others =>
         if Is_Open (F) then
            Close (F);
         end if;
   end DUMP;

   --  Dumps what the program recorded when the library level is finalized.
   type T_FINAL is new Ada.Finalization.Limited_Controlled with null record;
   procedure Finalize (X : in out T_FINAL);
   procedure Finalize (X : in out T_FINAL) is
      pragma Unreferenced (X);
   begin
      DUMP;
   end Finalize;
   AT_END : T_FINAL;
   pragma Unreferenced (AT_END);

end DVW.COVERAGE;
