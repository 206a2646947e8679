package A83 is
   Tagged    : Integer := 16#FF#;
   Protected : Boolean := True;
   Until     : Float := 1.0E3;
   procedure Requeue (Abstract : Integer; Aliased : Character := 'a');
end A83;
