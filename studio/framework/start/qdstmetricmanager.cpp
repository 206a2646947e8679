// Static metrics: one "Metrics.pl" run per file, driven by the end of each run.
#include "start/qdstmetricmanager.h"

#include "project/qdstperlgen.h"
#include "project/qdsttrace.h"
#include "project/qdstui.h"

#include <QFileInfo>
#include <QTimer>
#include <QTextStream>

QDStMetricManager::QDStMetricManager(QDStNode* node) : QDStMetricManager(QStringList(), node, false, false) {}

QDStMetricManager::QDStMetricManager(const QStringList& files, QDStNode* node, bool cancelEnabled, bool autoDelete)
    : QDStNode(QString(), QString(), nullptr, nullptr), m_autoDelete(autoDelete), m_cancelEnabled(cancelEnabled),
      m_files(files), m_current(int(files.size())), m_node(node) {}

QDStMetricManager::~QDStMetricManager() {
  qCWarning(lcModelTrace, "QDStMetricManager::~QDStMetricManager");
  if (m_inProgress) {
    // No one is told of a computation ended by the manager's own end.
    const bool blocked = blockSignals(true);
    stop();
    blockSignals(blocked);
  }
  if (m_progressShown) QDStUserInterface::current()->endProgress();
}

void QDStMetricManager::setFileList(const QStringList& files) {
  if (m_inProgress) return;
  m_files = files;
  m_current = int(m_files.size());
}

void QDStMetricManager::setCancelEnabled(bool on) {
  if (!m_inProgress) m_cancelEnabled = on;
}

void QDStMetricManager::setAutoDeleteEnabled(bool on) {
  if (!m_inProgress) m_autoDelete = on;
}

void QDStMetricManager::start() {
  if (m_inProgress || !m_node || m_files.isEmpty()) return;
  if (m_cancelEnabled) {
    if (m_progressShown) QDStUserInterface::current()->endProgress();
    QDStUserInterface::current()->beginProgress(tr("Computing Metric in progress"), tr("Abort"), int(m_files.size()));
    m_progressShown = true;
    // "Abort" stops the script that runs, not only the files after it.
    if (!m_abortWatch) {
      m_abortWatch = new QTimer(this);
      m_abortWatch->setInterval(100);
      connect(m_abortWatch, &QTimer::timeout, this, [this] {
        if (m_inProgress && m_progressShown && QDStUserInterface::current()->progressCanceled()) stop();
      });
    }
    m_abortWatch->start();
  }
  m_wasCanceled = false;
  m_inProgress = true;
  emit computeMetricStarted();
  m_current = 0;
  qCDebug(lcModelTrace, " _itFile begin = %s", qPrintable(m_files.first()));
  executeNextFile();
}

void QDStMetricManager::executeNextFile() {
  // A file whose environment cannot be written counts as failed; the
  // computation goes on with the next one, so that it always ends.
  while (m_current < m_files.size()) {
    clearOutFileNames();
    QTextStream env;
    if (!createEnvironmentFile(env)) {
      m_state = false;
      ++m_current;
      continue;
    }
    const QString file = m_files.at(m_current);
    if (m_progressShown &&
        !QDStUserInterface::current()->stepProgress(tr("Compute Metric for File:%1").arg(QFileInfo(file).fileName()))) {
      env.flush();
      if (QIODevice* device = env.device()) {
        env.setDevice(nullptr);
        device->close();
        delete device;
      }
      QFile::remove(environmentFileName());
      m_wasCanceled = true;
      terminate();
      return;
    }
    m_node->generateEnv(env);
    env << QDStPerlGen::stringStatement(QStringLiteral("METDIR"), directory());
    env << QDStPerlGen::stringStatement(QStringLiteral("FILENAME"), m_node->determineAbsolutePathFile(file));
    env << QDStPerlGen::stringStatement(QStringLiteral("LOGFILENAME2"), logFilename());
    QFile::remove(logFilename());
    connect(this, &QDStData::perlScriptTerminated, this, &QDStMetricManager::nextFileToCompute,
            Qt::UniqueConnection);
    executePerlScript(scriptName(), directory(), &env, true, MessageConsole, nullptr);
    return;
  }
  qCWarning(lcModelTrace, "QDStMetricManager::nextFileToCompute -The End-");
  terminate();
}

void QDStMetricManager::nextFileToCompute() {
  disconnect(this, &QDStData::perlScriptTerminated, this, &QDStMetricManager::nextFileToCompute);
  if (!m_inProgress) return;
  switch (lastExecutionResult()) {
    case ExecFailed:
      qCWarning(lcModelTrace, "QDStMetricManager::nextFileToCompute -Failed-");
      m_state = false;
      QFile::remove(logFilename());
      ++m_current;
      break;
    case ExecStopped:
      qCWarning(lcModelTrace, "QDStMetricManager::nextFileToCompute -Stopped-");
      m_state = false;
      QFile::remove(logFilename());
      m_current = int(m_files.size());
      break;
    default: {
      readLogFile();
      QStringList metrics;
      outFileNames(QStringLiteral("MET"), metrics);
      m_metricFiles[m_files.at(m_current)] = metrics;
      ++m_current;
      break;
    }
  }
  if (m_current >= m_files.size()) {
    qCWarning(lcModelTrace, "QDStMetricManager::nextFileToCompute -The End-");
    terminate();
  } else {
    qCWarning(lcModelTrace, "QDStMetricManager::nextFileToCompute -Execute Next-");
    executeNextFile();
  }
}

void QDStMetricManager::stop() {
  qCWarning(lcModelTrace, "QDStMetricManager::stop 1");
  if (!m_inProgress) return;
  disconnect(this, &QDStData::perlScriptTerminated, this, &QDStMetricManager::nextFileToCompute);
  qCWarning(lcModelTrace, "QDStMetricManager::stop 2");
  QDStNode::stop();
  m_wasCanceled = true;
  terminate();
}

void QDStMetricManager::terminate() {
  qCWarning(lcModelTrace, "QDStMetricManager::terminate");
  m_current = int(m_files.size());
  if (m_abortWatch) m_abortWatch->stop();
  if (m_progressShown) {
    QDStUserInterface::current()->endProgress();
    m_progressShown = false;
  }
  m_inProgress = false;
  emit computeMetricFinished();
  if (m_autoDelete) deleteLater();
}
