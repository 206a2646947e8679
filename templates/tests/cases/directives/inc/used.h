int used_function(int v);
