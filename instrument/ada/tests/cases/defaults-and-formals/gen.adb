package body Gen is
   function Next return Integer is
   begin
      return Step (Base);
   end Next;
end Gen;
