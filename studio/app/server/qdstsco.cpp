// The studio's command server: listener, connections, requests and channels.
#include "qdstsco.h"

#include "sco.h"

#include <QRandomGenerator>
#include <QTcpSocket>
#include <QTimer>

namespace {

// Raw bytes a request line may take before it is certainly too long (a CR
// before a blank takes two bytes for one character).
constexpr int kMaxRawLine = 2 * SCO_MAX_LINE + 2;

QByteArray bytes(const std::string& text) { return QByteArray(text.data(), qsizetype(text.size())); }

bool sameToken(const QByteArray& a, const QByteArray& b) {
  if (a.size() != b.size() || a.isEmpty()) return false;
  unsigned char diff = 0;
  for (qsizetype i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
  return diff == 0;
}

}  // namespace

// ---------------------------------------------------------------- listener

QDStSCOServerSocket::QDStSCOServerSocket(QObject* parent) : QTcpServer(parent) {
  setObjectName(QStringLiteral("sco-srv"));
}

QDStSCOServerSocket::~QDStSCOServerSocket() { close(); }

void QDStSCOServerSocket::incomingConnection(qintptr descriptor) { emit requestConnect(descriptor); }

// ---------------------------------------------------------------- connection

QDStSCOSocketBinder::QDStSCOSocketBinder(QDStSCO* server, QTcpSocket* socket)
    : QObject(server), m_server(server), m_socket(socket), m_idle(new QTimer(this)) {
  m_socket->setParent(this);
  connect(m_socket, &QTcpSocket::readyRead, this, &QDStSCOSocketBinder::readyRead);
  connect(m_socket, &QTcpSocket::disconnected, this, &QDStSCOSocketBinder::connectionClosed);
  connect(m_socket, &QTcpSocket::errorOccurred, this, &QDStSCOSocketBinder::error);
  m_idle->setSingleShot(true);
  connect(m_idle, &QTimer::timeout, this, &QDStSCOSocketBinder::idle);
  if (server->idleTimeout() > 0) m_idle->start(server->idleTimeout());
}

QDStSCOSocketBinder::~QDStSCOSocketBinder() {
  m_socket->disconnect(this);
  m_socket->abort();
}

void QDStSCOSocketBinder::sendPrompt(const QByteArray& prompt) {
  if (m_prompt) m_socket->write(prompt);
}

void QDStSCOSocketBinder::send(const QByteArray& text) {
  if (m_echo) m_socket->write(text);
}

void QDStSCOSocketBinder::sendLine(const QByteArray& text) {
  if (m_echo) m_socket->write(text + "\r\n");
}

void QDStSCOSocketBinder::refuse(const QByteArray& text) {
  m_socket->write(text + "\r\n");
  close();
}

void QDStSCOSocketBinder::close() {
  if (m_closing) return;
  m_closing = true;
  m_idle->stop();
  m_pending.clear();
  m_socket->disconnectFromHost();
  if (m_socket->state() == QAbstractSocket::UnconnectedState) emit binderClosing(this);
}

void QDStSCOSocketBinder::readyRead() {
  if (m_server->idleTimeout() > 0 && !m_closing) m_idle->start(m_server->idleTimeout());
  while (!m_closing) {
    QByteArray chunk = m_socket->read(64 * 1024);
    if (chunk.isEmpty()) break;
    qsizetype from = 0;
    while (!m_closing && from < chunk.size()) {
      qsizetype lf = chunk.indexOf('\n', from);
      if (m_skipping) {
        if (lf < 0) break;
        m_skipping = false;
        from = lf + 1;
        m_server->processLine(this, QByteArray());
        continue;
      }
      if (lf < 0) {
        m_pending.append(chunk.constData() + from, chunk.size() - from);
        if (m_pending.size() > kMaxRawLine) {
          m_pending.clear();
          m_skipping = true;
        }
        break;
      }
      m_pending.append(chunk.constData() + from, lf + 1 - from);
      from = lf + 1;
      QByteArray line;
      line.swap(m_pending);
      m_server->processLine(this, line);
    }
  }
}

void QDStSCOSocketBinder::connectionClosed() {
  m_closing = true;
  m_idle->stop();
  emit binderClosing(this);
}

void QDStSCOSocketBinder::error() {
  if (m_socket->error() == QAbstractSocket::RemoteHostClosedError) return;
  emit m_server->messageArrived(QStringLiteral("Studio Socket I/O Error:%1\n").arg(m_socket->errorString()));
  close();
}

void QDStSCOSocketBinder::idle() { close(); }

// ---------------------------------------------------------------- server

QDStSCO::QDStSCO(QObject* parent, const char* name, bool useConnections)
    : QObject(parent), m_useConnections(useConnections) {
  setObjectName(QString::fromLatin1(name));
  quint32 words[4];
  QRandomGenerator::system()->fillRange(words);
  m_token = QByteArray(reinterpret_cast<const char*>(words), sizeof words).toHex();
  if (m_useConnections) createServer();
}

QDStSCO::~QDStSCO() {
  for (QDStSCOSocketBinder* binder : std::as_const(m_connections)) {
    binder->disconnect(this);
    delete binder;
  }
  m_connections.clear();
  delete m_server;
  for (QDStSCOTDFChannel*& channel : m_channels) {
    delete channel;
    channel = nullptr;
  }
}

void QDStSCO::createServer() {
  m_server = new QDStSCOServerSocket(this);
  connect(m_server, &QDStSCOServerSocket::requestConnect, this, &QDStSCO::requestConnect);
  m_server->listen(m_remote ? QHostAddress::Any : QHostAddress::LocalHost, 0);
  emit portChanged(port());
}

void QDStSCO::destroyServer() {
  delete m_server;
  m_server = nullptr;
  for (QDStSCOSocketBinder* binder : std::as_const(m_connections)) {
    binder->disconnect(this);
    delete binder;
  }
  m_connections.clear();
  for (QDStSCOTDFChannel*& channel : m_channels) {
    delete channel;
    channel = nullptr;
  }
}

void QDStSCO::updateServer() {
  if (m_useConnections) {
    if (!m_server) createServer();
    return;
  }
  if (m_server) destroyServer();
  emit portChanged(-1);
}

int QDStSCO::port() const { return m_server ? m_server->serverPort() : -1; }

void QDStSCO::addToEnvironment(QProcessEnvironment& environment) const {
  environment.insert(QString::fromLatin1(PortVariable), QString::number(port()));
  environment.insert(QString::fromLatin1(TokenVariable), QString::fromLatin1(m_token));
}

QDStSCOTDFChannel* QDStSCO::allocateTDFChannel() {
  for (int id = 0; id < ChannelCount; ++id) {
    if (!m_channels[id]) {
      m_channels[id] = new QDStSCOTDFChannel(id);
      return m_channels[id];
    }
  }
  return nullptr;
}

void QDStSCO::releaseTDFChannel(int id) {
  if (id < 0 || id >= ChannelCount) return;
  delete m_channels[id];
  m_channels[id] = nullptr;
}

QDStSCOTDFChannel* QDStSCO::channel(int id) const {
  return id >= 0 && id < ChannelCount ? m_channels[id] : nullptr;
}

void QDStSCO::requestConnect(qintptr descriptor) {
  auto* socket = new QTcpSocket(this);
  if (!socket->setSocketDescriptor(descriptor)) {
    delete socket;
    return;
  }
  if (m_connections.size() >= m_maxConnections) {
    socket->write("421 too many connections\r\n");
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    socket->disconnectFromHost();
    if (socket->state() == QAbstractSocket::UnconnectedState) socket->deleteLater();
    return;
  }
  auto* binder = new QDStSCOSocketBinder(this, socket);
  connect(binder, &QDStSCOSocketBinder::binderClosing, this, &QDStSCO::binderClosing);
  m_connections.append(binder);
  binder->sendPrompt(m_prompt);
}

void QDStSCO::binderClosing(QDStSCOSocketBinder* binder) {
  if (!m_connections.removeOne(binder)) return;
  for (QDStSCOTDFChannel* channel : m_channels)
    if (channel && channel->sender() == binder) channel->setSender(nullptr);
  binder->disconnect(this);
  // The socket may still be delivering the signal that brought us here.
  binder->deleteLater();
}

void QDStSCO::processLine(QDStSCOSocketBinder* binder, const QByteArray& line) {
  ScoRequest request;
  if (!line.isNull()) request = sco_parse_request(std::string_view(line.constData(), size_t(line.size())));
  if (!binder->authenticated()) {
    QByteArray given = bytes(request.argument);
    while (given.endsWith('\n') || given.endsWith('\r')) given.chop(1);
    if (request.kind == ScoRequest::Command && request.word == "TOKEN" && sameToken(given, m_token))
      binder->setAuthenticated();
    else
      binder->refuse("530 access denied: TOKEN with the studio's session token must come first");
    return;
  }
  switch (request.kind) {
    case ScoRequest::Number:
      return;
    case ScoRequest::Invalid:
      binder->sendLine("590 unknown command: " + bytes(request.word));
      break;
    default:
      handleRequest(binder, request.value, request.argument, request.hasArgument);
      break;
  }
  binder->sendPrompt(m_prompt);
}

void QDStSCO::handleRequest(QDStSCOSocketBinder* binder, int code, const std::string& argument, bool hasArgument) {
  switch (code) {
    case SCO_HELP:
      binder->send("110 HELP ID MSG PROMPT\r\n110 TDFGCH TDFRCH TDF\r\n110 TDFBEGIN TDFEND\r\n210 VERSION WHO ECHO\r\n");
      break;
    case SCO_PROMPT:
      binder->togglePrompt();
      binder->send(binder->promptOn() ? "210 prompt enabled.\r\n" : "210 prompt disabled.\r\n");
      binder->send(binder->echoOn() ? "210 echo is ON\r\n" : "210 echo is OFF\r\n");
      break;
    case SCO_ECHO:
      binder->toggleEcho();
      binder->send("210 echo enabled.\r\n");
      break;
    case SCO_ID:
      binder->setClientName(QString::fromLocal8Bit(bytes(argument)));
      binder->send("210 Hello, please to meet you.\r\n");
      break;
    case SCO_VERSION:
      binder->send("290 " + versionText() + "\r\n");
      break;
    case SCO_MSG:
      emit messageArrived(QString::fromLocal8Bit(bytes(argument)) + QLatin1Char('\n'));
      break;
    case SCO_WHO:
      binder->sendLine("210 " + m_productName.toLocal8Bit() + " " + versionText());
      break;
    case SCO_TDF:
      sendTrace(binder, argument, hasArgument);
      break;
    case SCO_TDFBEGIN:
    case SCO_TDFEND:
      checkChannel(binder, code, argument);
      break;
    default:
      break;
  }
}

bool QDStSCO::mayUse(QDStSCOSocketBinder* binder, QDStSCOTDFChannel* channel, int id) {
  if (channel->sender() && channel->sender() != binder) {
    binder->sendLine("502 tdf channel in use:" + QByteArray::number(id));
    return false;
  }
  channel->setSender(binder);
  return true;
}

void QDStSCO::checkChannel(QDStSCOSocketBinder* binder, int code, const std::string& argument) {
  int id = sco_channel_id(argument);
  if (id < 0 || id >= ChannelCount) {
    binder->sendLine("500 bad tdf channel id:" + QByteArray::number(id));
    return;
  }
  QDStSCOTDFChannel* channel = m_channels[id];
  if (!channel) {
    binder->sendLine("501 unused tdf channel id:" + QByteArray::number(id));
    return;
  }
  if (!mayUse(binder, channel, id)) return;
  if (code == SCO_TDFBEGIN) {
    binder->sendLine("210 Begin TDF on channel id:" + QByteArray::number(id));
  } else {
    channel->setSender(nullptr);
    binder->sendLine("210 End of TDF on channel id:" + QByteArray::number(id));
  }
}

void QDStSCO::sendTrace(QDStSCOSocketBinder* binder, const std::string& argument, bool hasArgument) {
  int id = hasArgument ? sco_channel_id(argument) : -1;
  if (id < 0 || id >= ChannelCount) {
    binder->sendLine("500 bad tdf channel id:" + bytes(argument));
    return;
  }
  QDStSCOTDFChannel* channel = m_channels[id];
  if (!channel) {
    binder->sendLine("501 no tdf channel:" + QByteArray::number(id));
    return;
  }
  if (!mayUse(binder, channel, id)) return;
  size_t at = argument.find(' ');
  if (at == std::string::npos) at = argument.size();
  while (at < argument.size() && argument[at] == ' ') ++at;
  // Bytes pass through unchanged: the local 8-bit encoding here is UTF-8.
  channel->emitLine(bytes(argument.substr(at)));
  binder->send("291 TDF line parsed.\r\n");
}
