--  Package Ada.Strings.Fixed (reference manual A.4.3).
with Ada.Strings.Maps;
package Ada.Strings.Fixed is
   pragma Preelaborate (Fixed);

   procedure Move (Source  : in String;
                   Target  : out String;
                   Drop    : in Truncation := Error;
                   Justify : in Alignment  := Left;
                   Pad     : in Character  := Space);

   function Index (Source  : String;
                   Pattern : String;
                   Going   : Direction := Forward;
                   Mapping : Maps.Character_Mapping := Maps.Identity) return Natural;
   function Index (Source  : String;
                   Pattern : String;
                   Going   : Direction := Forward;
                   Mapping : Maps.Character_Mapping_Function) return Natural;
   function Index (Source : String;
                   Set    : Maps.Character_Set;
                   Test   : Membership := Inside;
                   Going  : Direction  := Forward) return Natural;
   function Index_Non_Blank (Source : String; Going : Direction := Forward) return Natural;

   function Count (Source  : String;
                   Pattern : String;
                   Mapping : Maps.Character_Mapping := Maps.Identity) return Natural;
   function Count (Source  : String;
                   Pattern : String;
                   Mapping : Maps.Character_Mapping_Function) return Natural;
   function Count (Source : String; Set : Maps.Character_Set) return Natural;

   procedure Find_Token (Source : in String;
                         Set    : in Maps.Character_Set;
                         Test   : in Membership;
                         First  : out Positive;
                         Last   : out Natural);

   function Translate (Source : String; Mapping : Maps.Character_Mapping) return String;
   procedure Translate (Source : in out String; Mapping : in Maps.Character_Mapping);
   function Translate (Source : String; Mapping : Maps.Character_Mapping_Function) return String;
   procedure Translate (Source : in out String; Mapping : in Maps.Character_Mapping_Function);

   function Replace_Slice (Source : String; Low : Positive; High : Natural; By : String) return String;
   procedure Replace_Slice (Source  : in out String;
                            Low     : in Positive;
                            High    : in Natural;
                            By      : in String;
                            Drop    : in Truncation := Error;
                            Justify : in Alignment  := Left;
                            Pad     : in Character  := Space);

   function Insert (Source : String; Before : Positive; New_Item : String) return String;
   procedure Insert (Source   : in out String;
                     Before   : in Positive;
                     New_Item : in String;
                     Drop     : in Truncation := Error);

   function Overwrite (Source : String; Position : Positive; New_Item : String) return String;
   procedure Overwrite (Source   : in out String;
                        Position : in Positive;
                        New_Item : in String;
                        Drop     : in Truncation := Right);

   function Delete (Source : String; From : Positive; Through : Natural) return String;
   procedure Delete (Source  : in out String;
                     From    : in Positive;
                     Through : in Natural;
                     Justify : in Alignment := Left;
                     Pad     : in Character := Space);

   function Trim (Source : String; Side : Trim_End) return String;
   procedure Trim (Source  : in out String;
                   Side    : in Trim_End;
                   Justify : in Alignment := Left;
                   Pad     : in Character := Space);
   function Trim (Source : String; Left : Maps.Character_Set; Right : Maps.Character_Set) return String;
   procedure Trim (Source  : in out String;
                   Left    : in Maps.Character_Set;
                   Right   : in Maps.Character_Set;
                   Justify : in Alignment := Strings.Left;
                   Pad     : in Character := Space);

   function Head (Source : String; Count : Natural; Pad : Character := Space) return String;
   procedure Head (Source  : in out String;
                   Count   : in Natural;
                   Justify : in Alignment := Left;
                   Pad     : in Character := Space);
   function Tail (Source : String; Count : Natural; Pad : Character := Space) return String;
   procedure Tail (Source  : in out String;
                   Count   : in Natural;
                   Justify : in Alignment := Left;
                   Pad     : in Character := Space);

   function "*" (Left : Natural; Right : Character) return String;
   function "*" (Left : Natural; Right : String) return String;
end Ada.Strings.Fixed;
