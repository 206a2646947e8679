// The receiver's engine in process: the classification table, the time
// stamps, the command line, and the framing of connections fed by hand.
#include "klvpcommand.h"
#include "klvpreception.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QByteArray readFile(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// A reception writing into a temporary folder, with a fixed clock.
struct Fixture {
  QTemporaryDir dir;
  KlvpSettings settings;
  std::unique_ptr<KlvpReception> r;
  explicit Fixture(KlvpSettings s = KlvpSettings()) : settings(std::move(s)) {
    for (int k = 0; k < KK_COUNT; ++k)
      if (!settings.paths[k].isEmpty()) settings.paths[k] = dir.filePath(settings.paths[k]);
    settings.statusPath = dir.filePath("klvpd.log");
    r = std::make_unique<KlvpReception>(settings);
    r->setClock([] { return std::time_t(86400 * 365); });
  }
  QByteArray file(int kind) { return readFile(settings.paths[kind]); }
};

const char* const kStamp = "\"Fri Jan  1 00:00:00 1971\"";

}  // namespace

// Each line of one record lands in the file of its kind, as it is written.
TEST(KlvpClassification, EachLineGoesToTheFileOfItsKind) {
  qputenv("TZ", "UTC");
  struct Case {
    const char* line;
    int kind;
    QByteArray written;
  } cases[] = {
      {"A12\n", KK_TESTING, "A12\n"},
      {"Z1 x\n", KK_TESTING, "Z1 x\n"},
      {"ZZ1\n", KK_REJECTED, "ZZ1\n"},
      {"fb1\n", KK_TESTING, "fb1\n"},
      {"ic1\n", KK_TESTING, "ic1\n"},
      {"sd1\n", KK_TESTING, "sd1\n"},
      {"tn1\n", KK_TESTING, "tn1\n"},
      {"D1\n", KK_TESTING, "D1\n"},
      {"F1\n", KK_REJECTED, "F1\n"},
      {"e1\n", KK_REJECTED, "e1\n"},
      {"DRAVO Gravenel 1\n", KK_TESTING, "DRAVO Gravenel 1\n"},
      {"PT\n", KK_MEMORY, QByteArray("PT \"\" ") + kStamp + "\n"},
      {"PT 12 ab\n", KK_MEMORY, QByteArray("PT 12 ab ") + kStamp + "\n"},
      {"PU 1\n", KK_MEMORY, "PU 1\n"},
      {"QD 3 4\n", KK_PERFORMANCE, QByteArray("QD ") + kStamp + "\n"},
      {"DT 7\n", KK_COVERAGE, QByteArray("DT ") + kStamp + "\n"},
      {"NT\n", KK_COVERAGE, "NT\n"},
      {"CI 3\n", KK_TRACE, "CI 3\n"},
      {"\n", KK_REJECTED, "\n"},
      {"x\n", KK_REJECTED, "x\n"},
      {"\xe9\x31\n", KK_REJECTED, "\xe9\x31\n"},
  };
  for (const Case& c : cases) {
    Fixture f;
    f.r->newConnect(1);
    f.r->traceBlock(1, QByteArray("^") + c.line + "^");
    for (int k = 0; k < KK_COUNT; ++k) {
      if (k == KK_NONE) continue;
      EXPECT_EQ(f.file(k), k == c.kind ? c.written : QByteArray("<missing>")) << "line " << c.line << " kind " << k;
    }
    EXPECT_EQ(f.r->recordCount(c.kind), 1) << c.line;
  }
}

TEST(KlvpClassification, TimeTextIsTheCtimeText) {
  qputenv("TZ", "UTC");
  EXPECT_EQ(klvp_time_text(0), QByteArray("Thu Jan  1 00:00:00 1970"));
  EXPECT_EQ(klvp_time_text(1700000000), QByteArray("Tue Nov 14 22:13:20 2023"));
}

TEST(KlvpFraming, BytesOutsideRecordsAreDroppedAndRecordsMayCutLines) {
  Fixture f;
  f.r->newConnect(1);
  f.r->traceBlock(1, "noise A1\n^A12\nA1");
  f.r->traceBlock(1, "3\n^between\n^");
  f.r->traceBlock(1, "CI 1\nzz\nCI 2\n^");
  EXPECT_EQ(f.file(KK_TESTING), "A12\nA13\n");
  EXPECT_EQ(f.file(KK_REJECTED), "zz\n");
  EXPECT_EQ(f.file(KK_TRACE), "CI 1\nCI 2\n");
}

