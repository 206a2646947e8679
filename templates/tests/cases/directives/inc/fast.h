int fast_path(int v);
