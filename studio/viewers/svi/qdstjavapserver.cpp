// The Java snapshot link: a loopback TCP server for one profiling agent,
// its dump and end-of-session requests and the agent's markers.
#include "qdsvi.h"

#include "toolkit/qdoutput.h"

#include <QCoreApplication>
#include <QTcpSocket>

namespace {

QHostAddress& listenAddressSetting() {
  static QHostAddress address(QHostAddress::LocalHost);
  return address;
}

// The position of the last occurrence, -1 when absent.
qsizetype lastOf(const QByteArray& text, const char* marker) { return text.lastIndexOf(marker); }

}  // namespace

QDSTJavaPServer::QDSTJavaPServer(quint16 port, QDStOutputWidget* console, QObject* parent, const char* name)
    : QTcpServer(parent), m_console(console) {
  if (name) setObjectName(QString::fromLatin1(name));
  setMaxPendingConnections(1);
  if (!listen(listenAddressSetting(), port)) say(tr("Memory Profiling Server: failed to bind"));
}

void QDSTJavaPServer::setListenAddress(const QHostAddress& address) { listenAddressSetting() = address; }
QHostAddress QDSTJavaPServer::listenAddress() { return listenAddressSetting(); }

void QDSTJavaPServer::say(const QString& text) {
  if (m_console) m_console->append(text);
}

void QDSTJavaPServer::send(const QByteArray& request) {
  if (!m_current) return;
  if (m_current->write(request) != request.size() || !m_current->flush())
    say(tr("Memory Profiling Server: the request could not be sent") + QStringLiteral(" (") +
        m_current->errorString() + u')');
}

void QDSTJavaPServer::incomingConnection(qintptr descriptor) {
  auto* socket = new QTcpSocket(this);
  if (!socket->setSocketDescriptor(descriptor)) {
    delete socket;
    return;
  }
  connect(socket, &QTcpSocket::disconnected, this, &QDSTJavaPServer::discardClient);
  connect(socket, &QTcpSocket::readyRead, this, &QDSTJavaPServer::readClient);
  m_current = socket;
  m_tail.clear();
  emit newConnect();
}

void QDSTJavaPServer::dump() {
  if (m_sending || m_reading) return;
  m_sending = true;
  if (!m_current)
    say(tr("Memory Profiling Server: no socket connected"));
  else if (!m_collectorRunning)
    send(QByteArrayLiteral("DUMP......"));
  else
    say(tr("Memory Profiling Server: Garbage Collector is running, cannot dump"));
  m_sending = false;
}

void QDSTJavaPServer::readClient() {
  m_reading = true;
  auto* socket = qobject_cast<QTcpSocket*>(sender());
  if (!socket) socket = m_current;
  if (socket) {
    QByteArray chunk = socket->readAll();
    m_received += chunk.size();
    // An agent that is no longer the current one gets no requests: what it sends is read and dropped.
    if (socket == m_current && !chunk.isEmpty()) {
      if (const qsizetype zero = chunk.indexOf('\0'); zero >= 0) chunk.truncate(zero);
      const QByteArray text = m_tail + chunk;
      m_tail = text.right(2);
      const qsizetype gcs = lastOf(text, "GCS"), gce = lastOf(text, "GCE"), end = lastOf(text, "END");
      if (gcs >= 0 || gce >= 0) m_collectorRunning = gcs > gce;
      if (end >= 0) {
        if (!m_collectorRunning) send(QByteArrayLiteral("END......."));
        m_current = nullptr;
        m_tail.clear();
        emit endConnect();
      }
    }
  }
  m_reading = false;
}

void QDSTJavaPServer::discardClient() {
  auto* socket = qobject_cast<QTcpSocket*>(sender());
  if (socket) socket->deleteLater();
  // An earlier agent closing leaves the current agent's link as it is.
  if (socket && socket != m_current) return;
  m_current = nullptr;
  m_tail.clear();
  emit endConnect();
}

QDSTJavaPServerInterface::QDSTJavaPServerInterface(int port, QDStOutputWidget* console, QObject* parent)
    : QObject(parent), m_console(console) {
  if ((port & 0xFFFF) == 0) return;
  m_server = new QDSTJavaPServer(quint16(port & 0xFFFF), console, this);
  connect(m_server, &QDSTJavaPServer::newConnect, this, &QDSTJavaPServerInterface::EmitConnection);
  connect(m_server, &QDSTJavaPServer::endConnect, this, &QDSTJavaPServerInterface::EmitDisconnection);
}

void QDSTJavaPServerInterface::dump() {
  if (m_server)
    m_server->dump();
  else if (m_console)
    m_console->append(QCoreApplication::translate("QDSTJavaPServerInterface", "No server connected"));
}
