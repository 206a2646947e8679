/* What c_tester.pts calls. */
extern int counter;
int seven(void);
