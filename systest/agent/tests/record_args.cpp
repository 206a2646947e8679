// Records the words it was started with, one per line between brackets, and
// the name of the program that started it and the descriptors it got
// beyond the standard three, in the file named by
// DVS_RECORD: the tests check what the agent's EXEC passes on.
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <string>
#include <unistd.h>

int main(int argc, char** argv) {
  const char* path = std::getenv("DVS_RECORD");
  if (!path) return 2;
  // Descriptors beyond the standard three that the program was given.
  std::string fds;
  if (DIR* d = opendir("/proc/self/fd")) {
    while (dirent* e = readdir(d)) {
      const int fd = std::atoi(e->d_name);
      if (e->d_name[0] != '.' && fd > 2 && fd != dirfd(d)) fds += " " + std::string(e->d_name);
    }
    closedir(d);
  }
  std::ofstream out(path);
  std::ifstream comm("/proc/" + std::to_string(getppid()) + "/comm");
  std::string parent;
  std::getline(comm, parent);
  out << "parent " << parent << "\n";
  out << "fds" << fds << "\n";
  for (int i = 1; i < argc; ++i) out << "[" << argv[i] << "]\n";
  const char* code = std::getenv("DVS_RECORD_EXIT");
  return code ? std::atoi(code) : 0;
}
