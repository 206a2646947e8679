// CR LF framing of the system-test connections: bytes in, whole lines out.
#pragma once

#include <cstddef>
#include <string>

namespace dvs {

// Longest line either program accepts from a peer (without its CR LF).
inline constexpr std::size_t kMaxLine = 64 * 1024;

// Collects received chunks and hands out the lines ending in CR LF; a line
// may arrive in several chunks and a chunk may hold several lines.
class LineReader {
public:
  // Appends received bytes.
  void feed(const char* data, std::size_t size);
  // Takes the next complete line (without CR LF); false when none is whole yet.
  bool next(std::string& line);
  // True once the pending text passed kMaxLine without a line end: the peer is to be closed.
  bool overflowed() const { return m_overflow; }
  // Bytes received but not yet handed out.
  const std::string& pending() const { return m_buffer; }
  // Forgets everything (a new connection).
  void clear();

private:
  std::string m_buffer;
  std::size_t m_start = 0;
  bool m_overflow = false;
};

// The greeting word both ends of the command connection share.
inline constexpr const char* kGreetingWord = "USR";

}  // namespace dvs
