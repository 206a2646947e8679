int heat(void) { return 0; }
