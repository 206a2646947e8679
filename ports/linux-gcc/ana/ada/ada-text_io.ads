with Ada.IO_Exceptions;
package Ada.Text_IO is
   type File_Type is limited private;
   type File_Mode is (In_File, Out_File, Append_File);
   type Count is range 0 .. Natural'Last;
   subtype Positive_Count is Count range 1 .. Count'Last;
   subtype Field is Integer range 0 .. 255;
   subtype Number_Base is Integer range 2 .. 16;
   procedure Create (File : in out File_Type; Mode : File_Mode := Out_File; Name : String := ""; Form : String := "");
   procedure Open (File : in out File_Type; Mode : File_Mode; Name : String; Form : String := "");
   procedure Close (File : in out File_Type);
   function Is_Open (File : File_Type) return Boolean;
   function End_Of_File (File : File_Type) return Boolean;
   function End_Of_File return Boolean;
   procedure New_Line (Spacing : Positive_Count := 1);
   procedure New_Line (File : File_Type; Spacing : Positive_Count := 1);
   procedure Put (Item : Character);
   procedure Put (Item : String);
   procedure Put (File : File_Type; Item : String);
   procedure Put_Line (Item : String);
   procedure Put_Line (File : File_Type; Item : String);
   procedure Get_Line (Item : out String; Last : out Natural);
   procedure Get_Line (File : File_Type; Item : out String; Last : out Natural);
   function Standard_Output return File_Type;
   function Current_Output return File_Type;
   procedure Set_Output (File : File_Type);
   generic
      type Num is range <>;
   package Integer_IO is
      procedure Put (Item : Num; Width : Field := 0; Base : Number_Base := 10);
   end Integer_IO;
   Status_Error : exception renames IO_Exceptions.Status_Error;
   Mode_Error   : exception renames IO_Exceptions.Mode_Error;
   Name_Error   : exception renames IO_Exceptions.Name_Error;
   Use_Error    : exception renames IO_Exceptions.Use_Error;
   End_Error    : exception renames IO_Exceptions.End_Error;
private
   type File_Type is new Integer;
end Ada.Text_IO;
