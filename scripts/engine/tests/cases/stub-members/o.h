class Clock {
public:
  long now(int zone);
};
extern Clock clock_;
struct Reading { int id; double value; };
void fill(Reading *r);
int lookup(const char *key);
int scale(int v);
double scale(double v);
extern long result;
long sample(int zone);
