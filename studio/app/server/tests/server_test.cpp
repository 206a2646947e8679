// The command server over loopback: conversations byte for byte, trace
// channels, the session token, the limits on lines, connections and idle
// peers, and a child process that finds the server through its environment.
#include "qdstsco.h"

#include <QProcess>
#include <QTcpSocket>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// One client connection; every wait runs the shared event loop.
class Client {
public:
  explicit Client(int port) { m_socket.connectToHost(QHostAddress::LocalHost, quint16(port)); }
  bool connected() {
    return QTest::qWaitFor([&] { return m_socket.state() == QAbstractSocket::ConnectedState; }, 3000);
  }
  void write(const QByteArray& bytes) {
    m_socket.write(bytes);
    m_socket.flush();
  }
  // Sends a request and collects the reply: `expected` bytes, then a short quiet time.
  QByteArray talk(const QByteArray& request, qsizetype expected) {
    write(request);
    return collect(expected);
  }
  QByteArray collect(qsizetype expected) {
    QByteArray got;
    (void)QTest::qWaitFor([&] {
      got += m_socket.readAll();
      return got.size() >= expected && expected > 0;
    }, expected > 0 ? 3000 : 80);
    QTest::qWait(10);
    got += m_socket.readAll();
    return got;
  }
  bool closedByServer() {
    return QTest::qWaitFor([&] { return m_socket.state() == QAbstractSocket::UnconnectedState; }, 3000);
  }
  QTcpSocket& socket() { return m_socket; }

private:
  QTcpSocket m_socket;
};

class CommandServer : public testing::Test {
protected:
  void SetUp() override {
    sco = std::make_unique<QDStSCO>(nullptr, "sco", true);
    sco->setProductName(QStringLiteral("Kolvane Studio"));
    QObject::connect(sco.get(), &QDStSCO::messageArrived, [this](const QString& t) { messages += t; });
    ASSERT_GT(sco->port(), 0);
  }
  // A connection that has presented the session token.
  std::unique_ptr<Client> open() {
    auto client = std::make_unique<Client>(sco->port());
    EXPECT_TRUE(client->connected());
    client->write("TOKEN " + sco->token() + "\r\n");
    return client;
  }
  void expectConversation(const std::vector<std::pair<QByteArray, QByteArray>>& steps) {
    auto client = open();
    for (const auto& [request, reply] : steps) {
      SCOPED_TRACE(request.toStdString());
      EXPECT_EQ(client->talk(request, reply.size()).toStdString(), reply.toStdString());
    }
  }
  std::unique_ptr<QDStSCO> sco;
  QString messages;
};

const QByteArray kHelp = "110 HELP ID MSG PROMPT\r\n110 TDFGCH TDFRCH TDF\r\n110 TDFBEGIN TDFEND\r\n210 VERSION WHO ECHO\r\n";

TEST_F(CommandServer, AnswersNothingUntilEchoIsOn) {
  expectConversation({{"HELP\r\n", ""},
                      {"VERSION\r\n", ""},
                      {"ECHO\r\n", "210 echo enabled.\r\n"},
                      {"HELP\r\n", kHelp},
                      {"ECHO\r\n", ""},
                      {"VERSION\r\n", ""}});
}

TEST_F(CommandServer, PromptFollowsCommandsButNeverNumbersOrEmptyLines) {
  expectConversation({{"PROMPT\r\n", "Studio>"},
                      {"PROMPT\r\n", ""},
                      {"ECHO\r\n", "210 echo enabled.\r\n"},
                      {"PROMPT\r\n", "210 prompt enabled.\r\n210 echo is ON\r\nStudio>"},
                      {"help\r\n", "Studio>"},
                      {"TDFGCH\r\n", "Studio>"},
                      {"FOO\r\n", "Studio>"},
                      {"FOO-BAR\r\n", "590 unknown command: FOO-BAR\r\nStudio>"},
                      {"HELP\tx\r\n", "590 unknown command: HELP\tx\r\nStudio>"},
                      {"HELP\n", "590 unknown command: HELP\n\r\nStudio>"},
                      {"12345\r\n", ""},
                      {"\r\n", ""},
                      {" HELP\r\n", ""},
                      {"VERSION\r\n", "290 7.0.0.1\r\nStudio>"},
                      {"WHO\r\n", "210 Kolvane Studio 7.0.0.1\r\nStudio>"},
                      {"ID tester\r\n", "210 Hello, please to meet you.\r\nStudio>"},
                      {"PROMPT\r\n", "210 prompt disabled.\r\n210 echo is ON\r\n"}});
}

TEST_F(CommandServer, ReadsLinesSplitAcrossReadsAndSeveralLinesInOneRead) {
  auto client = open();
  client->write("EC");
  EXPECT_EQ(client->collect(0), "");
  EXPECT_EQ(client->talk("HO\r\nVERSION\r\nVER", 32), "210 echo enabled.\r\n290 7.0.0.1\r\n");
  EXPECT_EQ(client->talk("SION\r\n", 13), "290 7.0.0.1\r\n");
}

