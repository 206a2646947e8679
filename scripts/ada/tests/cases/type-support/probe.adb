--  Calls the generated support procedures of the stub-variables package
--  directly: initialisations reported, checks passing and one planted
--  wrong component failing, whole and through a variant.
with Dravo;
with Heater;
with Types_Var_Simule;
procedure Probe is
   package S renames Types_Var_Simule;
   R : Heater.Reading := (0.0, False);
   H : Heater.History := (others => 0);
   M : Heater.Mode := Heater.Off;
   P : Heater.Device'Class := Heater.Sensor'(Id => 1, Offset => 0.5);
begin
   Dravo.Opf_Ada ("probe.rio", "1");
   S.Init@MODE@ (1, 1, M, Heater.High);
   S.Edp@MODE@_1 (2, Dravo.Check, 1, M, Heater.High);
   S.Edp@MODE@_1 (3, Dravo.Check, 1, M, Heater.Low);
   S.Init@READING@ (4, 1, R, (12.5, True));
   S.Edp@READING@_1 (5, Dravo.Check, 1, R, (12.5, True));
   S.Edp@READING@_1 (6, Dravo.Check, 1, R, (12.5, False));
   S.Init@HISTORY@ (7, 1, H, (4, 5, 6));
   S.Edp@HISTORY@_1 (8, Dravo.Check, 1, H, (4, 5, 6));
   S.Edp@HISTORY@_1 (9, Dravo.Check, 1, H, (4, 0, 6));
   S.Edp@DEVICE@_1 (10, Dravo.Check, 1, P, Heater.Sensor'(Id => 1, Offset => 0.5));
   S.Edp@DEVICE@_1 (11, Dravo.Check, 1, P, Heater.Sensor'(Id => 1, Offset => 0.25));
   Dravo.Clf_Ada;
end Probe;
