/* A cycle through two files and a function only the other file calls. */
int across_two(int n);
int across_one(int n) { return n ? across_two(n - 1) : 0; }
