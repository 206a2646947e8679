--  Coverage runtime of Ada 95 code instrumented by dravoada: the hit tables
--  of each instrumented file, the probes of the three generation modes, and
--  the coverage trace (.tio) written at the end of the program.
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

   --  Records a condition's value and gives it back.
   function HITCE (C : Boolean; L : P_LINK; B : Natural) return Boolean;

   --  Appends the hits recorded since the last dump to the trace as one test.
   procedure DUMP;

end DVW.COVERAGE;
