// Helpers of the report generator's library tests: a sink that records the
// diagnostics, runs over files in a scratch folder.
#pragma once

#include "reports/unittest/run.h"

#include "foundation/textlib.h"

#include <QString>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace postpro::test {

struct Message {
  Severity severity;
  std::string code;
  std::string argument;
};

class RecordingSink : public MessageSink {
public:
  void report(Severity severity, const char* code, const QString& argument) override {
    messages.push_back({severity, code, argument.toStdString()});
  }
  // The codes in the order they were reported.
  std::vector<std::string> codes() const {
    std::vector<std::string> out;
    for (const Message& m : messages) out.push_back(m.code);
    return out;
  }
  bool has(const std::string& code) const {
    for (const Message& m : messages)
      if (m.code == code) return true;
    return false;
  }
  std::vector<Message> messages;
};

// A scratch folder removed at the end of the test.
class Scratch {
public:
  Scratch() {
    std::string pattern = (std::filesystem::temp_directory_path() / "postpro-test-XXXXXX").string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    path_ = mkdtemp(buffer.data());
  }
  ~Scratch() { std::filesystem::remove_all(path_); }
  std::string operator/(const std::string& name) const { return (path_ / name).string(); }
  const std::filesystem::path& path() const { return path_; }

private:
  std::filesystem::path path_;
};

inline void write_file(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

inline std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

inline std::vector<std::string> read_lines(const std::string& path) {
  std::vector<std::string> lines;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// A run whose diagnostics go to `sink`.
inline std::unique_ptr<Run> make_run(MessageSink& sink) {
  auto run = std::make_unique<Run>();
  run->sink = &sink;
  run->settings.report_language = 2;
  run->settings.message_language = 2;
  return run;
}

// The exit status a run ends with: the thrown status, else 5, 3 or 0 by the counts.
template <typename F>
int status_of(RecordingSink& sink, F&& body) {
  try {
    body();
  } catch (const RunEnded& e) {
    return e.status;
  }
  bool errors = false, warnings = false;
  for (const Message& m : sink.messages) {
    errors = errors || m.severity == Severity::Error;
    warnings = warnings || m.severity == Severity::Warning;
  }
  return errors ? 5 : warnings ? 3 : 0;
}

}  // namespace postpro::test
