struct T;
union T *u;
