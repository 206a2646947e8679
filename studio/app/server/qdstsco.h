// The studio's command server: outside programs started by the studio
// connect over TCP, identify themselves, write into the Messages output and
// stream live trace lines into the 16 channels the studio hands to viewers.
#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QProcessEnvironment>
#include <QString>
#include <QTcpServer>

#include <array>

class QTcpSocket;
class QTimer;
class QDStSCO;
class QDStSCOSocketBinder;

// The listening socket; hands every accepted descriptor to the server.
class QDStSCOServerSocket : public QTcpServer {
  Q_OBJECT
public:
  explicit QDStSCOServerSocket(QObject* parent = nullptr);
  ~QDStSCOServerSocket() override;

signals:
  void requestConnect(qintptr descriptor);

protected:
  void incomingConnection(qintptr descriptor) override;
};

// One live trace channel; a viewer connects to tdfLineArrived.
class QDStSCOTDFChannel : public QObject {
  Q_OBJECT
public:
  explicit QDStSCOTDFChannel(int id) : m_id(id) {}
  int id() const { return m_id; }
  // Delivers one trace line (UTF-8, NUL-terminated) to the receivers, synchronously.
  void emitLine(const QByteArray& line) { emit tdfLineArrived(line.constData()); }
  // The connection that sends on this channel; null until one does.
  QDStSCOSocketBinder* sender() const { return m_sender; }
  void setSender(QDStSCOSocketBinder* binder) { m_sender = binder; }

signals:
  void tdfLineArrived(const char* line);

private:
  int m_id;
  QPointer<QDStSCOSocketBinder> m_sender;
};

// One client connection: its socket, flags and client name.
class QDStSCOSocketBinder : public QObject {
  Q_OBJECT
public:
  QDStSCOSocketBinder(QDStSCO* server, QTcpSocket* socket);
  ~QDStSCOSocketBinder() override;

  QTcpSocket* socket() const { return m_socket; }
  QString clientName() const { return m_clientName; }
  void setClientName(const QString& name) { m_clientName = name; }
  bool promptOn() const { return m_prompt; }
  bool echoOn() const { return m_echo; }
  void togglePrompt() { m_prompt = !m_prompt; }
  void toggleEcho() { m_echo = !m_echo; }
  bool authenticated() const { return m_authenticated; }
  void setAuthenticated() { m_authenticated = true; }
  // Writes the prompt when the prompt is on.
  void sendPrompt(const QByteArray& prompt);
  // Writes a reply as it stands when echo is on.
  void send(const QByteArray& text);
  // Writes a reply and CR LF when echo is on.
  void sendLine(const QByteArray& text);
  // Writes a refusal whatever the flags, then closes the connection.
  void refuse(const QByteArray& text);
  // Closes the connection; binderClosing follows.
  void close();

signals:
  void binderClosing(QDStSCOSocketBinder* binder);

private slots:
  void readyRead();
  void connectionClosed();
  void error();
  void idle();

private:
  QDStSCO* m_server;
  QTcpSocket* m_socket;
  QTimer* m_idle;
  QByteArray m_pending;
  QString m_clientName;
  bool m_prompt = false;
  bool m_echo = false;
  bool m_authenticated = false;
  // A line longer than any request is being skipped up to its line feed.
  bool m_skipping = false;
  bool m_closing = false;
};

// The command server. The studio creates one ("sco", child of the
// application object) and keeps it for the whole run.
class QDStSCO : public QObject {
  Q_OBJECT
public:
  static constexpr int ChannelCount = 16;
  // The environment variables of the children the studio starts.
  static constexpr const char* PortVariable = "STUDIO_PORT";
  static constexpr const char* TokenVariable = "STUDIO_TOKEN";

  // Listens at once when useConnections is on.
  explicit QDStSCO(QObject* parent = nullptr, const char* name = "sco", bool useConnections = true);
  ~QDStSCO() override;

  // The "use_connections" setting; updateServer applies it.
  bool useConnections() const { return m_useConnections; }
  void setUseConnections(bool on) { m_useConnections = on; }
  // Listening on every interface instead of loopback only; applies when the listener is next made.
  bool remoteConnections() const { return m_remote; }
  void setRemoteConnections(bool on) { m_remote = on; }
  // Starts or stops listening as useConnections says; stopping closes every connection and frees every channel.
  void updateServer();
  // The listening port, or -1 when off.
  int port() const;
  // The session token a client must present ("TOKEN <token>") before anything else.
  QByteArray token() const { return m_token; }
  // Adds STUDIO_PORT and STUDIO_TOKEN to the environment of a child process.
  void addToEnvironment(QProcessEnvironment& environment) const;

  // A free channel (the lowest id), or null when all 16 are taken.
  QDStSCOTDFChannel* allocateTDFChannel();
  // Frees a channel; other ids are ignored.
  void releaseTDFChannel(int id);
  // The channel of an id, or null.
  QDStSCOTDFChannel* channel(int id) const;

  // The product name and version WHO and VERSION report.
  void setProductName(const QString& name) { m_productName = name; }
  QString productName() const { return m_productName; }
  static QByteArray versionText() { return QByteArrayLiteral("7.0.0.1"); }
  QByteArray prompt() const { return m_prompt; }

  // Limits: open connections (others are refused), idle time before a peer is closed.
  void setMaxConnections(int count) { m_maxConnections = count; }
  int maxConnections() const { return m_maxConnections; }
  void setIdleTimeout(int milliseconds) { m_idleTimeout = milliseconds; }
  int idleTimeout() const { return m_idleTimeout; }
  int connectionCount() const { return int(m_connections.size()); }

  // Handles one received line of a connection.
  void processLine(QDStSCOSocketBinder* binder, const QByteArray& line);

signals:
  // A text for the studio's Messages output (MSG requests, socket errors).
  void messageArrived(const QString& text);
  // The listening port changed (-1: off); the studio stores it in its settings.
  void portChanged(int port);

public slots:
  void requestConnect(qintptr descriptor);
  void binderClosing(QDStSCOSocketBinder* binder);

private:
  void createServer();
  void destroyServer();
  void handleRequest(QDStSCOSocketBinder* binder, int code, const std::string& argument, bool hasArgument);
  void checkChannel(QDStSCOSocketBinder* binder, int code, const std::string& argument);
  void sendTrace(QDStSCOSocketBinder* binder, const std::string& argument, bool hasArgument);
  bool mayUse(QDStSCOSocketBinder* binder, QDStSCOTDFChannel* channel, int id);

  QDStSCOServerSocket* m_server = nullptr;
  QList<QDStSCOSocketBinder*> m_connections;
  std::array<QDStSCOTDFChannel*, ChannelCount> m_channels{};
  QByteArray m_prompt = QByteArrayLiteral("Studio>");
  QByteArray m_token;
  QString m_productName = QStringLiteral("Kolvane Studio");
  bool m_useConnections = true;
  bool m_remote = false;
  int m_maxConnections = 64;
  int m_idleTimeout = 15 * 60 * 1000;
};
