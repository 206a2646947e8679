package Long_Names_Of_A_Package_With_A_Rather_Long_Name is
   type Measurement_Record_With_Long_Component_Names is record
      First_Component_With_A_Long_Name : Integer;
      Second_Component_With_A_Long_Name : Boolean;
      Third_Component_With_A_Long_Name : Float;
   end record;
   Recorded_Measurement_Of_The_Package : Measurement_Record_With_Long_Component_Names;
   procedure Record_The_Measurement_With_Options
     (Measurement_Given_By_The_Caller : in Measurement_Record_With_Long_Component_Names;
      Number_Of_Repetitions_Asked_For : in Integer;
      Result_Of_The_Measurement_Taken : out Measurement_Record_With_Long_Component_Names);
end Long_Names_Of_A_Package_With_A_Rather_Long_Name;
