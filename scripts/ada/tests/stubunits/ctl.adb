with Sensor;
with Store;
with Scale;
with Guard;
package body Ctl is
   package Int_Store is new Store (Integer);
   L : Sensor.Lock;
   G : Guard.Gate;
   --  A stubbed function called while the unit is elaborated, before the
   --  harness describes any call.
   Initial : constant Integer := Scale (0);
   procedure Log (Code : Integer) is separate;

   procedure Run is
      V : Sensor.Level;
   begin
      Sensor.Read (1, V);
      Total := Integer (Sensor."+" (Sensor.Average (V, 10), 5));
      Sensor.Bump (Counter'Access);
      Swapped := 7;
      Sensor.Swap (Swapped);
      Sensor.Trace (3);
      Sensor.Put (1);
      Sensor.Put (2, True);
      Sensor.Show ("abc");
      Sensor.Note (6);
      Sensor.Set (2.5);
      Sensor.Set (2);
      Sensor.Inner.Reset;
      Int_Store.Put (4);
      Stored := Int_Store.Count;
      L.Seize (9);
      Owner := L.Owner;
      G.Open (3);
      Owner := Owner + G.Opened;
      L.Wait (Waited);
      L.Take (2) (Waited);
      G.Pass (Waited);
      Result := Scale (21) + Initial * 0;
      Log (Result);
   end Run;

   procedure Twice is
      V : Sensor.Level;
   begin
      Raised := False;
      Sensor.Read (1, V);
      Sensor.Read (2, V);
      Total := Integer (V);
   exception
      when Sensor.Fault => Raised := True;
   end Twice;
end Ctl;
