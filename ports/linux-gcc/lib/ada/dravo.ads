--  Runtime of the Ada test harnesses of this port: the results file (.rio)
--  and the checks, reports and call tables that generated harnesses call.
package Dravo is

   --  Subtypes of Standard types: a harness applies Standard."+" to them.
   subtype Dravo_Int is Standard.Integer;
   subtype Dravo_big_int is Standard.Long_Long_Integer;
   subtype Dravo_Float is Standard.Long_Float;

   type ModeCheck is (Check, UnCheck);
   type ModeValid is (StdValue, BadValue);

   --  The calls one described call of a stub covers: Min .. Max; (0, 0)
   --  an entry no description filled; (1, 0) OTHERS, every call that no
   --  other entry covers.
   type Slice_Muet is record
      Min : Dravo_Int;
      Max : Dravo_Int;
   end record;
   type Stub_Range is array (Dravo_Int range <>) of Slice_Muet;
   --  The ranges of a stub without described calls.
   Null_Range : constant Stub_Range (1 .. 1) := (1 => (Min => 0, Max => 0));
   --  The error flag of a call that no description covers.
   No_Described_Call : constant Dravo_Int := 2;

   --  One address: an access to a constrained object is one word under gnat.
   type Access_Proautan is access all Dravo_Int;
   --  What NoNil functions give: an address that is not null and that no
   --  object of the code under test has.
   NoNil_Target : aliased Dravo_Int := 16#7EFE_FEFE#;
   Cst_NoNil : constant Access_Proautan := NoNil_Target'Access;

   --  Opens (truncates) the results file and writes its head; the stamp
   --  is the run stamp of the test description.
   procedure Opf_Ada (Name : String; Stamp : String);
   --  Closes the results file.
   procedure Clf_Ada;

   --  Start of a service and of one run of a test.
   procedure Dcl_Op_Ada (N : Dravo_Int);
   procedure Dcl_Tst_Ada (N : Dravo_Int);
   --  Repetition count known only at run time.
   procedure Dcl_Fac_Rep_Ada (N : Dravo_Int; Count : Dravo_Int);
   --  Duration of the call under test.
   procedure Start_Chrono_Ada;
   procedure Stop_Chrono_Ada;

   --  An exception event (codes: 0 test, 1 initialisation, 2 call,
   --  3 check, 5 expected exception not raised, 6 expected exception).
   procedure Excep_Ada (Code : Dravo_Int);
   procedure Excep_Ada (Code : Dravo_Int; Name : String);
   --  An exception while variable N was checked.
   procedure Erv_ada (N : Dravo_Int);

   --  The iteration of loop K of variable N.
   procedure Set_Multi_Test (N : Dravo_Int; K : Dravo_Int; J : Dravo_Int);

   --  Checks of one value against Min .. Max (Min = Max: one expected value).
   procedure Edv_Ada (Mode : ModeCheck; Value : Dravo_big_int; N : Dravo_Int;
                      Min : Dravo_big_int; Max : Dravo_big_int;
                      Radix : Dravo_Int := 10; Valid : ModeValid := StdValue);
   procedure Edv_Ada (Mode : ModeCheck; Value : Dravo_Float; N : Dravo_Int;
                      Min : Dravo_Float; Max : Dravo_Float;
                      Valid : ModeValid := StdValue);
   --  A discrete value by its image and position.
   procedure Edv_Ada (Mode : ModeCheck; Value : String; Pos : Dravo_big_int; N : Dravo_Int;
                      Min : String; Min_Pos : Dravo_big_int;
                      Max : String; Max_Pos : Dravo_big_int;
                      Valid : ModeValid := StdValue);
   --  A text compared with the expected text.
   procedure Edv_Ada (Mode : ModeCheck; Value : String; N : Dravo_Int; Expected : String;
                      Valid : ModeValid := StdValue);
   --  A composite value compared whole.
   procedure Edv_Ada (Mode : ModeCheck; Same : Boolean; N : Dravo_Int);

   --  The checks of the support procedures of the stub-variables package:
   --  Booleans and characters, enumerations by position and reals with the
   --  verdict of their range test, addresses, texts between two texts, and
   --  private values with the verdict of their equality.
   procedure Edv_Ada (Mode : ModeCheck; Value : Boolean; N : Dravo_Int;
                      Min : Boolean; Max : Boolean; Valid : ModeValid);
   procedure Edv_Ada (Mode : ModeCheck; Value : Character; N : Dravo_Int;
                      Min : Character; Max : Character; Valid : ModeValid);
   procedure Edv_Ada (Mode : ModeCheck; Value : Dravo_big_int; N : Dravo_Int;
                      Min : Dravo_big_int; Max : Dravo_big_int;
                      In_Range : Boolean; Valid : ModeValid);
   procedure Edv_Ada (Mode : ModeCheck; Value : Dravo_Float; N : Dravo_Int;
                      Min : Dravo_Float; Max : Dravo_Float;
                      In_Range : Boolean; Valid : ModeValid);
   procedure Edv_Ada (Mode : ModeCheck; Value : Access_Proautan; N : Dravo_Int;
                      Expected : Access_Proautan; Valid : ModeValid);
   procedure Edv_Ada (Mode : ModeCheck; Value : String; N : Dravo_Int;
                      Min : String; Max : String; Valid : ModeValid);
   procedure Edv_Ada (Mode : ModeCheck; Value : String; N : Dravo_Int;
                      Min : String; Max : String; Same : Boolean; Valid : ModeValid);

   --  An initial value computed at run time.
   procedure Ptu_Ada (Value : Dravo_big_int; N : Dravo_Int; Radix : Dravo_Int := 10);
   procedure Ptu_Ada (Value : String; N : Dravo_Int);

   procedure Ptu_Ada (Value : Boolean; N : Dravo_Int; Radix : Dravo_Int);
   procedure Ptu_Ada (Value : Character; N : Dravo_Int; Radix : Dravo_Int);
   procedure Ptu_Ada (Value : Dravo_Float; N : Dravo_Int; Radix : Dravo_Int);
   procedure Ptu_Ada (Value : Access_Proautan; N : Dravo_Int; Radix : Dravo_Int);
   procedure Ptu_Ada (Value : String; N : Dravo_Int; Radix : Dravo_Int);

   --  The position of the element of a table being handled at one index
   --  level (Remaining: the count of index levels after it).
   procedure Dravo_bcl (Remaining : Dravo_Int; Position : Dravo_big_int);
   --  The value a component mask gives the element at the positions of the
   --  last Dravo_bcl calls (Count index levels): 0 absent, 1 whole, n a
   --  variant of the element; 0 for a malformed mask.
   function Present (Mask : String; Count : Dravo_Int) return Standard.Integer;

   --  Tables: the checks between these calls report one A record.
   procedure Set_Mode_Tab_Ada (N : Dravo_Int; Count : Dravo_Int);
   procedure Unset_Mode_Tab_Ada (N : Dravo_Int; Count : Dravo_Int);
   procedure Set_Mode_Str_Ada (N : Dravo_Int);
   procedure UnSet_Mode_Str_Ada (N : Dravo_Int);

   --  Equality of any non-limited type, for whole composite checks.
   generic
      type T (<>) is private;
   function Same (Left : T; Right : T) return Boolean;

   --  The described call that covers call number Call: Position is the
   --  entry whose range holds it (else an OTHERS entry) and Error 0. When
   --  none does, Error is No_Described_Call and Position the first entry,
   --  so that a stub body can always index its table with it.
   procedure Searchpos (Call : Dravo_Int; Ranges : Stub_Range;
                        Error : out Dravo_Int; Position : out Dravo_Int);
   --  The calls of a stub in the element (an "M" record, then its count
   --  against the described count).
   procedure Begin_Check_Stub (Stub : Dravo_Int; Ranges : Stub_Range; Count : Dravo_Int);
   --  One recorded mismatch of a stub: its call number.
   procedure Edv_Muet_Check (Stub : Dravo_Int; Call : Dravo_Int);
   --  One call of a stub, with its error flag ("L" record).
   procedure Edv_Chrono_Muet_Ada (Stub : Dravo_Int; Error : Dravo_Int; Call : Dravo_Int);

end Dravo;
