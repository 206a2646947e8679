struct Fault { int code; Fault(int c) : code(c) {} };
int risky(int v);
