#include <stddef.h>
#include "shared.h"
int twice_defined = 2;
int Il;
int l1;
int bufer;
int buffer;
int the_total_of_all_modules_of_this_project_a;
int the_total_of_all_modules_of_this_project_b;
static int counter(void) { return add_one(1); }
static int countdown(size_t n) { return (int)n; }
