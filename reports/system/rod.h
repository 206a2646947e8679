// The report data file (.rod): one line a reported item, each field quoted,
// written beside its name and put in place when closed.
#pragma once

#include <cstdio>
#include <string>

namespace dvspost {

class RodWriter {
 public:
  RodWriter() = default;
  RodWriter(const RodWriter&) = delete;
  RodWriter& operator=(const RodWriter&) = delete;
  ~RodWriter();

  // Creates the file (FICERROPN when it cannot be).
  void open(const std::string& name);
  bool is_open() const { return out_ != nullptr; }
  // Writes out the pending line and begins one with `tag`.
  void start(const std::string& tag);
  // Appends one quoted field.
  void field(const std::string& text);
  void field(long long number) { field(std::to_string(number)); }
  // Writes out the pending line and puts the file in place.
  void close();
  // Drops the file being written; an earlier file of that name stays.
  void discard();

 private:
  void flush_line();
  std::FILE* out_ = nullptr;
  std::string name_, temp_, line_;
};

}  // namespace dvspost
