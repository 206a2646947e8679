package Handlers is
   procedure Run;
end Handlers;
