// The trace receiver's engine: sockets, framing, classification, result files.
#include "klvpreception.h"

#include <QTcpSocket>

#include <cstring>

namespace {

const char* const kCountLines[KK_COUNT] = {
    "%1 blocks have been written into the RIO file\n", "%1 blocks have been written into the TMF file\n",
    "%1 blocks have been written into the TZF file\n", "%1 blocks have been written into the TIO file\n",
    "%1 blocks have been written into the TDF file\n", nullptr,
    "%1 blocks have been rejected\n"};
const char* const kFileTags[KK_COUNT] = {"RIO", "TMF", "TZF", "TIO", "TDF", nullptr, "REJ"};

// The 58 opcodes of the kind table, kind by kind (kinds 1 to 4).
const char* const kOpcodes[5] = {
    "",
    "PU PT PS PY PE PB PF PO PX",
    "QU QT QD QS QF",
    "NT DT CO FT DC TP TA TB TE EI",
    "SF CS CI LK ST NO NI DI ME MR MC SY SA AC LS LE TM TS TU OT US IN MS TX SO SI HS TI ID DB ED BA EA GL"};

struct KindTable {
  unsigned char kind[256][256] = {};
  KindTable() {
    for (int k = 1; k < 5; ++k)
      for (const char* p = kOpcodes[k]; *p; p += p[2] ? 3 : 2)
        kind[static_cast<unsigned char>(p[0])][static_cast<unsigned char>(p[1])] = static_cast<unsigned char>(k);
  }
};

const KindTable& kindTable() {
  static const KindTable table;
  return table;
}

bool isDigit(const QByteArray& s, int i) { return i < s.size() && s[i] >= '0' && s[i] <= '9'; }
bool in(char c, char lo, char hi) { return c >= lo && c <= hi; }

}  // namespace

int klvp_opcode_kind(const QByteArray& line) {
  if (line.size() < 2) return KK_TESTING;
  return kindTable().kind[static_cast<unsigned char>(line[0])][static_cast<unsigned char>(line[1])];
}

bool klvp_is_testing_line(const QByteArray& s) {
  if (s.isEmpty()) return false;
  const char c0 = s[0];
  const char c1 = s.size() > 1 ? s[1] : '\0';
  // An upper-case letter other than F, I, P, Q, S, U, then digits.
  if (in(c0, 'A', 'Z') && !std::strchr("FIPQSU", c0) && isDigit(s, 1)) return true;
  // A lower-case letter other than e, then digits.
  if (in(c0, 'a', 'z') && c0 != 'e' && isDigit(s, 1)) return true;
  if (c0 == 'f' && (c1 == 'b' || c1 == 't') && isDigit(s, 2)) return true;
  if (c0 == 'i' && in(c1, 'c', 'e') && isDigit(s, 2)) return true;
  if (c0 == 's' && c1 == 'd' && isDigit(s, 2)) return true;
  if (c0 == 't' && (c1 == 'f' || c1 == 'n') && isDigit(s, 2)) return true;
  return s.startsWith("DRAVO Gravenel ");
}

QByteArray klvp_time_text(std::time_t when) {
  std::tm t;
  localtime_r(&when, &t);
  char text[32];
  std::strftime(text, sizeof text, "%a %b %d %H:%M:%S %Y", &t);
  // ctime pads the day of the month with a blank, not a zero.
  if (text[8] == '0') text[8] = ' ';
  return QByteArray(text);
}

QByteArray klvp_stamp_line(const QByteArray& line, int kind, const QByteArray& time) {
  const QByteArray quoted = '"' + time + '"';
  if (kind == KK_MEMORY && line.startsWith("PT")) {
    if (line == "PT\n") return "PT \"\" " + quoted + '\n';
    QByteArray out = line;
    if (out.endsWith('\n')) out.chop(1);
    return out + ' ' + quoted + '\n';
  }
  if ((kind == KK_PERFORMANCE && line.startsWith("QD")) || (kind == KK_COVERAGE && line.startsWith("DT")))
    return line.left(2) + ' ' + quoted + '\n';
  return line;
}

// ---- the listening socket ----

KlvpDaemon::KlvpDaemon(int maxConnections, QObject* parent) : QTcpServer(parent), m_maxConnections(maxConnections) {}

bool KlvpDaemon::start(const QHostAddress& address, int port) {
  if (port < 0 || port > 65535) return false;
  return listen(address, static_cast<quint16>(port));
}

