// A generated file written beside its final name and renamed once complete,
// so that a failed run leaves the previous file as it was.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

class DvsOutputFile {
public:
  // Opens a sibling of `path` for writing; failure is the fatal error FICERROPN with `path`.
  explicit DvsOutputFile(const std::string& path);
  // Removes the sibling when the file was not committed.
  ~DvsOutputFile();
  DvsOutputFile(const DvsOutputFile&) = delete;
  DvsOutputFile& operator=(const DvsOutputFile&) = delete;

  // Writes text; a failing write ends the run (status 7).
  void write(std::string_view text);
  // Writes text and a line end.
  void line(std::string_view text);
  // Closes the sibling and renames it to the final name; a failure ends the run.
  void commit();
  const std::string& path() const { return m_path; }

private:
  std::string m_path, m_temporary;
  std::FILE* m_file = nullptr;
};
