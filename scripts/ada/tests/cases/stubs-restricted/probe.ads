--  A package that the restricted stubs case replaces: its body is the
--  stub's.
package Probe is
   procedure Read (Channel : in Integer; Value : out Integer);
   function Scaled (V : Integer) return Integer;
   procedure Bump (Counter : in out Integer);
end Probe;
