// Test fixture of the preprocessor: a macro table, a run set up with the
// host directories left out, and a callback that records each diagnostic.
#pragma once

#include "analysis/cxx/cxxpp.h"

#include <gtest/gtest.h>

#include <QString>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

struct RecordedDiag {
  unsigned severity;
  std::string code;
  std::string argument;
  std::string file;
  int line;
};

inline std::vector<RecordedDiag>& recorded_diags()
{
  static std::vector<RecordedDiag> diags;
  return diags;
}

inline void record_diag(unsigned severity, const char* code, const QString* argument,
                        const char* file, int line)
{
  recorded_diags().push_back(
    {severity, code, argument ? argument->toStdString() : std::string(), file ? file : "", line});
}

class PpTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    setenv("DVW_NO_USR_INCLUDE", "1", 1);
    unsetenv("DVUTGT");
    unsetenv("DVLTGT");
    unsetenv("DVSTGT");
    recorded_diags().clear();
    cxx_set_message_callback(record_diag);
    cxxpp_set_preprocess_only(0);
  }

  void TearDown() override
  {
    if (m_started)
      cxxpp_finish(m_table, 1);
    cxxpp_macro_table_clear(m_table);
    cxxpp_set_preprocess_only(0);
  }

  // Sets up a run (ANSI unless traditional); called by pp() when needed.
  void start(bool traditional = false, std::vector<const char*> defs = {},
             std::vector<const char*> dirs = {}, const char* setup = nullptr)
  {
    defs.push_back(nullptr);
    dirs.push_back(nullptr);
    cxxpp_run_file(1, traditional, 6, defs.data(), dirs.data(), setup, m_table, 1);
    m_started = true;
  }

  // Preprocessed text of `text` (pseudo-file "t.c"), line markers included.
  std::string pp(const std::string& text, const char* name = "t.c")
  {
    if (!m_started)
      start();
    std::string out;
    cxxpp_preprocess_string(text.c_str(), 1, name, 1, out, m_table, record_diag);
    return out;
  }

  // The same without line markers and without blank runs at the line ends.
  std::string text(const std::string& source)
  {
    std::string out, line;
    const std::string all = pp(source);
    for (size_t i = 0; i <= all.size(); ++i) {
      if (i < all.size() && all[i] != '\n') {
        line += all[i];
        continue;
      }
      if (line.rfind("#line ", 0) != 0) {
        while (!line.empty() && line.back() == ' ')
          line.pop_back();
        if (!line.empty()) {
          if (!out.empty())
            out += '\n';
          out += line;
        }
      }
      line.clear();
    }
    return out;
  }

  // The codes reported so far, joined by blanks.
  static std::string codes()
  {
    std::string s;
    for (const auto& d : recorded_diags())
      s += (s.empty() ? "" : " ") + d.code;
    return s;
  }

  PpMacro* m_table[CXXPP_MACRO_BUCKETS] = {};
  bool m_started = false;
};

// A scratch folder that the test works in (the working directory while it lives).
class ScratchDir {
public:
  ScratchDir()
  {
    char pattern[] = "/tmp/cxxpp-test-XXXXXX";
    m_path = mkdtemp(pattern);
    m_previous = std::filesystem::current_path();
    std::filesystem::current_path(m_path);
  }
  ~ScratchDir()
  {
    std::filesystem::current_path(m_previous);
    std::filesystem::remove_all(m_path);
  }
  // Writes `contents` to `name` (relative to the folder), making folders.
  void write(const std::string& name, const std::string& contents) const
  {
    const std::filesystem::path p = std::filesystem::path(m_path) / name;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << contents;
  }
  const std::string& path() const { return m_path; }

private:
  std::string m_path;
  std::filesystem::path m_previous;
};
