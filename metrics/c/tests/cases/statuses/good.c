int good(int v) { return v; }
