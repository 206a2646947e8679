/* A helper integrated with the module under test. */
int helper_count;
void watchdog_kick(void) { ++helper_count; }
