--  The coverage trace (.tio) that DVW.COVERAGE and DRAVOCOV append a test
--  to: the file named by DVC_TIO_NAME, else dravocov.tio; numbers in
--  hexadecimal, lowest digit first.
pragma Ada_95;
with Ada.Text_IO;
package DVW.TRACE_FILE is

   --  Opens the trace for appending (creates it when missing) and writes the head of a test.
   procedure OPEN_TEST (F : in out Ada.Text_IO.File_Type; COUNTING : Boolean);

   --  Writes the head of one file's part: its key and checksum (leading blanks dropped).
   procedure PUT_PART (F : Ada.Text_IO.File_Type; KEY, CHECKSUM : String);

   --  Writes one hit: the table's mark and the branch, and its count when counting.
   procedure PUT_HIT (F : Ada.Text_IO.File_Type; MARK : String; BRANCH, COUNT : Long_Long_Integer;
                      COUNTING : Boolean);

end DVW.TRACE_FILE;
