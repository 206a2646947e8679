--  Tags are written by their external tag, wide texts by the positions of
--  their characters where they do not fit a character.
package body Dravo_Tag is

   use type Ada.Tags.Tag;

   function Narrow (Value : Wide_String) return String is
      Result : String (1 .. Value'Length);
   begin
      for I in Value'Range loop
         if Wide_Character'Pos (Value (I)) < 256 then
            Result (I - Value'First + 1) := Character'Val (Wide_Character'Pos (Value (I)));
         else
            Result (I - Value'First + 1) := '?';
         end if;
      end loop;
      return Result;
   end Narrow;

   function Check_tag (Value : Ada.Tags.Tag; Expected : Ada.Tags.Tag) return Boolean is
   begin
      return Value = Expected;
   end Check_tag;

   procedure Edv_Ada (Mode : Dravo.ModeCheck; Value : Ada.Tags.Tag; N : Dravo.Dravo_Int;
                      Expected : Ada.Tags.Tag) is
      use type Dravo.ModeCheck;
   begin
      if Value = Expected or else Mode = Dravo.UnCheck then
         Dravo.Edv_Ada (Mode, Ada.Tags.External_Tag (Value), N, Ada.Tags.External_Tag (Value));
      else
         Dravo.Edv_Ada (Mode, Ada.Tags.External_Tag (Value), N, Ada.Tags.External_Tag (Expected));
      end if;
   end Edv_Ada;

   procedure Edv_Ada (Mode : Dravo.ModeCheck; Value : Wide_String; N : Dravo.Dravo_Int;
                      Expected : Wide_String) is
   begin
      if Value = Expected then
         Dravo.Edv_Ada (Mode, Narrow (Value), N, Narrow (Value));
      else
         Dravo.Edv_Ada (Mode, Narrow (Value), N, Narrow (Expected),
                        Dravo.BadValue);
      end if;
   end Edv_Ada;

   procedure Edv_Ada (Mode : Dravo.ModeCheck; Value : Wide_Character; N : Dravo.Dravo_Int;
                      Expected : Wide_Character) is
   begin
      Dravo.Edv_Ada (Mode, Dravo.Dravo_big_int (Wide_Character'Pos (Value)), N,
                     Dravo.Dravo_big_int (Wide_Character'Pos (Expected)),
                     Dravo.Dravo_big_int (Wide_Character'Pos (Expected)));
   end Edv_Ada;

   procedure Edv_Ada (Mode : Dravo.ModeCheck; Value : Ada.Tags.Tag; N : Dravo.Dravo_Int;
                      Expected : Ada.Tags.Tag; Valid : Dravo.ModeValid) is
      use type Dravo.ModeValid;
   begin
      if Valid = Dravo.StdValue then
         Edv_Ada (Mode, Value, N, Expected);
      else
         Dravo.Edv_Ada (Mode, Ada.Tags.External_Tag (Value), N, Ada.Tags.External_Tag (Value),
                        Dravo.BadValue);
      end if;
   end Edv_Ada;

   procedure Edv_Ada (Mode : Dravo.ModeCheck; Value : Wide_Character; N : Dravo.Dravo_Int;
                      Min : Wide_Character; Max : Wide_Character; Valid : Dravo.ModeValid) is
   begin
      Dravo.Edv_Ada (Mode, Dravo.Dravo_big_int (Wide_Character'Pos (Value)), N,
                     Dravo.Dravo_big_int (Wide_Character'Pos (Min)),
                     Dravo.Dravo_big_int (Wide_Character'Pos (Max)), 10, Valid);
   end Edv_Ada;

   procedure Edv_Ada (Mode : Dravo.ModeCheck; Value : Wide_String; N : Dravo.Dravo_Int;
                      Min : Wide_String; Max : Wide_String; Valid : Dravo.ModeValid) is
   begin
      Dravo.Edv_Ada (Mode, Narrow (Value), N, Narrow (Min), Narrow (Max), Valid);
   end Edv_Ada;

   procedure Ptu_Ada (Value : Wide_Character; N : Dravo.Dravo_Int; Radix : Dravo.Dravo_Int) is
   begin
      Dravo.Ptu_Ada (Dravo.Dravo_big_int (Wide_Character'Pos (Value)), N, Radix);
   end Ptu_Ada;

   procedure Ptu_Ada (Value : Wide_String; N : Dravo.Dravo_Int; Radix : Dravo.Dravo_Int) is
      pragma Unreferenced (Radix);
   begin
      Dravo.Ptu_Ada (Narrow (Value), N);
   end Ptu_Ada;

   procedure Ptu_Ada (Value : Ada.Tags.Tag; N : Dravo.Dravo_Int) is
   begin
      Dravo.Ptu_Ada (Ada.Tags.External_Tag (Value), N);
   end Ptu_Ada;

   procedure Ptu_Ada (Value : Wide_String; N : Dravo.Dravo_Int) is
   begin
      Dravo.Ptu_Ada (Narrow (Value), N);
   end Ptu_Ada;

end Dravo_Tag;
