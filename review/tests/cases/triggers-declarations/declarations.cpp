/* rules: CRC_60_30 CRC_60_31 CRC_60_40 CRC_90_20 CRC_90_100 CRC_160_10 CRC_160_30 CRC_160_40 CRC_160_50 CRC_170_50 CRC_180_40 CRC_80_10 CRC_80_30 CRC_80_60 */
typedef unsigned int UINT;
typedef bool FLAG;
struct Point { UINT x; UINT y; };
class Shape
{
public:
  Shape();
  ~Shape();
  UINT area(void) const { return w * h; }
  bool flag;
  wchar_t letter;
private:
  UINT w, h;
};
Shape::Shape() : flag(false), letter(L'a'), w(0U), h(0U) { }
Shape::~Shape() { }
struct Bits { bool b : 1; UINT u : 3; };
union Variant { UINT i; FLAG f; };
Point line[2] = {1U, 2U, 3U, 4U};
Point pair[2] = {{1U, 2U}, {3U, 4U}};
UINT object;
static UINT hidden = 0U;
void none();
void unnamed(UINT);
void unnamed(UINT) { }
UINT both(UINT first);
UINT both(UINT second) { return second; }
UINT ***three;
UINT value = 0U;
UINT **&ref = *(UINT ***)0;
void local(void)
{
  UINT declared(void);
  static UINT counter;
  (void)counter;
}
