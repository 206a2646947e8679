// Records the words it was started with, one per line between brackets, and
// the name of the program that started it, in the file named by
// DVS_RECORD: the tests check what the agent's EXEC passes on.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

int main(int argc, char** argv) {
  const char* path = std::getenv("DVS_RECORD");
  if (!path) return 2;
  std::ofstream out(path);
  std::ifstream comm("/proc/" + std::to_string(getppid()) + "/comm");
  std::string parent;
  std::getline(comm, parent);
  out << "parent " << parent << "\n";
  for (int i = 1; i < argc; ++i) out << "[" << argv[i] << "]\n";
  const char* code = std::getenv("DVS_RECORD_EXIT");
  return code ? std::atoi(code) : 0;
}
