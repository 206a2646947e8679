// Whole-line reading of trace files and the follower of growing files.
#include "tdflinereader.h"

#include "tdf.h"

#include <QFile>

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>

TDFLineReader::~TDFLineReader() {
  close();
  std::free(m_buffer);
}

bool TDFLineReader::open(const QString& fileName) {
  close();
  m_file = std::fopen(QFile::encodeName(fileName).constData(), "rb");
  if (!m_file) return false;
  struct stat st;
  m_size = fstat(fileno(m_file), &st) == 0 ? static_cast<qint64>(st.st_size) : 0;
  m_position = 0;
  return true;
}

void TDFLineReader::close() {
  if (m_file) std::fclose(m_file);
  m_file = nullptr;
}

bool TDFLineReader::readLine(QByteArray& line) {
  if (!m_file) return false;
  ssize_t n = getline(&m_buffer, &m_capacity, m_file);
  if (n <= 0) return false;
  m_position += n;
  if (n >= 2 && m_buffer[n - 1] == '\n' && m_buffer[n - 2] == '\r') {
    m_buffer[n - 2] = '\n';
    --n;
  }
  line = QByteArray(m_buffer, static_cast<qsizetype>(n));
  return true;
}

TDFFileFollower::TDFFileFollower(TDF* database, const QString& fileName)
    : m_database(database), m_fileName(fileName) {}

void TDFFileFollower::restart() {
  m_position = 0;
  m_partial.clear();
  m_lines = 0;
}

TDFFileFollower::Status TDFFileFollower::poll(const ObjectHandler& onObject) {
  QFile file(m_fileName);
  if (!file.open(QIODevice::ReadOnly)) return Missing;
  const qint64 size = file.size();
  if (size < m_position) return Shrunk;
  if (size == m_position) return NoChange;
  if (!file.seek(m_position)) return Missing;
  bool parsed = false;
  // A large growth is read a piece at a time.
  constexpr qint64 piece = 1 << 20;
  while (m_position < size) {
    QByteArray chunk = file.read(std::min(piece, size - m_position));
    if (chunk.isEmpty()) break;
    m_position += chunk.size();
    m_partial += chunk;
    qsizetype start = 0;
    for (;;) {
      const qsizetype end = m_partial.indexOf('\n', start);
      if (end < 0) break;
      qsizetype stop = end;
      if (stop > start && m_partial.at(stop - 1) == '\r') --stop;
      QByteArray line = m_partial.mid(start, stop - start);
      line += '\n';
      start = end + 1;
      bool created = false;
      int status = 0;
      TDFObject* object = m_database->parseLine(line.constData(), &created, &status);
      ++m_lines;
      parsed = true;
      if (object && onObject) onObject(object, created, status);
    }
    m_partial.remove(0, start);
  }
  return parsed ? Read : NoChange;
}
