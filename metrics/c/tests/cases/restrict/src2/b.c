int in_src2(int v) { return v < 0 ? -v : v; }
