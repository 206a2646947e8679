package body Stack is
   procedure Push (V : in Small) is
   begin
      Counters.Bump;
      Logger.Log (Integer (V));
      if Top < Sub'Last then
         Top := Top + 1;
      end if;
      Data (Integer (Top) mod 10 + 1) := V;
   end Push;
   procedure Push (V : in Small; Times : in Sub) is
   begin
      for I in 1 .. Times loop
         Push (V);
      end loop;
   end Push;
   function Pop return Small is
      V : constant Small := Data (Integer (Top) mod 10 + 1);
   begin
      if Top > Sub'First then
         Top := Top - 1;
      end if;
      return V;
   end Pop;
   function "+" (L, R : Point) return Point is
   begin
      return (X => L.X + R.X, B => L.B or R.B);
   end "+";
   procedure Label (S : in String; N : out Natural) is
   begin
      N := S'Length;
   end Label;
   procedure Reset (T : in out Table; G : out Grid) is
   begin
      T := (others => 0);
      G := (others => (others => 0));
   end Reset;
end Stack;
