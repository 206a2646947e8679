package S is
   X : Integer := ;
end S;
procedure T is begin null; end T;
