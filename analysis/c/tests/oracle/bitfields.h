/* Bit-fields, named and unnamed, among other members. */
struct flags {
  unsigned int ready : 1;
  unsigned int : 3;
  unsigned int mode : 2, level : 4;
  int signed_field : 5;
  char tail;
};
union word {
  struct { unsigned low : 8, high : 8; } bytes;
  unsigned short all;
};
struct regs { volatile unsigned int ctrl : 1, : 0, stat : 7; };
