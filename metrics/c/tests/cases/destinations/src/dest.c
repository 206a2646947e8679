int dest(int a) { return a ? 1 : 0; }
