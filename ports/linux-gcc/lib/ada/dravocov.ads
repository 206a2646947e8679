--  Coverage runtime of Ada 83 code instrumented by dravoada: the same
--  services as DVW.COVERAGE, with addresses in place of access values.
with SYSTEM;
package DRAVOCOV is

   --  One hit cell: 0 not reached, else the number of hits (1 in INLINE mode).
   type BRANCH is range 0 .. 2 ** 31 - 1;
   type T_BRANCHES is array (NATURAL range <>) of BRANCH;

   type T_COVERAGE is (PROC, RET, CALL, BLOCK, IMPLICIT, LOGICAL, ATC, COND);

   subtype P_LINK is SYSTEM.ADDRESS;
   subtype P_BRANCH is SYSTEM.ADDRESS;

   --  The trace object of one instrumented file.
   type T_LINK (B_FIRST, B_LAST, P_FIRST, P_LAST, A_FIRST, A_LAST, C_FIRST, C_LAST : NATURAL) is record
      TB : T_BRANCHES (B_FIRST .. B_LAST);
      TP : T_BRANCHES (P_FIRST .. P_LAST);
      TA : T_BRANCHES (A_FIRST .. A_LAST);
      TE : T_BRANCHES (C_FIRST .. C_LAST);
      KEY : STRING (1 .. 10) := (others => ' ');
      CHECKSUM : STRING (1 .. 10) := (others => ' ');
      LINKED : BOOLEAN := FALSE;
   end record;

   procedure LINK_DESC (L : SYSTEM.ADDRESS; KEY : STRING; CHECKSUM : STRING);

   procedure COUNT_HIT (C : SYSTEM.ADDRESS);
   function COUNT_GET_BRANCH (C : SYSTEM.ADDRESS) return BRANCH;
   procedure COUNT_UNHIT (C : SYSTEM.ADDRESS; V : BRANCH);

   procedure FLOW_HIT (L : SYSTEM.ADDRESS; C : T_COVERAGE; B : NATURAL);
   function FLOW_GET_BRANCH (L : SYSTEM.ADDRESS; C : T_COVERAGE; B : NATURAL) return BRANCH;
   procedure FLOW_UNHIT (L : SYSTEM.ADDRESS; C : T_COVERAGE; B : NATURAL; V : BRANCH);

   procedure INLINE_HIT (C : SYSTEM.ADDRESS);
   function INLINE_GET_BRANCH (C : SYSTEM.ADDRESS) return BRANCH;
   procedure INLINE_UNHIT (C : SYSTEM.ADDRESS; V : BRANCH);

   --  The hits as functions (True), for the guard of a terminate alternative.
   function COUNT_HIT (C : SYSTEM.ADDRESS) return BOOLEAN;
   function INLINE_HIT (C : SYSTEM.ADDRESS) return BOOLEAN;
   function FLOW_HIT (L : SYSTEM.ADDRESS; C : T_COVERAGE; B : NATURAL) return BOOLEAN;
   function COUNT_HIT (G : BOOLEAN; C : SYSTEM.ADDRESS) return BOOLEAN;
   function INLINE_HIT (G : BOOLEAN; C : SYSTEM.ADDRESS) return BOOLEAN;
   function FLOW_HIT (G : BOOLEAN; L : SYSTEM.ADDRESS; C : T_COVERAGE; B : NATURAL) return BOOLEAN;

   function HITCE (C : BOOLEAN; L : SYSTEM.ADDRESS; B : NATURAL) return BOOLEAN;

   --  Multiple conditions (see DVW.COVERAGE): the vector of a decision, 0
   --  false, 1 true, 2 not evaluated, and the rows of its outcomes.
   type T_MCVALUES is array (POSITIVE range <>) of NATURAL;
   type T_MCVECTOR (N : NATURAL) is record
      V : T_MCVALUES (1 .. N) := (others => 2);
   end record;
   type T_MCTABLE is array (POSITIVE range <>, POSITIVE range <>) of NATURAL;
   type T_MCINFO (N_CTRUE, N_CFALSE, N_ELEMENT : NATURAL) is record
      CTRUE : T_MCTABLE (1 .. N_CTRUE, 1 .. N_ELEMENT);
      CFALSE : T_MCTABLE (1 .. N_CFALSE, 1 .. N_ELEMENT);
   end record;

   function MCDEFAULT (V : SYSTEM.ADDRESS) return BOOLEAN;
   function MCVSET (V : SYSTEM.ADDRESS; I : POSITIVE; C : BOOLEAN) return BOOLEAN;
   function HITCC (L : SYSTEM.ADDRESS; I : SYSTEM.ADDRESS; V : SYSTEM.ADDRESS; B : NATURAL; C : BOOLEAN)
                   return BOOLEAN;
   function HITBC (L : SYSTEM.ADDRESS; V : SYSTEM.ADDRESS; B : NATURAL; C : BOOLEAN) return BOOLEAN;

   --  Call coverage: an instance records the call and gives back its value.
   generic
      type T is private;
   function COUNT_HITCALL (V : T; C : SYSTEM.ADDRESS) return T;
   generic
      type T is private;
   function INLINE_HITCALL (V : T; C : SYSTEM.ADDRESS) return T;
   generic
      type T is private;
   function FLOW_HITCALL (V : T; L : SYSTEM.ADDRESS; C : T_COVERAGE; B : NATURAL) return T;

   --  Appends the hits recorded since the last dump to the trace as one test.
   procedure DUMP;

end DRAVOCOV;
