  r += helper(r);
