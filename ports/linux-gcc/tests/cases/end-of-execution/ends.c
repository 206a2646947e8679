/* Programs whose execution reaches probes after its end is reported: main
   returning an expression that holds probes, and an exit handler. */
#include <stdlib.h>
#include <string.h>

static int checked(int x) { return x > 2 ? 1 : 0; }

static void on_exit_handler(void) { (void)checked(1); }

int main(int argc, char **argv)
{
    if (argc > 1 && strcmp(argv[1], "handler") == 0)
        atexit(on_exit_handler);
    if (argc > 1 && strcmp(argv[1], "exit") == 0)
        exit(checked(argc) ? 0 : 3);
    return checked(argc + 2) ? 0 : 1;
}
