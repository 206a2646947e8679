/* Templates: class templates with their uses, defaults, function
   templates, members defined outside, explicit instances, specialisations. */
template <class T> class List {
public:
  List();
  void push(const T& item);
  T* first;
  int count;
};

template <class T, int N> struct Array {
  T items[N];
  int size() const;
};

template <class K, class V = int> struct Pair {
  K key;
  V value;
};

template <class T> T biggest(T a, T b);
template <class T> T smallest(T a, T b) { return a < b ? a : b; }

template <class T> void List<T>::push(const T& item) {}
template <class T, int N> int Array<T, N>::size() const { return N; }

List<int> numbers;
List<char*> names;
Array<double, 3> triple;
Pair<const char*> entry;
Pair<int, long> both;

template class List<long>;
template <> class List<bool> { public: int bits; };

struct Registry {
  List<int> ids;
  Pair<short, short> range;
};

int total(List<int>* l);
