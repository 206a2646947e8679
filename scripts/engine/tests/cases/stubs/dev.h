#ifndef DEV_H
#define DEV_H
#define NCH 3
struct Sample { int raw; double scaled; };
union Word { unsigned int all; unsigned char bytes[4]; };
class Device {
public:
  Sample last;
  Word status;
  int history[NCH];
  int poll(int channel);
};
extern Device device;
int sensor_read(int channel, int *value) throw(int);
void log_event(int, const char *text);
int adjust(int &level);
#endif
