/* Namespaces: nesting, reopening, aliases, using, unnamed namespaces. */
namespace geo {
  typedef double real;
  struct Vec { real x, y, z; };
  real dot(const Vec& a, const Vec& b);
  extern int precision;
  namespace detail {
    int helper(int);
    enum Mode { Fast, Exact = 3 };
  }
}

namespace geo {
  Vec cross(const Vec& a, const Vec& b);
  const Vec* origin();
}

namespace g = geo;

namespace {
  int hidden(int);
}

namespace io {
  class Stream {
  public:
    Stream& put(char c);
    int state;
  };
  using geo::Vec;
  Stream& operator<<(Stream& s, const geo::Vec& v);
}

using namespace geo;

int uses(const Vec& v, geo::detail::Mode m);
geo::real length(const geo::Vec& v);
