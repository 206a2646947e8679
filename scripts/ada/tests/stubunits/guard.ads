--  A package whose protected type has a separate body, which the stubs
--  case replaces.
package Guard is
   protected type Gate is
      procedure Open (Level : Integer);
      function Opened return Integer;
      entry Pass (Count : in out Integer);
   private
      Value : Integer := 0;
   end Gate;
end Guard;
