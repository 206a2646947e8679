with Ada.Strings;
package Ada.Strings.Unbounded is
   type Unbounded_String is private;
   Null_Unbounded_String : constant Unbounded_String;
   function Length (Source : Unbounded_String) return Natural;
   function To_Unbounded_String (Source : String) return Unbounded_String;
   function To_String (Source : Unbounded_String) return String;
   procedure Append (Source : in out Unbounded_String; New_Item : String);
   function "&" (Left, Right : Unbounded_String) return Unbounded_String;
   function "=" (Left, Right : Unbounded_String) return Boolean;
private
   type Unbounded_String is new Integer;
   Null_Unbounded_String : constant Unbounded_String := 0;
end Ada.Strings.Unbounded;
