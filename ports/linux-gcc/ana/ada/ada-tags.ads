--  Package Ada.Tags (reference manual 3.9).
package Ada.Tags is
   type Tag is private;
   function Expanded_Name (T : Tag) return String;
   function External_Tag (T : Tag) return String;
   function Internal_Tag (External : String) return Tag;
   Tag_Error : exception;
private
   type Tag is new Integer;
end Ada.Tags;
