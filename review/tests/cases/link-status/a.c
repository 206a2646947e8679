int used(void) { return 1; }
int main(void) { return used(); }
