int bad(int v) { return v +; }
