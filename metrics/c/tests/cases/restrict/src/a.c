int in_src(int v) { return v > 0; }
