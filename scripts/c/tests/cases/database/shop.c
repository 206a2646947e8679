/* The code under test of the database case. */
void add_person(void) {}
