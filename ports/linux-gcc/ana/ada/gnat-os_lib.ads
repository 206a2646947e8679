--  Package GNAT.OS_Lib: the part of gnat's operating-system interface that
--  the sources analysed here use.
with System;
package GNAT.OS_Lib is
   type String_Access is access all String;
   procedure Free (X : in out String_Access);
   type String_List is array (Positive range <>) of String_Access;
   type String_List_Access is access all String_List;
   subtype Argument_List is String_List;
   subtype Argument_List_Access is String_List_Access;

   type File_Descriptor is new Integer;
   Standin  : constant File_Descriptor := 0;
   Standout : constant File_Descriptor := 1;
   Standerr : constant File_Descriptor := 2;
   Invalid_FD : constant File_Descriptor := -1;

   type Mode is (Binary, Text);
   type Process_Id is private;
   Invalid_Pid : constant Process_Id;

   function Errno return Integer;
   function Getenv (Name : String) return String_Access;
   procedure Setenv (Name : String; Value : String);
   function Is_Regular_File (Name : String) return Boolean;
   function Is_Directory (Name : String) return Boolean;
   function Locate_Exec_On_Path (Exec_Name : String) return String_Access;
   function Argument_String_To_List (Arg_String : String) return Argument_List_Access;
   procedure Spawn (Program_Name : String; Args : Argument_List; Success : out Boolean);
   function Spawn (Program_Name : String; Args : Argument_List) return Integer;
   function Non_Blocking_Spawn (Program_Name : String; Args : Argument_List) return Process_Id;
   procedure Wait_Process (Pid : out Process_Id; Success : out Boolean);
   procedure OS_Exit (Status : Integer);
   function Open_Read (Name : String; Fmode : Mode) return File_Descriptor;
   function Create_File (Name : String; Fmode : Mode) return File_Descriptor;
   procedure Close (FD : File_Descriptor);
   function Read (FD : File_Descriptor; A : System.Address; N : Integer) return Integer;
   function Write (FD : File_Descriptor; A : System.Address; N : Integer) return Integer;
   procedure Delete_File (Name : String; Success : out Boolean);
   Directory_Separator : constant Character := '/';
   Path_Separator : constant Character := ':';
private
   type Process_Id is new Integer;
   Invalid_Pid : constant Process_Id := -1;
end GNAT.OS_Lib;
