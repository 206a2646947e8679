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
   --  Whether a check was made between them: the brackets of initial
   --  values (Init procedures) report no A record.
   Table_Checked : Boolean := False;

   --  Positions of the table elements being handled, by remaining levels.
   Max_Levels : constant := 16;
   Positions : array (0 .. Max_Levels - 1) of Dravo_big_int := (others => 0);

   --  The key of a record written inside brackets: the number of the
   --  outermost bracket (the variable), then "|" and the position of each
   --  part nested in it, so that a component's record names its variable.
   Max_Key     : constant := 400;
   Max_Nesting : constant := 32;
   Key_Root    : Dravo_Int := 0;
   Key_Path    : String (1 .. Max_Key);
   Key_Last    : Natural := 0;
   --  By bracket depth: the path's length before the bracket, its index count.
   Key_Starts  : array (1 .. Max_Nesting) of Natural := (others => 0);
   Key_Counts  : array (1 .. Max_Nesting) of Dravo_Int := (others => 1);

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

   --  The positions of the innermost bracket's indexes but the last (the
   --  last is the number its element is reported with), "|" before each.
   function Leading_Indexes return String is
      Count : Dravo_Int := 1;

      function From (Remaining : Dravo_Int) return String is
      begin
         if Remaining < 1 or else Remaining > Positions'Last then
            return "";
         end if;
         return "|" & Image (Positions (Remaining)) & From (Remaining - 1);
      end From;
   begin
      if Table_Depth in Key_Counts'Range then
         Count := Key_Counts (Table_Depth);
      end if;
      return From (Count - 1);
   end Leading_Indexes;

   function Key (N : Dravo_Int) return String is
   begin
      if Table_Depth = 0 then
         return Image (N);
      end if;
      return Image (Key_Root) & Key_Path (1 .. Key_Last) & Leading_Indexes & "|" & Image (N);
   end Key;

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
         Table_Checked := True;
         --  Inside a table only the failed elements are written.
         if not Passed then
            Table_Failed := True;
            Put_Line ("V" & Key (N) & " " & Value & " RA=F MI=" & Min & " MA=" & Max);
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
         Table_Checked := True;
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

   procedure Edv_Ada (Mode : ModeCheck; Value : Boolean; N : Dravo_Int;
                      Min : Boolean; Max : Boolean; Valid : ModeValid) is
   begin
      Record_Check (N, Boolean'Image (Value), Mode,
                    Valid = StdValue and then Value >= Min and then Value <= Max,
                    Boolean'Image (Min), Boolean'Image (Max));
   end Edv_Ada;

   procedure Edv_Ada (Mode : ModeCheck; Value : Character; N : Dravo_Int;
                      Min : Character; Max : Character; Valid : ModeValid) is
   begin
      Record_Check (N, Image (Dravo_big_int (Character'Pos (Value))), Mode,
                    Valid = StdValue and then Value >= Min and then Value <= Max,
                    Image (Dravo_big_int (Character'Pos (Min))),
                    Image (Dravo_big_int (Character'Pos (Max))));
   end Edv_Ada;

   procedure Edv_Ada (Mode : ModeCheck; Value : Dravo_big_int; N : Dravo_Int;
                      Min : Dravo_big_int; Max : Dravo_big_int;
                      In_Range : Boolean; Valid : ModeValid) is
   begin
      Record_Check (N, Image (Value), Mode, Valid = StdValue and then In_Range,
                    Image (Min), Image (Max));
   end Edv_Ada;

   procedure Edv_Ada (Mode : ModeCheck; Value : Dravo_Float; N : Dravo_Int;
                      Min : Dravo_Float; Max : Dravo_Float;
                      In_Range : Boolean; Valid : ModeValid) is
   begin
      Record_Check (N, Image (Value), Mode, Valid = StdValue and then In_Range,
                    Image (Min), Image (Max));
   end Edv_Ada;

   function Address_Image (Value : Access_Proautan) return String is
   begin
      if Value = null then
         return "NULL";
      elsif Value = Cst_NoNil then
         return "NONIL";
      end if;
      return "ADDRESS";
   end Address_Image;

   procedure Edv_Ada (Mode : ModeCheck; Value : Access_Proautan; N : Dravo_Int;
                      Expected : Access_Proautan; Valid : ModeValid) is
      --  NoNil stands for any address that is not null.
      Ok : constant Boolean :=
        Value = Expected or else (Expected = Cst_NoNil and then Value /= null);
   begin
      Record_Check (N, Address_Image (Value), Mode, Valid = StdValue and then Ok,
                    Address_Image (Expected), Address_Image (Expected));
   end Edv_Ada;

   procedure Edv_Ada (Mode : ModeCheck; Value : String; N : Dravo_Int;
                      Min : String; Max : String; Valid : ModeValid) is
   begin
      Record_Check (N, """" & Value & """", Mode,
                    Valid = StdValue and then (Value = Min or else (Value >= Min and then Value <= Max)),
                    """" & Min & """", """" & Max & """");
   end Edv_Ada;

   procedure Edv_Ada (Mode : ModeCheck; Value : String; N : Dravo_Int;
                      Min : String; Max : String; Same : Boolean; Valid : ModeValid) is
   begin
      Record_Check (N, Value, Mode, Valid = StdValue and then Same, Min, Max);
   end Edv_Ada;

   procedure Ptu_Ada (Value : Boolean; N : Dravo_Int; Radix : Dravo_Int) is
      pragma Unreferenced (Radix);
   begin
      Put_Line ("N" & Key (N) & " " & Boolean'Image (Value));
   end Ptu_Ada;

   procedure Ptu_Ada (Value : Character; N : Dravo_Int; Radix : Dravo_Int) is
   begin
      Ptu_Ada (Dravo_big_int (Character'Pos (Value)), N, Radix);
   end Ptu_Ada;

   procedure Ptu_Ada (Value : Dravo_Float; N : Dravo_Int; Radix : Dravo_Int) is
      pragma Unreferenced (Radix);
   begin
      Put_Line ("N" & Key (N) & " " & Image (Value));
   end Ptu_Ada;

   procedure Ptu_Ada (Value : Access_Proautan; N : Dravo_Int; Radix : Dravo_Int) is
      pragma Unreferenced (Radix);
   begin
      Put_Line ("N" & Key (N) & " " & Address_Image (Value));
   end Ptu_Ada;

   procedure Ptu_Ada (Value : String; N : Dravo_Int; Radix : Dravo_Int) is
      pragma Unreferenced (Radix);
   begin
      Put_Line ("N" & Key (N) & " """ & Value & """");
   end Ptu_Ada;

   procedure Dravo_bcl (Remaining : Dravo_Int; Position : Dravo_big_int) is
   begin
      if Remaining in Positions'Range then
         Positions (Remaining) := Position;
      end if;
   end Dravo_bcl;

   function Present (Mask : String; Count : Dravo_Int) return Standard.Integer is
      P : Positive := Mask'First;
      Bad : Boolean := False;

      function At_End return Boolean is
      begin
         return P > Mask'Last;
      end At_End;

      function Number return Dravo_big_int is
         Negative : Boolean := False;
         Value : Dravo_big_int := 0;
         Digits_Read : Natural := 0;
      begin
         if not At_End and then Mask (P) = '-' then
            Negative := True;
            P := P + 1;
         end if;
         while not At_End and then Mask (P) in '0' .. '9' and then Digits_Read < 18 loop
            Value := Value * 10 + Character'Pos (Mask (P)) - Character'Pos ('0');
            Digits_Read := Digits_Read + 1;
            P := P + 1;
         end loop;
         if Digits_Read = 0 then
            Bad := True;
         end if;
         if Negative then
            return -Value;
         end if;
         return Value;
      end Number;

      procedure Skip_Sub is
         Depth : Natural := 0;
         Value : Dravo_big_int;
         pragma Unreferenced (Value);
      begin
         if At_End then
            Bad := True;
         elsif Mask (P) = ':' then
            P := P + 1;
            Value := Number;
         else
            loop
               if At_End then
                  Bad := True;
                  return;
               end if;
               if Mask (P) = '(' then
                  Depth := Depth + 1;
               elsif Mask (P) = ')' then
                  Depth := Depth - 1;
               end if;
               P := P + 1;
               exit when Depth = 0;
            end loop;
         end if;
      end Skip_Sub;

      function Eval (Level : Dravo_Int) return Dravo_big_int is
         Others_At : Natural := 0;
         Here : Dravo_big_int := 0;
         Matched, Is_Others : Boolean;
         Low, High : Dravo_big_int;
      begin
         if Bad or else At_End or else Level > Count + 1 then
            Bad := True;
            return 0;
         end if;
         if Mask (P) = ':' then
            P := P + 1;
            return Number;
         elsif Mask (P) /= '(' or else Level > Count or else Count - Level not in Positions'Range then
            Bad := True;
            return 0;
         end if;
         Here := Positions (Count - Level);
         P := P + 1;
         loop
            Matched := False;
            Is_Others := False;
            loop
               if At_End then
                  Bad := True;
                  return 0;
               end if;
               if Mask (P) = 'o' then
                  Is_Others := True;
                  P := P + 1;
               else
                  Low := Number;
                  High := Low;
                  if not At_End and then Mask (P) = '.' then
                     P := P + 1;
                     High := Number;
                  end if;
                  if Here >= Low and then Here <= High then
                     Matched := True;
                  end if;
               end if;
               exit when Bad or else At_End or else Mask (P) /= '|';
               P := P + 1;
            end loop;
            if Bad then
               return 0;
            elsif Matched then
               return Eval (Level + 1);
            elsif Is_Others and then Others_At = 0 then
               Others_At := P;
            end if;
            Skip_Sub;
            if Bad or else At_End then
               Bad := True;
               return 0;
            end if;
            exit when Mask (P) /= ',';
            P := P + 1;
         end loop;
         if Others_At /= 0 then
            P := Others_At;
            return Eval (Level + 1);
         end if;
         return 0;
      end Eval;

      --  Reads a sub-mask at P (index level Level) and tells whether it is
      --  well formed: no deeper than Count levels of lists.
      procedure Check_Sub (Level : Dravo_Int) is
         Value : Dravo_big_int;
         pragma Unreferenced (Value);
      begin
         if Bad or else At_End then
            Bad := True;
         elsif Mask (P) = ':' then
            P := P + 1;
            Value := Number;
         elsif Mask (P) /= '(' or else Level > Count then
            Bad := True;
         else
            P := P + 1;
            loop
               loop
                  if At_End then
                     Bad := True;
                     return;
                  elsif Mask (P) = 'o' then
                     P := P + 1;
                  else
                     Value := Number;
                     if not At_End and then Mask (P) = '.' then
                        P := P + 1;
                        Value := Number;
                     end if;
                  end if;
                  exit when Bad or else At_End or else Mask (P) /= '|';
                  P := P + 1;
               end loop;
               Check_Sub (Level + 1);
               if Bad or else At_End then
                  Bad := True;
                  return;
               end if;
               exit when Mask (P) /= ',';
               P := P + 1;
            end loop;
            if Mask (P) /= ')' then
               Bad := True;
               return;
            end if;
            P := P + 1;
         end if;
      end Check_Sub;

      Result : Dravo_big_int;
   begin
      if Mask'Length = 0 then
         return 0;
      end if;
      Check_Sub (1);
      if Bad or else not At_End then
         return 0;
      end if;
      P := Mask'First;
      Result := Eval (1);
      if Bad or else Result < 0 or else Result > Dravo_big_int (Integer'Last) then
         return 0;
      end if;
      return Standard.Integer (Result);
   end Present;

   procedure Ptu_Ada (Value : Dravo_big_int; N : Dravo_Int; Radix : Dravo_Int := 10) is
   begin
      Put_Line ("N" & Key (N) & " " & Image (Value, Radix));
   end Ptu_Ada;

   procedure Ptu_Ada (Value : String; N : Dravo_Int) is
   begin
      Put_Line ("N" & Key (N) & " " & Value);
   end Ptu_Ada;

   procedure Set_Mode_Tab_Ada (N : Dravo_Int; Count : Dravo_Int) is
   begin
      if Table_Depth = 0 then
         Table_Failed := False;
         Table_Checked := False;
         Key_Root := N;
         Key_Last := 0;
      elsif Table_Depth < Max_Nesting then
         --  A nested part: its position (after the enclosing table's
         --  leading indexes) joins the key.
         declare
            Part : constant String := Leading_Indexes & "|" & Image (N);
         begin
            Key_Starts (Table_Depth + 1) := Key_Last;
            if Key_Last + Part'Length <= Max_Key then
               Key_Path (Key_Last + 1 .. Key_Last + Part'Length) := Part;
               Key_Last := Key_Last + Part'Length;
            end if;
         end;
      end if;
      Table_Depth := Table_Depth + 1;
      if Table_Depth in Key_Counts'Range then
         Key_Counts (Table_Depth) := Count;
      end if;
   end Set_Mode_Tab_Ada;

   procedure Unset_Mode_Tab_Ada (N : Dravo_Int; Count : Dravo_Int) is
      pragma Unreferenced (Count);
   begin
      if Table_Depth = 0 then
         return;
      end if;
      if Table_Depth in 2 .. Max_Nesting then
         Key_Last := Key_Starts (Table_Depth);
      end if;
      Table_Depth := Table_Depth - 1;
      if Table_Depth = 0 and then Table_Checked then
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
                        Error : out Dravo_Int; Position : out Dravo_Int) is
   begin
      Error := No_Described_Call;
      Position := Ranges'First;
      for I in Ranges'Range loop
         if Ranges (I).Min >= 1 and then Call >= Ranges (I).Min
           and then Call <= Ranges (I).Max
         then
            Error := 0;
            Position := I;
            return;
         end if;
      end loop;
      for I in Ranges'Range loop
         if Ranges (I).Min = 1 and then Ranges (I).Max = 0 then
            Error := 0;
            Position := I;
            return;
         end if;
      end loop;
   end Searchpos;

   procedure Begin_Check_Stub (Stub : Dravo_Int; Ranges : Stub_Range; Count : Dravo_Int) is
      Expected : Dravo_Int := 0;
      Others_Given : Boolean := False;
   begin
      for I in Ranges'Range loop
         if Ranges (I).Min >= 1 and then Ranges (I).Max >= Ranges (I).Min then
            Expected := Expected + Ranges (I).Max - Ranges (I).Min + 1;
         elsif Ranges (I).Min = 1 and then Ranges (I).Max = 0 then
            Others_Given := True;
         end if;
      end loop;
      Put_Line ("M" & Image (Stub));
      --  OTHERS takes any further calls: the count is then a minimum.
      if Others_Given then
         Put_Line ("V0 " & Image (Count) & " RA=" & Verdict (Check, Count >= Expected)
                   & " MI=" & Image (Expected) & " MA=" & Image (Dravo_Int'Last));
      else
         Put_Line ("V0 " & Image (Count) & " RA=" & Verdict (Check, Count = Expected)
                   & " MI=" & Image (Expected) & " MA=" & Image (Expected));
      end if;
   end Begin_Check_Stub;

   procedure Edv_Muet_Check (Stub : Dravo_Int; Call : Dravo_Int) is
   begin
      Put_Line ("M" & Image (Stub) & " " & Image (Call));
   end Edv_Muet_Check;

   procedure Edv_Chrono_Muet_Ada (Stub : Dravo_Int; Error : Dravo_Int; Call : Dravo_Int) is
   begin
      if Error = No_Described_Call then
         Put_Line ("L" & Image (Stub) & " X " & Image (Call));
      elsif Error /= 0 then
         Put_Line ("L" & Image (Stub) & " E " & Image (Call));
      else
         Put_Line ("L" & Image (Stub) & " O " & Image (Call));
      end if;
   end Edv_Chrono_Muet_Ada;

end Dravo;
