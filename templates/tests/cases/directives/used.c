/* The library behind the used header, linked with the harness. */
int used_function(int v) { return v; }