TEST_F(CommandServer, RefusesLinesOfMoreThan1023CharactersAndSurvivesATenMegabyteLine) {
  auto client = open();
  client->talk("ECHO\r\n", 19);
  EXPECT_EQ(client->talk("MSG " + QByteArray(1019, 'a') + "\r\n", 0), "");
  EXPECT_EQ(client->talk("MSG " + QByteArray(1020, 'a') + "\r\n", 23), "590 unknown command: \r\n");
  QByteArray huge(10 * 1024 * 1024, 'z');
  client->write(huge);
  EXPECT_EQ(client->talk("\r\nVERSION\r\n", 36), "590 unknown command: \r\n290 7.0.0.1\r\n");
  EXPECT_EQ(messages, QString(1019, 'a') + "\n");
}

TEST_F(CommandServer, MessagesGoToTheMessagesOutput) {
  auto client = open();
  client->write("MSG build started\r\nMSG\r\nMSG  indented\r\n");
  EXPECT_TRUE(QTest::qWaitFor([&] { return messages.count('\n') == 3; }, 3000));
  EXPECT_EQ(messages, "build started\n\n indented\n");
}

TEST_F(CommandServer, TraceLinesReachTheViewerOfTheirChannel) {
  std::vector<QDStSCOTDFChannel*> taken;
  for (int i = 0; i < 4; ++i) taken.push_back(sco->allocateTDFChannel());
  ASSERT_EQ(taken[3]->id(), 3);
  std::vector<std::string> lines;
  QObject::connect(taken[3], &QDStSCOTDFChannel::tdfLineArrived, [&](const char* l) { lines.emplace_back(l); });
  sco->releaseTDFChannel(1);
  expectConversation({{"ECHO\r\n", "210 echo enabled.\r\n"},
                      {"TDF 3 RECORD 1 2\r\n", "291 TDF line parsed.\r\n"},
                      {"TDF 3\r\n", "291 TDF line parsed.\r\n"},
                      {"TDF  3 x\r\n", "291 TDF line parsed.\r\n"},
                      {"TDF 3 lf\n", "291 TDF line parsed.\r\n"},
                      {"\r\n", ""},
                      {"TDF 16 more text\r\n", "500 bad tdf channel id:16 more text\r\n"},
                      {"TDF\r\n", "500 bad tdf channel id:\r\n"},
                      {"TDF 1 x\r\n", "501 no tdf channel:1\r\n"},
                      {"TDFBEGIN\r\n", "500 bad tdf channel id:-1\r\n"},
                      {"TDFBEGIN abc\r\n", "500 bad tdf channel id:-1\r\n"},
                      {"TDFBEGIN \r\n", "500 bad tdf channel id:-1\r\n"},
                      {"TDFBEGIN 20\r\n", "500 bad tdf channel id:20\r\n"},
                      {"TDFBEGIN 1\r\n", "501 unused tdf channel id:1\r\n"},
                      {"TDFBEGIN 3\r\n", "210 Begin TDF on channel id:3\r\n"},
                      {"TDFEND 3\r\n", "210 End of TDF on channel id:3\r\n"}});
  EXPECT_EQ(lines, (std::vector<std::string>{"RECORD 1 2", "", "3 x", "lf\n"}));
}

TEST_F(CommandServer, AChannelBelongsToTheConnectionThatOpenedItUntilItEnds) {
  QDStSCOTDFChannel* channel = sco->allocateTDFChannel();
  int received = 0;
  QObject::connect(channel, &QDStSCOTDFChannel::tdfLineArrived, [&](const char*) { ++received; });
  auto first = open();
  auto second = open();
  first->talk("ECHO\r\n", 19);
  second->talk("ECHO\r\n", 19);
  EXPECT_EQ(first->talk("TDFBEGIN 0\r\n", 31), "210 Begin TDF on channel id:0\r\n");
  EXPECT_EQ(second->talk("TDF 0 intruder\r\n", 26), "502 tdf channel in use:0\r\n");
  EXPECT_EQ(first->talk("TDF 0 mine\r\n", 22), "291 TDF line parsed.\r\n");
  first.reset();
  EXPECT_TRUE(QTest::qWaitFor([&] { return sco->connectionCount() == 1; }, 3000));
  EXPECT_EQ(second->talk("TDF 0 now mine\r\n", 22), "291 TDF line parsed.\r\n");
  EXPECT_EQ(received, 2);
}

TEST_F(CommandServer, TheSeventeenthChannelIsRefusedAndAFreedIdIsReused) {
  for (int i = 0; i < 16; ++i) ASSERT_NE(sco->allocateTDFChannel(), nullptr);
  EXPECT_EQ(sco->allocateTDFChannel(), nullptr);
  sco->releaseTDFChannel(4);
  sco->releaseTDFChannel(99);
  QDStSCOTDFChannel* again = sco->allocateTDFChannel();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->id(), 4);
}

