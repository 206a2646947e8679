--  Coverage runtime of Ada 83 code instrumented by dravoada (see the
--  specification). The body uses the Ada 95 library of the compiler for the
--  trace file and the end of the program; its specification is Ada 83.
pragma Ada_95;
with Ada.Finalization;
with Ada.Text_IO;
with Ada.Unchecked_Conversion;
with DVW.TRACE_FILE;

package body DRAVOCOV is

   type LINK_PTR is access all T_LINK;
   type BRANCH_PTR is access all BRANCH;
   function TO_LINK is new Ada.Unchecked_Conversion (System.Address, LINK_PTR);
   function TO_BRANCH is new Ada.Unchecked_Conversion (System.Address, BRANCH_PTR);

   type FILE_NODE;
   type FILE_PTR is access FILE_NODE;
   type FILE_NODE is record
      L : LINK_PTR;
      NEXT : FILE_PTR;
   end record;

   FILES : FILE_PTR;
   COUNTING : Boolean := False;

   procedure LINK_DESC (L : SYSTEM.ADDRESS; KEY : STRING; CHECKSUM : STRING) is
      P : constant LINK_PTR := TO_LINK (L);
   begin
      if P.LINKED then
         return;
      end if;
      P.KEY := KEY (KEY'First .. KEY'First + 9);
      P.CHECKSUM := CHECKSUM (CHECKSUM'First .. CHECKSUM'First + 9);
      P.LINKED := True;
      FILES := new FILE_NODE'(P, FILES);
   end LINK_DESC;

   procedure COUNT_HIT (C : SYSTEM.ADDRESS) is
      P : constant BRANCH_PTR := TO_BRANCH (C);
   begin
      COUNTING := True;
      if P.all /= BRANCH'Last then
         P.all := P.all + 1;
      end if;
   end COUNT_HIT;

   function COUNT_GET_BRANCH (C : SYSTEM.ADDRESS) return BRANCH is
   begin
      return TO_BRANCH (C).all;
   end COUNT_GET_BRANCH;

   procedure COUNT_UNHIT (C : SYSTEM.ADDRESS; V : BRANCH) is
   begin
      TO_BRANCH (C).all := V;
   end COUNT_UNHIT;

   function CELL (L : SYSTEM.ADDRESS; C : T_COVERAGE; B : NATURAL) return SYSTEM.ADDRESS is
      P : constant LINK_PTR := TO_LINK (L);
   begin
      case C is
         when PROC | RET => return P.TP (B)'Address;
         when CALL => return P.TA (B)'Address;
         when COND => return P.TE (B)'Address;
         when others => return P.TB (B)'Address;
      end case;
   end CELL;

   procedure FLOW_HIT (L : SYSTEM.ADDRESS; C : T_COVERAGE; B : NATURAL) is
   begin
      COUNT_HIT (CELL (L, C, B));
   end FLOW_HIT;

   function FLOW_GET_BRANCH (L : SYSTEM.ADDRESS; C : T_COVERAGE; B : NATURAL) return BRANCH is
   begin
      return COUNT_GET_BRANCH (CELL (L, C, B));
   end FLOW_GET_BRANCH;

   procedure FLOW_UNHIT (L : SYSTEM.ADDRESS; C : T_COVERAGE; B : NATURAL; V : BRANCH) is
   begin
      COUNT_UNHIT (CELL (L, C, B), V);
   end FLOW_UNHIT;

   procedure INLINE_HIT (C : SYSTEM.ADDRESS) is
   begin
      TO_BRANCH (C).all := 1;
   end INLINE_HIT;

   function INLINE_GET_BRANCH (C : SYSTEM.ADDRESS) return BRANCH is
   begin
      return TO_BRANCH (C).all;
   end INLINE_GET_BRANCH;

   procedure INLINE_UNHIT (C : SYSTEM.ADDRESS; V : BRANCH) is
   begin
      TO_BRANCH (C).all := V;
   end INLINE_UNHIT;

   function COUNT_HIT (C : SYSTEM.ADDRESS) return BOOLEAN is
   begin
      COUNT_HIT (C);
      return True;
   end COUNT_HIT;

   function INLINE_HIT (C : SYSTEM.ADDRESS) return BOOLEAN is
   begin
      INLINE_HIT (C);
      return True;
   end INLINE_HIT;

   function FLOW_HIT (L : SYSTEM.ADDRESS; C : T_COVERAGE; B : NATURAL) return BOOLEAN is
   begin
      FLOW_HIT (L, C, B);
      return True;
   end FLOW_HIT;

   function COUNT_HIT (G : BOOLEAN; C : SYSTEM.ADDRESS) return BOOLEAN is
   begin
      if G then
         COUNT_HIT (C);
      end if;
      return G;
   end COUNT_HIT;

   function INLINE_HIT (G : BOOLEAN; C : SYSTEM.ADDRESS) return BOOLEAN is
   begin
      if G then
         INLINE_HIT (C);
      end if;
      return G;
   end INLINE_HIT;

   function FLOW_HIT (G : BOOLEAN; L : SYSTEM.ADDRESS; C : T_COVERAGE; B : NATURAL) return BOOLEAN is
   begin
      if G then
         FLOW_HIT (L, C, B);
      end if;
      return G;
   end FLOW_HIT;

   function HITCE (C : BOOLEAN; L : SYSTEM.ADDRESS; B : NATURAL) return BOOLEAN is
      P : constant LINK_PTR := TO_LINK (L);
   begin
      if C then
         P.TE (B) := 1;
      else
         P.TE (B + 1) := 1;
      end if;
      return C;
   end HITCE;

   type VECTOR_PTR is access all T_MCVECTOR;
   type INFO_PTR is access all T_MCINFO;
   function TO_VECTOR is new Ada.Unchecked_Conversion (System.Address, VECTOR_PTR);
   function TO_INFO is new Ada.Unchecked_Conversion (System.Address, INFO_PTR);

   function MCDEFAULT (V : SYSTEM.ADDRESS) return BOOLEAN is
      P : constant VECTOR_PTR := TO_VECTOR (V);
   begin
      P.V := (others => 2);
      return True;
   end MCDEFAULT;

   function MCVSET (V : SYSTEM.ADDRESS; I : POSITIVE; C : BOOLEAN) return BOOLEAN is
      P : constant VECTOR_PTR := TO_VECTOR (V);
   begin
      if I in P.V'Range then
         P.V (I) := BOOLEAN'Pos (C);
      end if;
      return C;
   end MCVSET;

   procedure HIT_VECTOR (L : SYSTEM.ADDRESS; B : NATURAL) is
      P : constant LINK_PTR := TO_LINK (L);
   begin
      if B in P.TE'Range then
         P.TE (B) := 1;
      end if;
   end HIT_VECTOR;

   function HITCC (L : SYSTEM.ADDRESS; I : SYSTEM.ADDRESS; V : SYSTEM.ADDRESS; B : NATURAL; C : BOOLEAN)
                   return BOOLEAN is
      INFO : constant INFO_PTR := TO_INFO (I);
      VEC : constant VECTOR_PTR := TO_VECTOR (V);
      function ROW_OF (T : T_MCTABLE; ROWS : NATURAL) return NATURAL is
         SAME : BOOLEAN;
      begin
         for J in 1 .. ROWS loop
            SAME := True;
            for K in 1 .. NATURAL'Min (INFO.N_ELEMENT, VEC.N) loop
               if T (J, K) /= VEC.V (K) then
                  SAME := False;
                  exit;
               end if;
            end loop;
            if SAME then
               return J;
            end if;
         end loop;
         return 0;
      end ROW_OF;
      J : NATURAL;
   begin
      if C then
         J := ROW_OF (INFO.CTRUE, INFO.N_CTRUE);
         if J > 0 then
            HIT_VECTOR (L, B + J - 1);
         end if;
      else
         J := ROW_OF (INFO.CFALSE, INFO.N_CFALSE);
         if J > 0 then
            HIT_VECTOR (L, B + INFO.N_CTRUE + J - 1);
         end if;
      end if;
      return C;
   end HITCC;

   function HITBC (L : SYSTEM.ADDRESS; V : SYSTEM.ADDRESS; B : NATURAL; C : BOOLEAN) return BOOLEAN is
      VEC : constant VECTOR_PTR := TO_VECTOR (V);
      ROW : NATURAL := 0;
      BIT : NATURAL := 1;
   begin
      for K in VEC.V'Range loop
         if VEC.V (K) = 1 then
            ROW := ROW + BIT;
         end if;
         exit when K = VEC.V'Last;
         BIT := BIT * 2;
      end loop;
      HIT_VECTOR (L, B + ROW);
      return C;
   end HITBC;

   function COUNT_HITCALL (V : T; C : SYSTEM.ADDRESS) return T is
   begin
      COUNT_HIT (C);
      return V;
   end COUNT_HITCALL;

   function INLINE_HITCALL (V : T; C : SYSTEM.ADDRESS) return T is
   begin
      TO_BRANCH (C).all := 1;
      return V;
   end INLINE_HITCALL;

   function FLOW_HITCALL (V : T; L : SYSTEM.ADDRESS; C : T_COVERAGE; B : NATURAL) return T is
   begin
      FLOW_HIT (L, C, B);
      return V;
   end FLOW_HITCALL;

   function FILE_HIT (L : LINK_PTR) return Boolean is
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
      F : File_Type;
      N : FILE_PTR := FILES;
      L : LINK_PTR;
      ANY : Boolean := False;

      procedure PUT_TABLE (MARK : String; T : in out T_BRANCHES) is
      begin
         for I in T'Range loop
            if T (I) /= 0 then
               DVW.TRACE_FILE.PUT_HIT (F, MARK, Long_Long_Integer (I), Long_Long_Integer (T (I)), COUNTING);
               T (I) := 0;
            end if;
         end loop;
      end PUT_TABLE;
   begin
      while N /= null loop
         ANY := ANY or else FILE_HIT (N.L);
         N := N.NEXT;
      end loop;
      if not ANY then
         return;
      end if;
      DVW.TRACE_FILE.OPEN_TEST (F, COUNTING);
      N := FILES;
      while N /= null loop
         L := N.L;
         if FILE_HIT (L) then
            DVW.TRACE_FILE.PUT_PART (F, String (L.KEY), String (L.CHECKSUM));
            PUT_TABLE ("TP", L.TP);
            PUT_TABLE ("TA", L.TA);
            PUT_TABLE ("TB", L.TB);
            PUT_TABLE ("TE", L.TE);
         end if;
         N := N.NEXT;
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

end DRAVOCOV;
