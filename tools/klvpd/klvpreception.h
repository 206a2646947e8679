// The trace receiver's engine: the listening socket, the framing of each
// connection's bytes into records and lines, the classification of lines
// into the per-feature result files, the status file and the one-shot end.
// It holds no widgets; the window observes it through its signals.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QHostAddress>
#include <QObject>
#include <QString>
#include <QTcpServer>

#include <array>
#include <ctime>
#include <functional>
#include <memory>

class QTcpSocket;

// Record kinds: the index of every per-kind table.
enum KlvpKind {
  KK_TESTING = 0,
  KK_MEMORY = 1,
  KK_PERFORMANCE = 2,
  KK_COVERAGE = 3,
  KK_TRACE = 4,
  KK_NONE = 5,
  KK_REJECTED = 6,
  KK_COUNT = 7
};

// What one run of the receiver is set up with (the command line).
struct KlvpSettings {
  int port = 7777;
  unsigned char delimiter = 94;
  QHostAddress address = QHostAddress(QHostAddress::LocalHost);
  std::array<QString, KK_COUNT> paths{"testing.rio", "scourellt.tmf", "tallornlt.tzf", "dravocov.tio",
                                      "tracer.tdf",  QString(),       "dvlout.rej"};
  bool status = false;
  QString statusPath = "klvpd.log";
  bool oneShot = false;
  // Connections served at once; a further one is closed as soon as it arrives.
  int maxConnections = 64;
  // Characters of a line kept before the line is rejected as too long.
  int maxLineLength = 256 * 1024;
};

// The kind of a line from its first two characters (KK_TESTING when the
// opcode is unknown: the test-result check decides).
int klvp_opcode_kind(const QByteArray& line);
// The test-result check: the line begins like a test-result record.
bool klvp_is_testing_line(const QByteArray& line);
// The local time as the C library's ctime writes it, without its newline.
QByteArray klvp_time_text(std::time_t when);
// The line as it is written: PT, QD and DT lines get their time stamp.
QByteArray klvp_stamp_line(const QByteArray& line, int kind, const QByteArray& time);

// The listening socket: one child socket a connection, each with an id.
class KlvpDaemon : public QTcpServer {
  Q_OBJECT
public:
  explicit KlvpDaemon(int maxConnections, QObject* parent = nullptr);
  // Listens; false (with errorString()) when the address or port cannot be bound.
  bool start(const QHostAddress& address, int port);
  int connectionCount() const { return m_sockets.size(); }

signals:
  void newConnect(int connection);
  void endConnect(int connection);
  void traceBlock(int connection, const QByteArray& bytes);

protected:
  void incomingConnection(qintptr descriptor) override;

private slots:
  void readClient();
  void discardClient();

private:
  void close(QTcpSocket* socket);

  int m_maxConnections;
  int m_nextId = 1;
  QHash<QTcpSocket*, int> m_sockets;
};

// The reception state and its work: framing, classification, result files.
class KlvpReception : public QObject {
  Q_OBJECT
public:
  explicit KlvpReception(const KlvpSettings& settings, QObject* parent = nullptr);
  ~KlvpReception() override;

  const KlvpSettings& settings() const { return m_settings; }
  // Replaces the clock of the time stamps (tests).
  void setClock(std::function<std::time_t()> clock) { m_clock = std::move(clock); }

  // Records written per kind since the start (KK_REJECTED: lines rejected).
  int recordCount(int kind) const { return m_counts[kind]; }
  // Records of a kind lost because its file could not be written.
  int droppedCount(int kind) const { return m_dropped[kind]; }
  // Takes the run counter of a kind (lines runs since the last call) and clears it.
  int takeRunCount(int kind);
  // A line was split since the last call; clears the flag.
  bool takeActivity();
  int connectionCount() const { return m_connections.size(); }
  // The one-shot countdown: -1 while not counting.
  int exitCountdown() const { return m_countdown; }
  // One tick of the timer: the one-shot countdown; true when the receiver must end.
  bool tick();

public slots:
  void newConnect(int connection);
  void endConnect(int connection);
  void traceBlock(int connection, const QByteArray& bytes);
  // Ends every file in use (window closed).
  void closeFiles();

signals:
  void connected();
  void disconnected(bool anyLeft);
  // A kind became the last classified kind of a connection (its row lights).
  void kindActive(int kind);
  // The first rejected line since a connection started.
  void rejected();
  // A result file could not be opened or written: its records are dropped.
  void writeFailed(const QString& path, const QString& reason);

private:
  struct Connection {
    bool inRecord = false;
    bool overlong = false;
    int lastKind = -1;
    QByteArray line;
  };

  void splitLine(Connection& c);
  void rejectLine(Connection& c, const QByteArray& text);
  void writeRecord(const QByteArray& text, int kind);
  void deleteFile(int kind);
  // Flushes the records written since the last flush: counted, or dropped when the write fails.
  void flushFile(int kind);
  void flushAll();
  void closeFile(int kind);
  void closeAll();
  void writeStatus();

  KlvpSettings m_settings;
  std::function<std::time_t()> m_clock;
  QHash<int, Connection> m_connections;
  // The result files in use, one per kind, opened at their first record.
  std::array<std::unique_ptr<QFile>, KK_COUNT> m_files;
  std::array<int, KK_COUNT> m_counts{};
  std::array<int, KK_COUNT> m_dropped{};
  std::array<int, KK_COUNT> m_runs{};
  std::array<int, KK_COUNT> m_unflushed{};
  std::array<bool, KK_COUNT> m_warned{};
  bool m_firstTesting = false;
  bool m_firstTrace = false;
  bool m_firstRejected = false;
  bool m_active = false;
  int m_countdown = -1;
};
