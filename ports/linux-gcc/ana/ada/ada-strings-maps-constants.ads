--  Package Ada.Strings.Maps.Constants (reference manual A.4.6).
package Ada.Strings.Maps.Constants is
   pragma Preelaborate (Constants);

   Control_Set           : constant Character_Set;
   Graphic_Set           : constant Character_Set;
   Letter_Set            : constant Character_Set;
   Lower_Set             : constant Character_Set;
   Upper_Set             : constant Character_Set;
   Basic_Set             : constant Character_Set;
   Decimal_Digit_Set     : constant Character_Set;
   Hexadecimal_Digit_Set : constant Character_Set;
   Alphanumeric_Set      : constant Character_Set;
   Special_Set           : constant Character_Set;
   ISO_646_Set           : constant Character_Set;

   Lower_Case_Map : constant Character_Mapping;
   Upper_Case_Map : constant Character_Mapping;
   Basic_Map      : constant Character_Mapping;
private
   Control_Set           : constant Character_Set := (others => False);
   Graphic_Set           : constant Character_Set := (others => False);
   Letter_Set            : constant Character_Set := (others => False);
   Lower_Set             : constant Character_Set := (others => False);
   Upper_Set             : constant Character_Set := (others => False);
   Basic_Set             : constant Character_Set := (others => False);
   Decimal_Digit_Set     : constant Character_Set := (others => False);
   Hexadecimal_Digit_Set : constant Character_Set := (others => False);
   Alphanumeric_Set      : constant Character_Set := (others => False);
   Special_Set           : constant Character_Set := (others => False);
   ISO_646_Set           : constant Character_Set := (others => False);
   Lower_Case_Map : constant Character_Mapping := Identity;
   Upper_Case_Map : constant Character_Mapping := Identity;
   Basic_Map      : constant Character_Mapping := Identity;
end Ada.Strings.Maps.Constants;
