function Clamp (V : Integer; Low : Integer := 0; High : Integer := 9) return Integer is
begin
   if V < Low then
      return Low;
   elsif V > High then
      return High;
   end if;
   return V;
end Clamp;
