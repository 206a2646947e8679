// A stationsim process for the phone's tests.
#include "samples/phone/tests/station_process.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

namespace {

QString station_program() {
  QByteArray stage = qgetenv("DV_STAGE");
  QString bin = stage.isEmpty() ? QCoreApplication::applicationDirPath() + QStringLiteral("/../stage/bin")
                                : QString::fromLocal8Bit(stage) + QStringLiteral("/bin");
  return bin + QStringLiteral("/stationsim");
}

int free_port() {
  QTcpServer probe;
  if (!probe.listen(QHostAddress::LocalHost, 0)) return 0;
  return probe.serverPort();
}

}  // namespace

StationProcess::~StationProcess() {
  stop();
}

bool StationProcess::start(int port) {
  for (int attempt = 0; attempt < 5; ++attempt) {
    m_port = port ? port : free_port();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("STATIONSIM_TURN_MS"), QStringLiteral("5"));
    m_process.setProcessEnvironment(env);
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(station_program(), {QStringLiteral("127.0.0.1"), QString::number(m_port)});
    if (!m_process.waitForStarted(5000)) {
      m_failure = "cannot start " + station_program().toStdString();
      return false;
    }
    QDeadlineTimer deadline(5000);
    while (!deadline.hasExpired() && m_process.state() == QProcess::Running) {
      QTcpSocket probe;
      probe.connectToHost(QHostAddress::LocalHost, quint16(m_port));
      if (probe.waitForConnected(200)) {
        probe.disconnectFromHost();
        return true;
      }
      QThread::msleep(20);
    }
    m_process.kill();
    m_process.waitForFinished(5000);
    if (port) break;
  }
  m_failure = "the station does not accept phones on port " + std::to_string(m_port);
  return false;
}

bool StationProcess::stop() {
  if (m_process.state() == QProcess::NotRunning) return true;
  m_process.terminate();
  if (!m_process.waitForFinished(10000)) {
    m_process.kill();
    m_process.waitForFinished(5000);
    m_failure = "the station did not end";
    return false;
  }
  if (m_process.exitStatus() != QProcess::NormalExit || m_process.exitCode() != 0) {
    m_failure = "the station ended with status " + std::to_string(m_process.exitCode());
    return false;
  }
  return true;
}
