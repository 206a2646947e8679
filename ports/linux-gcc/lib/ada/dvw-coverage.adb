--  Coverage runtime of Ada 95 code instrumented by dravoada (see dvw-coverage.ads).
with Ada.Finalization;
with Ada.Text_IO;
with DVW.TRACE_FILE;
with System.Address_To_Access_Conversions;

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

   function COUNT_HIT (C : P_BRANCH) return Boolean is
   begin
      COUNT_HIT (C);
      return True;
   end COUNT_HIT;

   function INLINE_HIT (C : P_BRANCH) return Boolean is
   begin
      INLINE_HIT (C);
      return True;
   end INLINE_HIT;

   function FLOW_HIT (L : P_LINK; C : T_COVERAGE; B : Natural) return Boolean is
   begin
      FLOW_HIT (L, C, B);
      return True;
   end FLOW_HIT;

   --  A guarded alternative counts when its guard is open; the guard is given back.
   function COUNT_HIT (G : Boolean; C : P_BRANCH) return Boolean is
   begin
      if G then
         COUNT_HIT (C);
      end if;
      return G;
   end COUNT_HIT;

   function INLINE_HIT (G : Boolean; C : P_BRANCH) return Boolean is
   begin
      if G then
         INLINE_HIT (C);
      end if;
      return G;
   end INLINE_HIT;

   function FLOW_HIT (G : Boolean; L : P_LINK; C : T_COVERAGE; B : Natural) return Boolean is
   begin
      if G then
         FLOW_HIT (L, C, B);
      end if;
      return G;
   end FLOW_HIT;

   function HITCE (C : Boolean; L : P_LINK; B : Natural) return Boolean is
   begin
      if C then
         L.TE (B) := 1;
      else
         L.TE (B + 1) := 1;
      end if;
      return C;
   end HITCE;

   function MCDEFAULT (V : P_MCVECTOR) return Boolean is
   begin
      V.V := (others => 2);
      return True;
   end MCDEFAULT;

   function MCVSET (V : P_MCVECTOR; I : Positive; C : Boolean) return Boolean is
   begin
      if I in V.V'Range then
         V.V (I) := Boolean'Pos (C);
      end if;
      return C;
   end MCVSET;

   procedure HIT_VECTOR (L : P_LINK; B : Natural) is
   begin
      if B in L.TE'Range then
         L.TE (B) := 1;
      end if;
   end HIT_VECTOR;

   function HITCC (L : P_LINK; I : P_MCINFO; V : P_MCVECTOR; B : Natural; C : Boolean) return Boolean is
      function ROW_OF (T : T_MCTABLE; ROWS : Natural) return Natural is
         SAME : Boolean;
      begin
         for J in 1 .. ROWS loop
            SAME := True;
            for K in 1 .. Natural'Min (I.N_ELEMENT, V.N) loop
               if T (J, K) /= V.V (K) then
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
      J : Natural;
   begin
      --  A vector the table does not hold records nothing.
      if C then
         J := ROW_OF (I.CTRUE, I.N_CTRUE);
         if J > 0 then
            HIT_VECTOR (L, B + J - 1);
         end if;
      else
         J := ROW_OF (I.CFALSE, I.N_CFALSE);
         if J > 0 then
            HIT_VECTOR (L, B + I.N_CTRUE + J - 1);
         end if;
      end if;
      return C;
   end HITCC;

   function HITBC (L : P_LINK; V : P_MCVECTOR; B : Natural; C : Boolean) return Boolean is
      ROW : Natural := 0;
      BIT : Natural := 1;
   begin
      for K in V.V'Range loop
         if V.V (K) = 1 then
            ROW := ROW + BIT;
         end if;
         exit when K = V.V'Last;
         BIT := BIT * 2;
      end loop;
      HIT_VECTOR (L, B + ROW);
      return C;
   end HITBC;

   package BRANCH_ADDRESS is new System.Address_To_Access_Conversions (BRANCH);
   package LINK_ADDRESS is new System.Address_To_Access_Conversions (T_LINK);

   procedure COUNT_HIT (C : System.Address) is
   begin
      COUNT_HIT (P_BRANCH (BRANCH_ADDRESS.To_Pointer (C)));
   end COUNT_HIT;

   procedure INLINE_HIT (C : System.Address) is
   begin
      BRANCH_ADDRESS.To_Pointer (C).all := 1;
   end INLINE_HIT;

   procedure FLOW_HIT (L : System.Address; C : T_COVERAGE; B : Natural) is
   begin
      FLOW_HIT (P_LINK (LINK_ADDRESS.To_Pointer (L)), C, B);
   end FLOW_HIT;

   function COUNT_HITCALL (V : T; C : System.Address) return T is
   begin
      COUNT_HIT (P_BRANCH (BRANCH_ADDRESS.To_Pointer (C)));
      return V;
   end COUNT_HITCALL;

   function INLINE_HITCALL (V : T; C : System.Address) return T is
   begin
      BRANCH_ADDRESS.To_Pointer (C).all := 1;
      return V;
   end INLINE_HITCALL;

   function FLOW_HITCALL (V : T; L : System.Address; C : T_COVERAGE; B : Natural) return T is
   begin
      FLOW_HIT (P_LINK (LINK_ADDRESS.To_Pointer (L)), C, B);
      return V;
   end FLOW_HITCALL;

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
      F : File_Type;
      L : P_LINK := FILES;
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
      while L /= null loop
         ANY := ANY or else FILE_HIT (L);
         L := L.NEXT;
      end loop;
      if not ANY then
         return;
      end if;
      DVW.TRACE_FILE.OPEN_TEST (F, COUNTING);
      L := FILES;
      while L /= null loop
         if FILE_HIT (L) then
            DVW.TRACE_FILE.PUT_PART (F, String (L.KEY), String (L.CHECKSUM));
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
