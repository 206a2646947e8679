/* __STDC__ is 0 here: the analysers serve pre-standard target compilers
   too, so they never claim conformance (gcc says 1). */
__STDC__
#if __STDC__
bad
#endif