TEST(KlvpFraming, ConnectionsKeepTheirOwnLines) {
  Fixture f;
  f.r->newConnect(1);
  f.r->newConnect(2);
  f.r->traceBlock(1, "^A1");
  f.r->traceBlock(2, "^B2");
  f.r->traceBlock(1, "1\n");
  f.r->traceBlock(2, "2\n^");
  EXPECT_EQ(f.file(KK_TESTING), "A11\nB22\n");
  // The first peer closes in the middle of a line: it is rejected, not spliced.
  f.r->traceBlock(1, "C3");
  f.r->endConnect(1);
  f.r->traceBlock(2, "^4\n^");
  EXPECT_EQ(f.file(KK_REJECTED), "C3\n4\n");
  EXPECT_EQ(f.r->recordCount(KK_REJECTED), 2);
}

TEST(KlvpFraming, AnOverlongLineIsRejectedOnceAndTheNextLineIsWhole) {
  KlvpSettings s;
  s.maxLineLength = 8;
  Fixture f(s);
  f.r->newConnect(1);
  f.r->traceBlock(1, "^A1234");
  f.r->traceBlock(1, "5678901234");
  f.r->traceBlock(1, QByteArray(100000, 'x'));
  f.r->traceBlock(1, "\nA2\n^");
  EXPECT_EQ(f.file(KK_REJECTED), "A1234567\n");
  EXPECT_EQ(f.file(KK_TESTING), "A2\n");
  EXPECT_EQ(f.r->recordCount(KK_REJECTED), 1);
}

TEST(KlvpFraming, NewlineAsDelimiterNeverCompletesALine) {
  KlvpSettings s;
  s.delimiter = 10;
  Fixture f(s);
  f.r->newConnect(1);
  f.r->traceBlock(1, "\nA1\nA2\n\n");
  f.r->endConnect(1);
  for (int k : {KK_TESTING, KK_REJECTED}) EXPECT_EQ(f.file(k), "<missing>");
}

TEST(KlvpFraming, FirstLinesOfAConnectionReplaceTestTraceAndRejectFiles) {
  KlvpSettings s;
  s.status = true;
  Fixture f(s);
  for (int c = 1; c <= 2; ++c) {
    f.r->newConnect(c);
    f.r->traceBlock(c, "^A1\nCI 1\nNT\nzz\n^");
    f.r->endConnect(c);
  }
  EXPECT_EQ(f.file(KK_TESTING), "A1\n");
  EXPECT_EQ(f.file(KK_TRACE), "CI 1\n");
  EXPECT_EQ(f.file(KK_REJECTED), "zz\n");
  EXPECT_EQ(f.file(KK_COVERAGE), "NT\nNT\n");
  EXPECT_EQ(readFile(f.settings.statusPath),
            "1 blocks have been rejected\n"
            "1 blocks have been written into the RIO file\n"
            "1 blocks have been written into the TIO file\n"
            "1 blocks have been written into the TDF file\n"
            "0 blocks have been written into the TMF file\n"
            "0 blocks have been written into the TZF file\n"
            "2 blocks have been rejected\n"
            "2 blocks have been written into the RIO file\n"
            "2 blocks have been written into the TIO file\n"
            "2 blocks have been written into the TDF file\n"
            "0 blocks have been written into the TMF file\n"
            "0 blocks have been written into the TZF file\n");
}

TEST(KlvpFraming, ARecordThatCannotBeWrittenIsToldInTheStatus) {
  KlvpSettings s;
  s.status = true;
  s.paths[KK_TESTING] = "no/such/dir/out.rio";
  Fixture f(s);
  QString failed;
  QObject::connect(f.r.get(), &KlvpReception::writeFailed, [&](const QString& p, const QString&) { failed = p; });
  f.r->newConnect(1);
  f.r->traceBlock(1, "^A1\nA2\n^");
  f.r->endConnect(1);
  EXPECT_EQ(failed, f.settings.paths[KK_TESTING]);
  EXPECT_EQ(f.r->droppedCount(KK_TESTING), 2);
  EXPECT_TRUE(readFile(f.settings.statusPath).contains("0 blocks have been written into the RIO file\n"));
  EXPECT_TRUE(readFile(f.settings.statusPath).endsWith("2 blocks could not be written into the RIO file\n"));
}

