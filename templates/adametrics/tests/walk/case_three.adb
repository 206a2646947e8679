function Case_Three (C : Character) return Integer is
   R : Integer := 0;
begin
   case C is
      when 'a' =>
         R := 1;
      when 'b' | 'c' =>
         R := 2;
      when others =>
         null;
   end case;
   return R;
end Case_Three;
