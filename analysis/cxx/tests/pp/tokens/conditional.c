/* Conditional groups: nesting, #elif chains, skipped text that is not C. */
#define ONE 1
#define ZERO 0
#if ONE
one_taken
# if ZERO
  bad
# elif ONE && !ZERO
  elif_taken
# else
  bad
# endif
#else
bad
#endif
#ifdef ONE
ifdef_taken
#endif
#ifndef ONE
bad
#else
ifndef_else
#endif
#if 0
This isn't C: 'unbalanced and "so on.
#error not seen
#include "does-not-exist.h"
# if 1
nested_in_skipped
# else
also skipped
# endif
#elif defined ONE && defined(ZERO) && !defined UNDEFINED
elif_defined
#else
bad
#endif
#if UNDEFINED_NAME == 0 && (ONE + 1) * 2 == 4
arith
#endif
  #  if /* comment */ ONE // more
indented
  #  endif
#define EMPTY
#if defined EMPTY
empty_is_defined
#endif
#undef ONE
#ifdef ONE
bad
#elif 1
undef_works
#endif
#if 1
#elif 1/0
no_division_needed
#endif
