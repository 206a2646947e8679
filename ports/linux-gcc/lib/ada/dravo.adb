--  The results file is written through the C streams of the runtime: a
--  file that cannot be opened is not an exception, so the body needs no
--  handler and no allocator (harnesses may forbid both for the partition).
with Interfaces.C_Streams;

package body Dravo is

   package CS renames Interfaces.C_Streams;

   use type CS.FILEs;

   Results : CS.FILEs := CS.NULL_Stream;
   --  Checks between Set_Mode_Tab_Ada and Unset_Mode_Tab_Ada: whether one
   --  failed, and the nesting depth.
   Table_Depth  : Natural := 0;
   Table_Failed : Boolean := False;

   procedure Put_Line (Text : String) is
      Line : aliased String := Text & ASCII.LF & ASCII.NUL;
      Dummy : CS.int;
      pragma Unreferenced (Dummy);
   begin
      if Results = CS.NULL_Stream then
         return;
      end if;
      Dummy := CS.fputs (Line'Address, Results);
      --  Flushed at once: a run that crashes keeps what it wrote.
      Dummy := CS.fflush (Results);
   end Put_Line;

   function Trim (Text : String) return String is
   begin
      if Text'Length > 0 and then Text (Text'First) = ' ' then
         return Text (Text'First + 1 .. Text'Last);
      end if;
      return Text;
   end Trim;

   function Image (Value : Dravo_Int) return String is
   begin
      return Trim (Dravo_Int'Image (Value));
   end Image;

   function Image (Value : Dravo_big_int; Radix : Dravo_Int := 10) return String is
      Digits_Text : constant String := "0123456789ABCDEF";
      Buffer : String (1 .. 70);
      Last   : Natural := Buffer'Last;
      Base   : constant Dravo_big_int := Dravo_big_int (Radix);
      V      : Dravo_big_int := Value;
      Negative : constant Boolean := Value < 0;
   begin
      if Radix = 10 or else Radix < 2 or else Radix > 16 then
         return Trim (Dravo_big_int'Image (Value));
      end if;
      loop
         --  rem keeps the sign: digits of a negative value are taken by magnitude.
         Buffer (Last) := Digits_Text (Integer (abs (V rem Base)) + 1);
         Last := Last - 1;
         V := V / Base;
         exit when V = 0;
      end loop;
      if Negative then
         Buffer (Last) := '-';
         Last := Last - 1;
      end if;
      if Radix = 16 then
         return Buffer (Last + 1 .. Buffer'Last) & "H";
      elsif Radix = 2 then
         return Buffer (Last + 1 .. Buffer'Last) & "B";
      end if;
      return Buffer (Last + 1 .. Buffer'Last);
   end Image;

   function Image (Value : Dravo_Float) return String is
   begin
      return Trim (Dravo_Float'Image (Value));
   end Image;

   function Verdict (Mode : ModeCheck; Ok : Boolean) return String is
   begin
      if Mode = UnCheck or else Ok then
         return "T";
      end if;
      return "F";
   end Verdict;

   procedure Record_Check (N : Dravo_Int; Value : String; Mode : ModeCheck;
                           Ok : Boolean; Min : String; Max : String) is
      Passed : constant Boolean := Mode = UnCheck or else Ok;
   begin
      if Table_Depth > 0 then
         --  Inside a table only the failed elements are written.
         if not Passed then
            Table_Failed := True;
            Put_Line ("V" & Image (N) & " " & Value & " RA=F MI=" & Min & " MA=" & Max);
         end if;
         return;
      end if;
      if Mode = UnCheck then
         Put_Line ("V" & Image (N) & " " & Value & " RA=T");
      else
         Put_Line ("V" & Image (N) & " " & Value & " RA=" & Verdict (Mode, Ok)
                   & " MI=" & Min & " MA=" & Max);
      end if;
   end Record_Check;

   procedure Opf_Ada (Name : String; Stamp : String) is
      C_Name : aliased String := Name & ASCII.NUL;
      C_Mode : aliased String := "w" & ASCII.NUL;
   begin
      if Results /= CS.NULL_Stream then
         Clf_Ada;
      end if;
      Results := CS.fopen (C_Name'Address, C_Mode'Address);
      Put_Line ("E97 " & Stamp);
   end Opf_Ada;

   procedure Clf_Ada is
      Dummy : CS.int;
      pragma Unreferenced (Dummy);
   begin
      if Results /= CS.NULL_Stream then
         Dummy := CS.fclose (Results);
         Results := CS.NULL_Stream;
      end if;
   end Clf_Ada;

   procedure Dcl_Op_Ada (N : Dravo_Int) is
   begin
      Put_Line ("O" & Image (N));
   end Dcl_Op_Ada;

   procedure Dcl_Tst_Ada (N : Dravo_Int) is
   begin
      Put_Line ("T" & Image (N));
   end Dcl_Tst_Ada;

   procedure Dcl_Fac_Rep_Ada (N : Dravo_Int; Count : Dravo_Int) is
   begin
      Put_Line ("R" & Image (N) & " " & Image (Count));
   end Dcl_Fac_Rep_Ada;

   Chrono_Start : Dravo_big_int := 0;

   function Clock_Ms return Dravo_big_int is
      function C_Clock return CS.long;
      pragma Import (C, C_Clock, "clock");
   begin
      return Dravo_big_int (C_Clock) / 1000;
   end Clock_Ms;

   procedure Start_Chrono_Ada is
   begin
      Chrono_Start := Clock_Ms;
   end Start_Chrono_Ada;

   procedure Stop_Chrono_Ada is
   begin
      Put_Line ("D0 " & Image (Clock_Ms - Chrono_Start));
   end Stop_Chrono_Ada;

   procedure Excep_Ada (Code : Dravo_Int) is
   begin
      Put_Line ("W" & Image (Code));
   end Excep_Ada;

   procedure Excep_Ada (Code : Dravo_Int; Name : String) is
   begin
      Put_Line ("W" & Image (Code) & " " & Name);
   end Excep_Ada;

   procedure Erv_ada (N : Dravo_Int) is
   begin
      Put_Line ("V" & Image (N) & " ?");
   end Erv_ada;

   procedure Set_Multi_Test (N : Dravo_Int; K : Dravo_Int; J : Dravo_Int) is
   begin
      Put_Line ("R" & Image (N) & " " & Image (K) & " " & Image (J));
   end Set_Multi_Test;

   procedure Edv_Ada (Mode : ModeCheck; Value : Dravo_big_int; N : Dravo_Int;
                      Min : Dravo_big_int; Max : Dravo_big_int;
                      Radix : Dravo_Int := 10; Valid : ModeValid := StdValue) is
   begin
      Record_Check (N, Image (Value, Radix), Mode,
                    Valid = StdValue and then Value >= Min and then Value <= Max,
                    Image (Min, Radix), Image (Max, Radix));
   end Edv_Ada;

   procedure Edv_Ada (Mode : ModeCheck; Value : Dravo_Float; N : Dravo_Int;
                      Min : Dravo_Float; Max : Dravo_Float;
                      Valid : ModeValid := StdValue) is
   begin
      Record_Check (N, Image (Value), Mode,
                    Valid = StdValue and then Value >= Min and then Value <= Max,
                    Image (Min), Image (Max));
   end Edv_Ada;

   procedure Edv_Ada (Mode : ModeCheck; Value : String; Pos : Dravo_big_int; N : Dravo_Int;
                      Min : String; Min_Pos : Dravo_big_int;
                      Max : String; Max_Pos : Dravo_big_int;
                      Valid : ModeValid := StdValue) is
   begin
      Record_Check (N, Trim (Value), Mode,
                    Valid = StdValue and then Pos >= Min_Pos and then Pos <= Max_Pos,
                    Trim (Min), Trim (Max));
   end Edv_Ada;

   procedure Edv_Ada (Mode : ModeCheck; Value : String; N : Dravo_Int; Expected : String;
                      Valid : ModeValid := StdValue) is
   begin
      Record_Check (N, """" & Value & """", Mode,
                    Valid = StdValue and then Value = Expected,
                    """" & Expected & """", """" & Expected & """");
   end Edv_Ada;

   procedure Edv_Ada (Mode : ModeCheck; Same : Boolean; N : Dravo_Int) is
   begin
      if Table_Depth > 0 then
         --  One element of a table: its A record comes at the table's end.
         if Mode = Check and then not Same then
            Table_Failed := True;
         end if;
         return;
      end if;
      if Mode = UnCheck or else Same then
         Put_Line ("A" & Image (N) & " OK RA=T");
      else
         Put_Line ("A" & Image (N) & " BAD RA=F");
         Put_Line ("V" & Image (N) & " ?");
      end if;
   end Edv_Ada;

   procedure Ptu_Ada (Value : Dravo_big_int; N : Dravo_Int; Radix : Dravo_Int := 10) is
   begin
      Put_Line ("N" & Image (N) & " " & Image (Value, Radix));
   end Ptu_Ada;

   procedure Ptu_Ada (Value : String; N : Dravo_Int) is
   begin
      Put_Line ("N" & Image (N) & " " & Value);
   end Ptu_Ada;

   procedure Set_Mode_Tab_Ada (N : Dravo_Int; Count : Dravo_Int) is
      pragma Unreferenced (N, Count);
   begin
      if Table_Depth = 0 then
         Table_Failed := False;
      end if;
      Table_Depth := Table_Depth + 1;
   end Set_Mode_Tab_Ada;

   procedure Unset_Mode_Tab_Ada (N : Dravo_Int; Count : Dravo_Int) is
      pragma Unreferenced (Count);
   begin
      if Table_Depth = 0 then
         return;
      end if;
      Table_Depth := Table_Depth - 1;
      if Table_Depth = 0 then
         if Table_Failed then
            Put_Line ("A" & Image (N) & " BAD RA=F");
         else
            Put_Line ("A" & Image (N) & " OK RA=T");
         end if;
      end if;
   end Unset_Mode_Tab_Ada;

   procedure Set_Mode_Str_Ada (N : Dravo_Int) is
   begin
      Set_Mode_Tab_Ada (N, 1);
   end Set_Mode_Str_Ada;

   procedure UnSet_Mode_Str_Ada (N : Dravo_Int) is
   begin
      Unset_Mode_Tab_Ada (N, 1);
   end UnSet_Mode_Str_Ada;

   function Same (Left : T; Right : T) return Boolean is
   begin
      return Left = Right;
   end Same;

   procedure Searchpos (Call : Dravo_Int; Ranges : Stub_Range;
                        Error : out Boolean; Position : out Dravo_Int) is
      Base : Dravo_Int := 0;
   begin
      for I in Ranges'Range loop
         if Call >= Ranges (I).First and then Call <= Ranges (I).Last then
            Error := False;
            Position := Base + Call - Ranges (I).First + 1;
            return;
         end if;
         if Ranges (I).Last >= Ranges (I).First then
            Base := Base + Ranges (I).Last - Ranges (I).First + 1;
         end if;
      end loop;
      Error := True;
      Position := 0;
   end Searchpos;

   procedure Begin_Check_Stub (Stub : Dravo_Int; Ranges : Stub_Range; Count : Dravo_Int) is
      Expected : Dravo_Int := 0;
   begin
      for I in Ranges'Range loop
         if Ranges (I).Last >= Ranges (I).First then
            Expected := Expected + Ranges (I).Last - Ranges (I).First + 1;
         end if;
      end loop;
      Put_Line ("M" & Image (Stub));
      Put_Line ("V0 " & Image (Count) & " RA=" & Verdict (Check, Count = Expected)
                & " MI=" & Image (Expected) & " MA=" & Image (Expected));
   end Begin_Check_Stub;

   procedure Edv_Muet_Check (Stub : Dravo_Int; Call : Dravo_Int) is
   begin
      Put_Line ("M" & Image (Stub) & " " & Image (Call));
   end Edv_Muet_Check;

   procedure Edv_Chrono_Muet_Ada (Stub : Dravo_Int; Error : Boolean; Call : Dravo_Int) is
   begin
      if Error then
         Put_Line ("L" & Image (Stub) & " E " & Image (Call));
      else
         Put_Line ("L" & Image (Stub) & " O " & Image (Call));
      end if;
   end Edv_Chrono_Muet_Ada;

end Dravo;
