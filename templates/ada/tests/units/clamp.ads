function Clamp (V : Integer; Low : Integer := 0; High : Integer := 9) return Integer;