TEST_F(CommandServer, RefusesAConnectionWithoutTheSessionToken) {
  const QByteArray firstLines[] = {"ECHO\r\n", "TOKEN wrong\r\n", "TOKEN\r\n", "\r\n"};
  for (const QByteArray& line : firstLines) {
    SCOPED_TRACE(line.toStdString());
    Client client(sco->port());
    ASSERT_TRUE(client.connected());
    QByteArray reply = client.talk(line, 20);
    EXPECT_TRUE(reply.startsWith("530 access denied")) << reply.toStdString();
    EXPECT_TRUE(client.closedByServer());
  }
  EXPECT_TRUE(QTest::qWaitFor([&] { return sco->connectionCount() == 0; }, 3000));
}

TEST_F(CommandServer, ClosesIdlePeers) {
  sco->setIdleTimeout(150);
  auto client = open();
  client->talk("ECHO\r\n", 19);
  EXPECT_TRUE(client->closedByServer());
  EXPECT_TRUE(QTest::qWaitFor([&] { return sco->connectionCount() == 0; }, 3000));
}

TEST_F(CommandServer, CapsOpenConnectionsAndSurvivesAThousand) {
  sco->setMaxConnections(8);
  std::vector<std::unique_ptr<Client>> held;
  for (int i = 0; i < 8; ++i) held.push_back(open());
  EXPECT_TRUE(QTest::qWaitFor([&] { return sco->connectionCount() == 8; }, 3000));
  Client extra(sco->port());
  EXPECT_EQ(extra.collect(26), "421 too many connections\r\n");
  EXPECT_TRUE(extra.closedByServer());
  held.clear();
  EXPECT_TRUE(QTest::qWaitFor([&] { return sco->connectionCount() == 0; }, 3000));
  for (int round = 0; round < 1000 / 8; ++round) {
    for (int i = 0; i < 8; ++i) held.push_back(open());
    held.clear();
    ASSERT_TRUE(QTest::qWaitFor([&] { return sco->connectionCount() == 0; }, 3000));
  }
  auto last = open();
  EXPECT_EQ(last->talk("ECHO\r\n", 19), "210 echo enabled.\r\n");
}

TEST_F(CommandServer, SwitchingConnectionsOffClosesEverythingAndOnAgainListensAnew) {
  int stored = 0;
  QObject::connect(sco.get(), &QDStSCO::portChanged, [&](int p) { stored = p; });
  sco->allocateTDFChannel();
  auto client = open();
  EXPECT_TRUE(QTest::qWaitFor([&] { return sco->connectionCount() == 1; }, 3000));
  sco->setUseConnections(false);
  sco->updateServer();
  EXPECT_EQ(sco->port(), -1);
  EXPECT_EQ(stored, -1);
  EXPECT_EQ(sco->connectionCount(), 0);
  EXPECT_EQ(sco->channel(0), nullptr);
  EXPECT_TRUE(client->closedByServer());
  sco->setUseConnections(true);
  sco->updateServer();
  EXPECT_GT(sco->port(), 0);
  EXPECT_EQ(stored, sco->port());
}

TEST_F(CommandServer, ListensOnLoopbackOnly) {
  QTcpServer* server = sco->findChild<QTcpServer*>(QStringLiteral("sco-srv"));
  ASSERT_NE(server, nullptr);
  EXPECT_EQ(server->serverAddress(), QHostAddress(QHostAddress::LocalHost));
}

// A child started with the studio's environment finds the port and the token there.
TEST_F(CommandServer, AChildProcessTalksWithThePortAndTokenOfItsEnvironment) {
  QDStSCOTDFChannel* channel = sco->allocateTDFChannel();
  std::vector<std::string> lines;
  QObject::connect(channel, &QDStSCOTDFChannel::tdfLineArrived, [&](const char* l) { lines.emplace_back(l); });
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  sco->addToEnvironment(env);
  QProcess perl;
  perl.setProcessEnvironment(env);
  const char* script = R"(
use IO::Socket::INET;
my $s = IO::Socket::INET->new(PeerAddr => '127.0.0.1', PeerPort => $ENV{STUDIO_PORT}) or die "connect: $!";
$s->autoflush(1);
print $s "TOKEN $ENV{STUDIO_TOKEN}\r\nECHO\r\nTDF 0 child record\r\n";
for (1..2) { my $l = <$s>; print $l; }
)";
  perl.start(QStringLiteral("perl"), {QStringLiteral("-e"), QString::fromLatin1(script)});
  ASSERT_TRUE(QTest::qWaitFor([&] { return perl.state() == QProcess::NotRunning; }, 10000));
  EXPECT_EQ(perl.readAllStandardOutput(), "210 echo enabled.\r\n291 TDF line parsed.\r\n");
  EXPECT_EQ(lines, std::vector<std::string>{"child record"});
}

}  // namespace
