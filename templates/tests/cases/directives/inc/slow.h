int slow_path(int v);
