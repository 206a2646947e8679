/* An expansion always ends with a blank, which shows when the text is
   stringized next; a '#' in a macro without parameters is dropped; an
   expansion is not kept apart from the character before it. */
#define str(s) # s
#define xstr(s) str(s)
#define INCFILE(n) vers ## n
xstr(INCFILE(2).h)
#define hash_hash # ## #
hash_hash
#define MINUS -
-MINUS
