-- leading comment
with Ada.Text_IO;
package P is
   procedure Hello;
end P;

with Ada.Text_IO; use Ada.Text_IO;
package body P is
   procedure Hello is begin Put_Line ("x"); end Hello;
   procedure Inner is separate;
end P;

separate (P)
procedure Inner is
begin
   null;
end Inner;

package Ada_Lib is end Ada_Lib;
package Ada_Lib.Util is
   X : Integer := 1;
end Ada_Lib.Util;
package A is end A;
package A.Strings is end A.Strings;
procedure Main is begin null; end Main;
-- trailing comment
