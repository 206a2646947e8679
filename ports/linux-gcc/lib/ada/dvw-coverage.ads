--  Coverage runtime of Ada 95 code instrumented by dravoada: the hit tables
--  of each instrumented file, the probes of the three generation modes, and
--  the coverage trace (.tio) written at the end of the program.
with System;
package DVW.COVERAGE is

   --  One hit cell: 0 not reached, else the number of hits (1 in INLINE mode).
   type BRANCH is mod 2 ** 32;
   type P_BRANCH is access all BRANCH;
   type T_BRANCHES is array (Natural range <>) of aliased BRANCH;

   type T_COVERAGE is (PROC, RET, CALL, BLOCK, IMPLICIT, LOGICAL, ATC, COND);

   type T_KEY is new String (1 .. 10);
   type T_LINK;
   type P_LINK is access all T_LINK;

   --  The trace object of one instrumented file: block, procedure, call and
   --  condition cells, the key and checksum of its description file.
   type T_LINK (B_FIRST, B_LAST, P_FIRST, P_LAST, A_FIRST, A_LAST, C_FIRST, C_LAST : Natural) is record
      TB : T_BRANCHES (B_FIRST .. B_LAST);
      TP : T_BRANCHES (P_FIRST .. P_LAST);
      TA : T_BRANCHES (A_FIRST .. A_LAST);
      TE : T_BRANCHES (C_FIRST .. C_LAST);
      KEY : T_KEY := (others => ' ');
      CHECKSUM : T_KEY := (others => ' ');
      NEXT : P_LINK;
      LINKED : Boolean := False;
   end record;

   --  Records a file's trace object with the key and checksum of its description.
   procedure LINK_DESC (L : P_LINK; KEY : String; CHECKSUM : String);

   --  COUNT mode: counts a hit of a cell; the handle of a cell; restores a cell.
   procedure COUNT_HIT (C : P_BRANCH);
   function COUNT_GET_BRANCH (C : P_BRANCH) return BRANCH;
   procedure COUNT_UNHIT (C : P_BRANCH; V : BRANCH);

   --  FLOW mode: the same, the cell named by its file, kind and number.
   procedure FLOW_HIT (L : P_LINK; C : T_COVERAGE; B : Natural);
   function FLOW_GET_BRANCH (L : P_LINK; C : T_COVERAGE; B : Natural) return BRANCH;
   procedure FLOW_UNHIT (L : P_LINK; C : T_COVERAGE; B : Natural; V : BRANCH);

   --  INLINE mode stores 1 in the cell itself; these serve its restore texts.
   procedure INLINE_HIT (C : P_BRANCH);
   function INLINE_GET_BRANCH (C : P_BRANCH) return BRANCH;
   procedure INLINE_UNHIT (C : P_BRANCH; V : BRANCH);

   --  The hits of a cell (or a trace object) given by its address, for the
   --  drill functions written without the HITCALL generics.
   procedure COUNT_HIT (C : System.Address);
   procedure INLINE_HIT (C : System.Address);
   procedure FLOW_HIT (L : System.Address; C : T_COVERAGE; B : Natural);

   --  The hits as functions (True), for the guard of a terminate alternative.
   function COUNT_HIT (C : P_BRANCH) return Boolean;
   function INLINE_HIT (C : P_BRANCH) return Boolean;
   function FLOW_HIT (L : P_LINK; C : T_COVERAGE; B : Natural) return Boolean;
   function COUNT_HIT (G : Boolean; C : P_BRANCH) return Boolean;
   function INLINE_HIT (G : Boolean; C : P_BRANCH) return Boolean;
   function FLOW_HIT (G : Boolean; L : P_LINK; C : T_COVERAGE; B : Natural) return Boolean;

   --  Records a condition's value and gives it back.
   function HITCE (C : Boolean; L : P_LINK; B : Natural) return Boolean;

   --  Multiple conditions. The vector of a decision holds one value per
   --  basic condition: 0 false, 1 true, 2 not evaluated.
   type T_MCVALUES is array (Positive range <>) of Natural;
   type T_MCVECTOR (N : Natural) is record
      V : T_MCVALUES (1 .. N) := (others => 2);
   end record;
   type P_MCVECTOR is access all T_MCVECTOR;

   --  The outcome vectors of a decision whose conditions may be skipped:
   --  row J of CTRUE is vector B + J - 1, row J of CFALSE vector
   --  B + N_CTRUE + J - 1.
   type T_MCTABLE is array (Positive range <>, Positive range <>) of Natural;
   type T_MCINFO (N_CTRUE, N_CFALSE, N_ELEMENT : Natural) is record
      CTRUE : T_MCTABLE (1 .. N_CTRUE, 1 .. N_ELEMENT);
      CFALSE : T_MCTABLE (1 .. N_CFALSE, 1 .. N_ELEMENT);
   end record;
   type P_MCINFO is access all T_MCINFO;

   --  Marks every condition of the vector not evaluated; gives True.
   function MCDEFAULT (V : P_MCVECTOR) return Boolean;
   --  Records the value of basic condition I and gives it back.
   function MCVSET (V : P_MCVECTOR; I : Positive; C : Boolean) return Boolean;
   --  Records the vector reached by a decision whose conditions may be
   --  skipped (its row in I) and gives back the decision's value C.
   function HITCC (L : P_LINK; I : P_MCINFO; V : P_MCVECTOR; B : Natural; C : Boolean) return Boolean;
   --  The same for a decision whose conditions are all evaluated: the
   --  vector is B plus the sum of 2 ** (K - 1) over the true conditions K.
   function HITBC (L : P_LINK; V : P_MCVECTOR; B : Natural; C : Boolean) return Boolean;

   --  Call coverage: an instance wraps a function call, records its branch
   --  (the cell at C, or branch B of the trace object at L) and gives back
   --  the call's value.
   generic
      type T (<>) is private;
   function COUNT_HITCALL (V : T; C : System.Address) return T;
   generic
      type T (<>) is private;
   function INLINE_HITCALL (V : T; C : System.Address) return T;
   generic
      type T (<>) is private;
   function FLOW_HITCALL (V : T; L : System.Address; C : T_COVERAGE; B : Natural) return T;

   --  Appends the hits recorded since the last dump to the trace as one test.
   procedure DUMP;

end DVW.COVERAGE;
