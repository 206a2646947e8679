--  The level gauge of the cistern, read over the board's bus: outside the
--  unit under test, so its component test replaces it by a stub.
package Gauge is
   procedure Read (Channel : in Integer; Value : out Integer);
end Gauge;
