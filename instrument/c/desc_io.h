// What the writers of description files (coverage descriptions, static
// traces) share to merge with an existing file: reading it whole, walking
// its lines with their offsets, splitting a line into words, and the lock
// that keeps one merge at a time in a directory.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// One line of a file in memory at a time: its offset, its text without the line end.
struct LineReader {
  const std::string& data;
  std::size_t offset = 0;

  bool next(std::size_t* start, std::string_view* line);
};

// The blank-separated words of a line.
std::vector<std::string_view> words_of(std::string_view line);

// The quoted texts of a line, escapes undone.
std::vector<std::string> quoted_of(std::string_view line);

// Reads a whole file; false when it cannot be opened, with `exists` false when it is missing.
bool read_file(const std::string& path, std::string* data, bool* exists);

// Holds an exclusive lock on a directory while a merge reads and replaces a file in it.
class DirLock {
 public:
  explicit DirLock(const std::string& file);
  ~DirLock();
  DirLock(const DirLock&) = delete;
  DirLock& operator=(const DirLock&) = delete;

 private:
  int fd_ = -1;
};
