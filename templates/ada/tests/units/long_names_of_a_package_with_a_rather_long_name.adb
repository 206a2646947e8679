package body Long_Names_Of_A_Package_With_A_Rather_Long_Name is
   procedure Record_The_Measurement_With_Options
     (Measurement_Given_By_The_Caller : in Measurement_Record_With_Long_Component_Names;
      Number_Of_Repetitions_Asked_For : in Integer;
      Result_Of_The_Measurement_Taken : out Measurement_Record_With_Long_Component_Names) is
   begin
      Result_Of_The_Measurement_Taken := Measurement_Given_By_The_Caller;
      Result_Of_The_Measurement_Taken.First_Component_With_A_Long_Name := Number_Of_Repetitions_Asked_For;
      Recorded_Measurement_Of_The_Package := Result_Of_The_Measurement_Taken;
   end Record_The_Measurement_With_Options;
end Long_Names_Of_A_Package_With_A_Rather_Long_Name;