void KlvpDaemon::incomingConnection(qintptr descriptor) {
  auto* socket = new QTcpSocket(this);
  if (!socket->setSocketDescriptor(descriptor)) {
    delete socket;
    return;
  }
  // Past the cap a connection is refused at once: the peer sees its close.
  if (m_sockets.size() >= m_maxConnections) {
    socket->abort();
    socket->deleteLater();
    return;
  }
  const int id = m_nextId++;
  m_sockets.insert(socket, id);
  connect(socket, &QTcpSocket::readyRead, this, &KlvpDaemon::readClient);
  connect(socket, &QTcpSocket::disconnected, this, &KlvpDaemon::discardClient);
  // A socket error ends the connection like a close.
  connect(socket, &QTcpSocket::errorOccurred, this, &KlvpDaemon::discardClient);
  emit newConnect(id);
}

void KlvpDaemon::readClient() {
  auto* socket = qobject_cast<QTcpSocket*>(sender());
  if (!socket || !m_sockets.contains(socket)) return;
  const QByteArray bytes = socket->readAll();
  if (!bytes.isEmpty()) emit traceBlock(m_sockets.value(socket), bytes);
}

void KlvpDaemon::discardClient() {
  if (auto* socket = qobject_cast<QTcpSocket*>(sender())) close(socket);
}

void KlvpDaemon::close(QTcpSocket* socket) {
  auto it = m_sockets.find(socket);
  if (it == m_sockets.end()) return;
  // What arrived with the close is still the peer's.
  const QByteArray rest = socket->readAll();
  const int id = it.value();
  if (!rest.isEmpty()) emit traceBlock(id, rest);
  m_sockets.erase(it);
  socket->disconnect(this);
  socket->abort();
  socket->deleteLater();
  emit endConnect(id);
}

// ---- reception ----

KlvpReception::KlvpReception(const KlvpSettings& settings, QObject* parent)
    : QObject(parent), m_settings(settings), m_clock([] { return std::time(nullptr); }) {}

KlvpReception::~KlvpReception() { closeAll(); }

int KlvpReception::takeRunCount(int kind) {
  const int n = m_runs[kind];
  m_runs[kind] = 0;
  return n;
}

bool KlvpReception::takeActivity() {
  const bool active = m_active;
  m_active = false;
  return active;
}

bool KlvpReception::tick() {
  if (m_countdown > 0) {
    --m_countdown;
    return false;
  }
  return m_countdown == 0;
}

void KlvpReception::newConnect(int connection) {
  m_connections.insert(connection, Connection());
  m_firstRejected = m_firstTesting = m_firstTrace = true;
  // Someone is connected again: the one-shot end waits for the last close.
  m_countdown = -1;
  emit connected();
}

void KlvpReception::endConnect(int connection) {
  auto it = m_connections.find(connection);
  if (it == m_connections.end()) return;
  // A line the peer left unfinished is its own: it is rejected, not spliced.
  if (!it->line.isEmpty() && it->inRecord) rejectLine(*it, it->line + '\n');
  m_connections.erase(it);
  closeAll();
  if (m_settings.status) writeStatus();
  const bool anyLeft = !m_connections.isEmpty();
  if (m_settings.oneShot && !anyLeft) m_countdown = 6;
  emit disconnected(anyLeft);
}

void KlvpReception::traceBlock(int connection, const QByteArray& bytes) {
  auto it = m_connections.find(connection);
  if (it == m_connections.end()) return;
  Connection& c = *it;
  const char delimiter = static_cast<char>(m_settings.delimiter);
  const char* p = bytes.constData();
  const char* const end = p + bytes.size();
  while (p < end) {
    if (!c.inRecord) {
      const void* d = std::memchr(p, delimiter, static_cast<size_t>(end - p));
      if (!d) break;
      p = static_cast<const char*>(d) + 1;
      c.inRecord = true;
      continue;
    }
    // The delimiter test comes before the newline test.
    const char* stop = p;
    while (stop < end && *stop != delimiter && *stop != '\n') ++stop;
    if (!c.overlong) {
      const qsizetype room = m_settings.maxLineLength - c.line.size();
      if (stop - p > room) {
        c.line.append(p, room);
        rejectLine(c, c.line + '\n');
        c.line.clear();
        c.overlong = true;
      } else {
        c.line.append(p, stop - p);
      }
    }
    p = stop;
    if (p == end) break;
    if (*p == delimiter) {
      c.inRecord = false;
      c.lastKind = -1;
    } else if (c.overlong) {
      c.overlong = false;
    } else {
      c.line.append('\n');
      splitLine(c);
    }
    ++p;
  }
  // What one read brought is on disk before the next read: the files can be
  // watched as they grow, without a write for every line.
  flushAll();
}

