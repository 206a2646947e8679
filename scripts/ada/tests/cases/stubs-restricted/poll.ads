--  The unit under test of the restricted stubs case; it has no exception
--  handlers.
package Poll is
   Sum : Integer := 0;
   procedure Step;
end Poll;
