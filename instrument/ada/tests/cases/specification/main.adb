with Pkg;
procedure Main is
begin
   Pkg.Show;
end Main;
