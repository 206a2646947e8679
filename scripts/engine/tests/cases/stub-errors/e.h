int get(int channel);
int put(int *level);
void tick(void);
