struct S { int flag : 1; unsigned ok : 1; signed int two : 2; };
