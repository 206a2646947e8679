int x;
#endif
#else
