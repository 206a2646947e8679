/* Traffic signals: enumerations, unions, typedefs of structures and of
   enumerations, arrays of enumerations, a callback through a pointer. */
typedef enum { LIGHT_RED, LIGHT_AMBER, LIGHT_GREEN } light_t;

typedef struct {
  light_t lights[3];
  unsigned short phase;
  double period;
} signal_t;

union reading {
  int raw;
  float volts;
};

enum mode { MODE_OFF, MODE_AUTO = 4, MODE_MANUAL };

typedef int (*observer_t)(light_t from, light_t to);

signal_t crossing;
union reading last_reading;
enum mode current_mode = MODE_AUTO;
light_t history[4];

light_t next_light(light_t now)
{
  switch (now) {
  case LIGHT_RED: return LIGHT_GREEN;
  case LIGHT_GREEN: return LIGHT_AMBER;
  default: return LIGHT_RED;
  }
}

int signal_step(signal_t *s, observer_t observer)
{
  light_t before = s->lights[0];
  s->lights[0] = next_light(before);
  s->phase++;
  history[s->phase % 4] = s->lights[0];
  return observer ? observer(before, s->lights[0]) : 0;
}

float read_volts(union reading r, enum mode m)
{
  last_reading = r;
  current_mode = m;
  return m == MODE_OFF ? 0.0f : r.volts;
}

unsigned char checksum(const unsigned char *bytes, unsigned long length)
{
  unsigned char sum = 0;
  while (length-- > 0)
    sum ^= *bytes++;
  return sum;
}
