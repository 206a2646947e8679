struct V { int v; bool operator<(const V& o) const; };
bool operator&&(V a, V b);
bool V::operator<(const V& o) const { return v < o.v; }
bool operator&&(V a, V b) { return a < b; }
namespace ns { int deep; }
template <class X> X twice_of(X x) { return x + x; }
int caller() { return twice_of(ns::deep) + (V{1} && V{2}); }