void KlvpReception::splitLine(Connection& c) {
  int kind = klvp_opcode_kind(c.line);
  if (kind == KK_TESTING) {
    if (klvp_is_testing_line(c.line)) {
      if (m_firstTesting) {
        deleteFile(KK_TESTING);
        m_firstTesting = false;
      }
      writeRecord(c.line, KK_TESTING);
    } else {
      rejectLine(c, c.line);
      kind = KK_REJECTED;
    }
  } else if (kind == KK_TRACE) {
    if (m_firstTrace) {
      deleteFile(KK_TRACE);
      m_firstTrace = false;
    }
    writeRecord(c.line, KK_TRACE);
  } else {
    writeRecord(klvp_stamp_line(c.line, kind, klvp_time_text(m_clock())), kind);
  }
  c.line.clear();
  m_active = true;
  if (kind < KK_NONE && kind != c.lastKind) {
    c.lastKind = kind;
    ++m_runs[kind];
    emit kindActive(kind);
  }
}

void KlvpReception::rejectLine(Connection&, const QByteArray& text) {
  if (m_firstRejected) {
    deleteFile(KK_REJECTED);
    m_firstRejected = false;
    emit rejected();
  }
  writeRecord(text, KK_REJECTED);
}

void KlvpReception::writeRecord(const QByteArray& text, int kind) {
  std::unique_ptr<QFile>& file = m_files[kind];
  if (!file) {
    file = std::make_unique<QFile>(m_settings.paths[kind]);
    if (!file->open(QIODevice::WriteOnly | QIODevice::Append)) {
      ++m_dropped[kind];
      if (!m_warned[kind]) {
        m_warned[kind] = true;
        emit writeFailed(m_settings.paths[kind], file->errorString());
      }
      file.reset();
      return;
    }
  }
  if (file->write(text) != text.size()) {
    ++m_dropped[kind];
    flushFile(kind);
    closeFile(kind);
    return;
  }
  ++m_unflushed[kind];
}

void KlvpReception::flushFile(int kind) {
  QFile* file = m_files[kind].get();
  if (!file || m_unflushed[kind] == 0) return;
  const int n = m_unflushed[kind];
  m_unflushed[kind] = 0;
  if (file->flush()) {
    m_counts[kind] += n;
    return;
  }
  m_dropped[kind] += n;
  if (!m_warned[kind]) {
    m_warned[kind] = true;
    emit writeFailed(m_settings.paths[kind], file->errorString());
  }
  closeFile(kind);
}

void KlvpReception::flushAll() {
  for (int kind = 0; kind < KK_COUNT; ++kind) flushFile(kind);
}

void KlvpReception::deleteFile(int kind) {
  // An open handle would keep writing into the removed file.
  closeFile(kind);
  QFile::remove(m_settings.paths[kind]);
}

void KlvpReception::closeFile(int kind) {
  flushFile(kind);
  m_files[kind].reset();
}

void KlvpReception::closeAll() {
  for (int kind = 0; kind < KK_COUNT; ++kind) closeFile(kind);
}

void KlvpReception::closeFiles() { closeAll(); }

void KlvpReception::writeStatus() {
  QFile file(m_settings.statusPath);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) return;
  QByteArray text;
  if (m_counts[KK_REJECTED] != 0)
    text += QString::fromLatin1(kCountLines[KK_REJECTED]).arg(m_counts[KK_REJECTED]).toLatin1();
  for (int kind : {KK_TESTING, KK_COVERAGE, KK_TRACE, KK_MEMORY, KK_PERFORMANCE})
    text += QString::fromLatin1(kCountLines[kind]).arg(m_counts[kind]).toLatin1();
  // Records lost to a file that could not be written are told, never hidden.
  for (int kind : {KK_TESTING, KK_COVERAGE, KK_TRACE, KK_MEMORY, KK_PERFORMANCE, KK_REJECTED})
    if (m_dropped[kind] != 0)
      text += QStringLiteral("%1 blocks could not be written into the %2 file\n")
                  .arg(m_dropped[kind])
                  .arg(QLatin1String(kFileTags[kind]))
                  .toLatin1();
  file.write(text);
}
