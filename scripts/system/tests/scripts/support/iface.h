/* Interface of the system under test used by the script cases. */
struct Msg { int id; char text[8]; };
struct Pair { int first; int second; };
union Value { int i; double d; };
typedef struct Msg MsgT;
typedef Msg* MsgPtr;
class Base { public: virtual ~Base(); int kind; };
class Derived : public Base { public: int extra; };
class Plain { public: int x; };
int compute(int a, int b);
double average(double* values, int count);
void reset_all(void);
int logf(const char* format, ...);
int read_value(int* out);
char* name_of(int id);
extern int counter;
extern int table[3];
extern const int limit;
extern struct Pair pair;
extern union Value value;
static int shared_state;
extern Msg inbox;
#define TWICE(x) ((x) * 2)
typedef Base* BasePtr;
typedef Plain* PlainPtr;
