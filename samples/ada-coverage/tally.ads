--  A tally of readings sorted into three grades: the Ada unit of the
--  coverage sample.
package Tally is
   type Grade is (Low, Mid, High);
   type Grade_Counts is array (Grade) of Natural;

   Counts : Grade_Counts := (others => 0);
   Rejected : Natural := 0;

   function Classify (Value : Integer) return Grade;
   procedure Add (Value : Integer);
   procedure Add_Range (First, Last : Integer);
   function Total return Natural;
   procedure Reset;
end Tally;
