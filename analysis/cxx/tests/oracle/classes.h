/* Classes: access, bases, members of every form, constructors,
   destructors, operators, static members, nested types, friends. */
struct Point {
  int x, y;
  Point();
  Point(int x0, int y0 = 0);
  bool operator==(const Point& other) const;
  Point& operator+=(const Point& other);
  static int count;
  static const int limit = 10;
};

class Shape {
public:
  Shape();
  virtual ~Shape();
  virtual double area() const = 0;
  int id() const { return m_id; }
  void move(const Point& by);
  enum Kind { Circle, Square = 4, Triangle };
  Kind kind() const;
  typedef unsigned int Size;
  Size size;
protected:
  int m_id;
private:
  Shape(const Shape&);
  Shape& operator=(const Shape&);
  friend class Canvas;
};

class Circle : public Shape {
public:
  explicit Circle(double r);
  double area() const;
  double radius() const;
private:
  double m_radius;
};

struct Square : Shape {
  double side;
  double area() const;
};

class Canvas {
public:
  struct Layer {
    int depth;
    Shape* shapes[16];
    Layer* next;
  };
  Layer* top;
  int (*callback)(Canvas*, int);
  void draw(Shape& s, int times = 1);
  void draw(const Point& p);
  operator bool() const;
  Shape* operator[](int i);
  unsigned flags : 3;
  unsigned mode : 2;
};

struct Base1 { int b1; virtual void f(); };
struct Base2 { int b2; };
struct Derived : public Base1, protected Base2 {
  int d;
  void f();
};

struct Node {
  Node* left;
  Node* right;
  const char* label;
  long values[4][2];
};

union Value {
  int i;
  double d;
  char bytes[8];
};

struct Holder {
  union { int a; float b; } u;
  struct Inner { short s; } inner;
  Value value;
};

void Shape::move(const Point& by) {}
double Circle::radius() const { return m_radius; }
int Point::count = 0;
