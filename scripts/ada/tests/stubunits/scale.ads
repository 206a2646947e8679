--  A library function that the stubs case replaces.
function Scale (X : Integer) return Integer;
