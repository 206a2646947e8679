package body Zoo is
   procedure Touch is
   begin
      B := B + 1;
      Bx.Items (2).Load := 7;
   end Touch;
   function New_Token return Token is
   begin
      return Tk;
   end New_Token;
end Zoo;
