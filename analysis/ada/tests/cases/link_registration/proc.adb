procedure Proc is begin null; end Proc;
