package body Stacks is
   procedure Push (S : in out Stack; E : Element) is
   begin
      if S.Count = Size then
         raise Overflow;
      end if;
      S.Count := S.Count + 1;
      S.Items (S.Count) := E;
   end Push;
   procedure Pop (S : in out Stack; E : out Element) is
   begin
      if S.Count = 0 then
         raise Underflow;
      end if;
      E := S.Items (S.Count);
      S.Count := S.Count - 1;
   end Pop;
   function Depth (S : Stack) return Natural is
   begin
      return S.Count;
   end Depth;
   function Top_Image (S : Stack) return String is
   begin
      if S.Count = 0 then
         return "";
      end if;
      return Image (S.Items (S.Count));
   end Top_Image;
end Stacks;
