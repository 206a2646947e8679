// Helpers of the coverage report generator's library tests: a scratch
// folder, files written from texts, and a model loaded from description text.
#pragma once

#include "reports/coverage/fdc_reader.h"
#include "reports/coverage/lines.h"
#include "reports/coverage/model.h"

#include <QString>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

// A fresh folder under the temporary directory, removed with the object.
class ScratchDir {
 public:
  ScratchDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "covreport-XXXXXX").string();
    path_ = mkdtemp(pattern.data());
  }
  ~ScratchDir() { std::filesystem::remove_all(path_); }
  std::string file(const std::string& name) const { return path_ + "/" + name; }
  std::string write(const std::string& name, const std::string& text) const {
    std::ofstream(file(name), std::ios::binary) << text;
    return file(name);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// Reads one line from a text into the current line (the stream is kept open until the next call).
inline const char* line_from(const std::string& text) {
  static FILE* stream = nullptr;
  if (stream) std::fclose(stream);
  stream = fmemopen(const_cast<char*>(text.data()), text.size(), "r");
  return read_text_line(stream);
}

// Loads description text into an empty model; the traces found go to `rejected`.
inline void load_description(const ScratchDir& dir, const std::string& text, std::vector<std::string>* rejected = nullptr) {
  static int n = 0;
  std::vector<std::string> ignored;
  fdc_load_file(dir.write("d" + std::to_string(++n) + ".fdc", text), 0, rejected ? rejected : &ignored);
}

// The words the token reader gives for a line, "<none>" marking the end.
inline std::vector<std::string> words_of(const std::string& line) {
  std::vector<std::string> out;
  line_from(line);
  for (int i = 0; i < 8; ++i) {
    const char* w = line_next_token();
    out.push_back(w ? w : "<none>");
    if (!w) break;
  }
  return out;
}
