package Logger is
   procedure Log (Code : in Integer);
end Logger;
