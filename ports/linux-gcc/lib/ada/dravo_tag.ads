--  Runtime of the Ada test harnesses: checks of tags, wide characters and
--  wide strings.
with Ada.Tags;
with Dravo;

package Dravo_Tag is

   --  Whether a tag is the expected one (by external tag).
   function Check_tag (Value : Ada.Tags.Tag; Expected : Ada.Tags.Tag) return Boolean;

   procedure Edv_Ada (Mode : Dravo.ModeCheck; Value : Ada.Tags.Tag; N : Dravo.Dravo_Int;
                      Expected : Ada.Tags.Tag);
   procedure Edv_Ada (Mode : Dravo.ModeCheck; Value : Wide_String; N : Dravo.Dravo_Int;
                      Expected : Wide_String);
   procedure Edv_Ada (Mode : Dravo.ModeCheck; Value : Wide_Character; N : Dravo.Dravo_Int;
                      Expected : Wide_Character);

   --  The forms of the support procedures: a check mode and a validity.
   procedure Edv_Ada (Mode : Dravo.ModeCheck; Value : Ada.Tags.Tag; N : Dravo.Dravo_Int;
                      Expected : Ada.Tags.Tag; Valid : Dravo.ModeValid);
   procedure Edv_Ada (Mode : Dravo.ModeCheck; Value : Wide_Character; N : Dravo.Dravo_Int;
                      Min : Wide_Character; Max : Wide_Character; Valid : Dravo.ModeValid);
   procedure Edv_Ada (Mode : Dravo.ModeCheck; Value : Wide_String; N : Dravo.Dravo_Int;
                      Min : Wide_String; Max : Wide_String; Valid : Dravo.ModeValid);
   procedure Ptu_Ada (Value : Wide_Character; N : Dravo.Dravo_Int; Radix : Dravo.Dravo_Int);
   procedure Ptu_Ada (Value : Wide_String; N : Dravo.Dravo_Int; Radix : Dravo.Dravo_Int);

   procedure Ptu_Ada (Value : Ada.Tags.Tag; N : Dravo.Dravo_Int);
   procedure Ptu_Ada (Value : Wide_String; N : Dravo.Dravo_Int);

end Dravo_Tag;