TEST(KlvpOneShot, CountsDownOnlyWhenNoConnectionRemains) {
  KlvpSettings s;
  s.oneShot = true;
  Fixture f(s);
  f.r->newConnect(1);
  f.r->newConnect(2);
  f.r->endConnect(1);
  for (int i = 0; i < 20; ++i) EXPECT_FALSE(f.r->tick());
  f.r->endConnect(2);
  int ticks = 1;
  while (!f.r->tick()) ++ticks;
  EXPECT_EQ(ticks, 7);
}

TEST(KlvpCommandLine, DecodesTheOptionTable) {
  struct Case {
    QStringList args;
    QString error;
  } cases[] = {
      {{"--port", "1", "-p", "2"}, "'--port' option used more than once"},
      {{"--port"}, "No argument to '--port' option"},
      {{"-p", "7a"}, "Option '--port' argument must be a decimal number (got '7a')"},
      {{"-d", "x"}, "Option '--delimiter' argument must be a decimal number (got 'x')"},
      {{"-a", "nowhere"}, "Option '--address' argument must be an IP address (got 'nowhere')"},
  };
  for (const Case& c : cases) EXPECT_EQ(klvp_decode_command(c.args).error, c.error) << c.args.join(' ').toStdString();

  KlvpCommand d = klvp_decode_command({});
  EXPECT_EQ(d.settings.port, 7777);
  EXPECT_EQ(d.settings.delimiter, 94);
  EXPECT_FALSE(d.settings.status);
  EXPECT_EQ(d.settings.address, QHostAddress(QHostAddress::LocalHost));

  d = klvp_decode_command({"--port", "7778", "--delimiter", "350", "-o", "c:\\temp\\coverage.tio", "RUN.TDF",
                           "x.txt", "-s", "-o"});
  EXPECT_EQ(d.settings.port, 7778);
  EXPECT_EQ(d.settings.delimiter, 94);
  EXPECT_TRUE(d.settings.oneShot);
  EXPECT_TRUE(d.settings.status);
  EXPECT_EQ(d.settings.statusPath, "klvpd.log");
  EXPECT_EQ(d.settings.paths[KK_COVERAGE], "c:\\temp\\coverage.tio");
  EXPECT_EQ(d.settings.paths[KK_TRACE], "RUN.TDF");

  d = klvp_decode_command({"-s", "run.tio", "-d", "95", "-a", "0.0.0.0"});
  EXPECT_EQ(d.settings.statusPath, "run.tio");
  EXPECT_EQ(d.settings.paths[KK_COVERAGE], "dravocov.tio");
  EXPECT_EQ(d.settings.delimiter, '_');
  EXPECT_EQ(d.settings.address, QHostAddress(QHostAddress::AnyIPv4));
}

// The listening socket is bound to the loopback address unless told otherwise.
TEST(KlvpDaemon, DefaultBindIsLoopbackAndConnectionsAreCapped) {
  int argc = 1;
  char name[] = "klvpd_tests";
  char* argv[] = {name, nullptr};
  QCoreApplication app(argc, argv);
  KlvpSettings s;
  KlvpDaemon daemon(2);
  ASSERT_TRUE(daemon.start(s.address, 0));
  EXPECT_EQ(daemon.serverAddress(), QHostAddress(QHostAddress::LocalHost));
  std::vector<std::unique_ptr<QTcpSocket>> clients;
  int opened = 0, closed = 0;
  QObject::connect(&daemon, &KlvpDaemon::newConnect, [&](int) { ++opened; });
  QObject::connect(&daemon, &KlvpDaemon::endConnect, [&](int) { ++closed; });
  for (int i = 0; i < 4; ++i) {
    clients.push_back(std::make_unique<QTcpSocket>());
    clients.back()->connectToHost(QHostAddress::LocalHost, daemon.serverPort());
    ASSERT_TRUE(clients.back()->waitForConnected(2000));
  }
  for (int i = 0; i < 50 && (opened < 2 || clients[3]->state() == QAbstractSocket::ConnectedState); ++i) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    clients[3]->waitForDisconnected(20);
  }
  EXPECT_EQ(opened, 2);
  EXPECT_EQ(daemon.connectionCount(), 2);
  EXPECT_NE(clients[3]->state(), QAbstractSocket::ConnectedState);
  clients[0]->disconnectFromHost();
  for (int i = 0; i < 50 && closed < 1; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  EXPECT_EQ(closed, 1);
}
