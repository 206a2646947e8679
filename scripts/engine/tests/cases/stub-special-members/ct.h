class Motor {
public:
  Motor(int id);
  ~Motor();
  int speed(int target) const;
  int id_;
};
int drive(int target);
extern int result;
