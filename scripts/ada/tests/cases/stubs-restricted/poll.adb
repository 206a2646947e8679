with Probe;
package body Poll is
   procedure Step is
      V : Integer;
   begin
      Probe.Read (1, V);
      Probe.Bump (V);
      Sum := Probe.Scaled (V) + 5;
   end Step;
end Poll;
