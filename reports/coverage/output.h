// Output files written under a temporary name beside their final name and
// renamed when complete, so that a failed run leaves an older output intact.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

// Gives a stream just opened a buffer of 1 MiB, so that files of many
// megabytes are read or written in few system calls; the buffer returned
// must be kept until the stream is closed.
std::unique_ptr<char[]> stream_large_buffer(FILE* stream);

class OutputFile {
 public:
  OutputFile() = default;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  ~OutputFile();
  // Creates the temporary file; false when it cannot be created.
  bool open(const std::string& path);
  FILE* stream() const { return stream_; }
  bool is_open() const { return stream_ != nullptr; }
  // Closes and renames the file; false (the temporary removed) when a write failed.
  bool commit();
  // Closes and removes the temporary file.
  void discard();

 private:
  std::string path_;
  std::string temp_;
  std::unique_ptr<char[]> buffer_;  // the stream's, kept until it is closed
  FILE* stream_ = nullptr;
};
