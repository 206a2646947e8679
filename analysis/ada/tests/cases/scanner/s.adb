procedure S is
   C : Character := 'a';
   F : Integer := X'First;
   Y : Integer := a__b;
   Z : Integer := 2:1010: + 16#FF# + 1.0e3;
   H : Integer := 0FFH;
   D : Integer := 1 $ 2;
   Tagged : Integer := 16#FF;
begin
   null;
end S;
