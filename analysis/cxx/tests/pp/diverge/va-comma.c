/* ", ## __VA_ARGS__" keeps its comma when the variadic part is empty
   (gcc's extension drops it). */
#define log(fmt, ...) printf(fmt, ## __VA_ARGS__)
log("x") log("%d", 1)
