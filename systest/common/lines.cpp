// CR LF framing of the system-test connections.
#include "systest/common/lines.h"

namespace dvs {

void LineReader::feed(const char* data, std::size_t size) {
  if (m_start > 0 && m_start >= m_buffer.size() / 2) {
    m_buffer.erase(0, m_start);
    m_start = 0;
  }
  m_buffer.append(data, size);
  // A line end may be split over two chunks: only text after the last
  // complete line counts against the bound.
  const std::size_t last = m_buffer.rfind("\r\n");
  const std::size_t tail = last == std::string::npos || last < m_start ? m_buffer.size() - m_start
                                                                        : m_buffer.size() - last - 2;
  if (tail > kMaxLine + 1) m_overflow = true;
}

bool LineReader::next(std::string& line) {
  const std::size_t end = m_buffer.find("\r\n", m_start);
  if (end == std::string::npos) return false;
  if (end - m_start > kMaxLine) {
    m_overflow = true;
    return false;
  }
  line.assign(m_buffer, m_start, end - m_start);
  m_start = end + 2;
  if (m_start == m_buffer.size()) {
    m_buffer.clear();
    m_start = 0;
  }
  return true;
}

void LineReader::clear() {
  m_buffer.clear();
  m_start = 0;
  m_overflow = false;
}

}  // namespace dvs
