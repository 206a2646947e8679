with Util;
procedure Lib_Put (X : Integer := Util.Twice (5));
