// Reading existing description files and locking their directory.
#include "instrument/c/desc_io.h"

#include "instrument/c/paths.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

bool LineReader::next(std::size_t* start, std::string_view* line) {
  if (offset >= data.size()) return false;
  *start = offset;
  std::size_t nl = data.find('\n', offset);
  std::size_t end = nl == std::string::npos ? data.size() : nl;
  *line = std::string_view(data).substr(offset, end - offset);
  if (!line->empty() && line->back() == '\r') line->remove_suffix(1);
  offset = nl == std::string::npos ? data.size() : nl + 1;
  return true;
}

std::vector<std::string_view> words_of(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && line[i] == ' ') ++i;
    std::size_t j = i;
    while (j < line.size() && line[j] != ' ') ++j;
    if (j > i) words.push_back(line.substr(i, j - i));
    i = j;
  }
  return words;
}

std::vector<std::string> quoted_of(std::string_view line) {
  std::vector<std::string> texts;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] != '"') continue;
    std::string text;
    for (++i; i < line.size() && line[i] != '"'; ++i) {
      if (line[i] == '\\' && i + 1 < line.size()) {
        ++i;
        text += line[i] == 'n' ? '\n' : line[i];
      } else {
        text += line[i];
      }
    }
    if (i >= line.size()) break;
    texts.push_back(text);
  }
  return texts;
}

bool read_file(const std::string& path, std::string* data, bool* exists) {
  FILE* in = std::fopen(path.c_str(), "rb");
  if (!in) {
    *exists = errno != ENOENT;
    return false;
  }
  *exists = true;
  file_read_rest(in, data);
  std::fclose(in);
  return true;
}

DirLock::DirLock(const std::string& file) {
  std::string dir(file, 0, file.size() - path_basename(file).size());
  if (dir.empty()) dir.push_back('.');
  fd_ = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd_ >= 0) while (flock(fd_, LOCK_EX) != 0 && errno == EINTR) {}
}

DirLock::~DirLock() {
  if (fd_ >= 0) ::close(fd_);
}
