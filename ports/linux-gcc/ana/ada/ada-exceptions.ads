--  Package Ada.Exceptions (reference manual 11.4.1).
package Ada.Exceptions is
   type Exception_Id is private;
   Null_Id : constant Exception_Id;
   function Exception_Name (Id : Exception_Id) return String;

   type Exception_Occurrence is limited private;
   type Exception_Occurrence_Access is access all Exception_Occurrence;
   Null_Occurrence : constant Exception_Occurrence;

   procedure Raise_Exception (E : in Exception_Id; Message : in String := "");
   function Exception_Message (X : Exception_Occurrence) return String;
   procedure Reraise_Occurrence (X : in Exception_Occurrence);

   function Exception_Identity (X : Exception_Occurrence) return Exception_Id;
   function Exception_Name (X : Exception_Occurrence) return String;
   function Exception_Information (X : Exception_Occurrence) return String;

   procedure Save_Occurrence (Target : out Exception_Occurrence; Source : in Exception_Occurrence);
   function Save_Occurrence (Source : Exception_Occurrence) return Exception_Occurrence_Access;
private
   type Exception_Id is new Integer;
   Null_Id : constant Exception_Id := 0;
   type Exception_Occurrence is record
      Id : Exception_Id := Null_Id;
   end record;
   Null_Occurrence : constant Exception_Occurrence := (Id => Null_Id);
end Ada.Exceptions;
