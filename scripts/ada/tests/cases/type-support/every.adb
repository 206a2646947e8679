--  Calls the range checks and default values that every registered type
--  gets when all of its support is asked for: a value in range, one out of
--  range (or of another tag) setting the error, and a default value.
with Ada.Text_IO;
with Dravo;
with Heater;
with Types_Var_Simule;
procedure Every is
   package S renames Types_Var_Simule;
   E : Dravo.Dravo_Int;
   D : constant Heater.Reading := S.Dravo_Default;
   P : constant Heater.Program := S.Dravo_Default;
   procedure Show (Text : String) is
   begin
      Ada.Text_IO.Put_Line (Text & Dravo.Dravo_Int'Image (E));
   end Show;
begin
   E := 0;
   S.Check_in@READING@ ((1.0, True), (0.0, True), (2.0, True), E, 1);
   Show ("reading in range");
   S.Check_in@READING@ ((3.0, True), (0.0, True), (2.0, True), E, 1);
   Show ("reading out of range");
   E := 0;
   S.Check_in@HISTORY@ ((1, 2, 3), (0, 0, 0), (5, 5, 5), E, 1);
   Show ("history in range");
   S.Check_in@HISTORY@ ((1, 9, 3), (0, 0, 0), (5, 5, 5), E, 1);
   Show ("history out of range");
   E := 0;
   S.Check_in@DEVICE@ (Heater.Sensor'(1, 0.5), Heater.Sensor'(0, 0.0), Heater.Sensor'(2, 1.0), E, 1);
   Show ("sensor in range");
   S.Check_in@DEVICE@ (Heater.Sensor'(1, 0.5), Heater.Device'(Id => 0), Heater.Device'(Id => 2), E, 1);
   Show ("sensor against devices");
   Ada.Text_IO.Put_Line ("default reading " & Boolean'Image (D.Valid) & " "
                         & Boolean'Image (Heater."=" (D.Value, Heater.Celsius'First)));
   Ada.Text_IO.Put_Line ("default program " & Heater.Kind'Image (P.K));
end Every;
