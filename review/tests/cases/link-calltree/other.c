int across_one(int n);
int across_two(int n) { return n ? across_one(n - 1) : 0; }
static int file_local_unused(void) { return 5; }
