#include <string>
#include <vector>
// The C++ library's headers are system headers: nothing of them is reported.
int count(const std::vector<std::string>& v)
{
  int n = 0;
  n + 1;
  for (const std::string& s : v) n += int(s.size());
  return n;
}
