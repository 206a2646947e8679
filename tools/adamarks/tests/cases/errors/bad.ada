package Bad is
   X : Integer := ;
   Y : := 3;
   procedure Still_Tagged;
end Bad;
