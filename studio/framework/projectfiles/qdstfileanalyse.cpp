// The walk of the file analysis.
#include "projectfiles/qdstfileanalyse.h"

#include "project/qdstui.h"
#include "projectfiles/qdstfile.h"

#include <QTimer>

QDStFileAnalyse::QDStFileAnalyse(QObject* parent) : QObject(parent) {}

QDStFileAnalyse::QDStFileAnalyse(const QList<QDStFile*>& files, bool cancelEnabled, bool autoDelete,
                                 bool taggingForced, QObject* parent)
    : QObject(parent), m_autoDelete(autoDelete), m_cancelEnabled(cancelEnabled), m_forced(taggingForced) {
  setFileList(files);
}

QDStFileAnalyse::~QDStFileAnalyse() {
  if (inProgress()) stop();
}

QList<QDStFile*> QDStFileAnalyse::fileList() const {
  QList<QDStFile*> list;
  for (const QPointer<QDStFile>& f : m_files)
    if (f) list.append(f);
  return list;
}

void QDStFileAnalyse::setFileList(const QList<QDStFile*>& files) {
  if (inProgress()) return;
  m_files.clear();
  for (QDStFile* f : files) m_files.append(f);
}

void QDStFileAnalyse::setCancelEnabled(bool on) {
  if (!inProgress()) m_cancelEnabled = on;
}

void QDStFileAnalyse::setAutoDeleteEnabled(bool on) {
  if (!inProgress()) m_autoDelete = on;
}

void QDStFileAnalyse::start() {
  if (inProgress()) return;
  if (m_cancelEnabled && !m_timer) {
    // Short walks show no dialog: it appears after one second.
    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &QDStFileAnalyse::displayProgress);
    m_timer->start(1000);
  }
  m_wasCanceled = false;
  emit analyseStart();
  m_work = std::make_unique<QList<QPointer<QDStFile>>>(m_files);
  m_current = 0;
  if (m_work->isEmpty()) {
    end();
    return;
  }
  tagCurrent();
}

void QDStFileAnalyse::tagCurrent() {
  // Files deleted since the walk began are passed over.
  while (m_work && m_current < m_work->size() && !m_work->at(m_current)) ++m_current;
  if (!m_work || m_current >= m_work->size()) {
    end();
    return;
  }
  QDStFile* f = m_work->at(m_current);
  connect(f, &QDStFile::taggingTerminated, this, &QDStFileAnalyse::taggingNextFileInformation, Qt::UniqueConnection);
  if (m_progressShown && !QDStUserInterface::current()->stepProgress(tr("Analysing File:%1").arg(f->name()))) {
    stop();
    return;
  }
  f->taggingInformation(m_forced);
}

void QDStFileAnalyse::taggingNextFileInformation() {
  if (!m_work) return;
  if (m_current < m_work->size())
    if (QDStFile* f = m_work->at(m_current)) disconnect(f, &QDStFile::taggingTerminated, this, nullptr);
  ++m_current;
  // The next file starts from the event loop, not inside the previous one's signal.
  QTimer::singleShot(0, this, &QDStFileAnalyse::tagCurrent);
}

void QDStFileAnalyse::stop() {
  if (!inProgress()) return;
  if (m_current < m_work->size())
    if (QDStFile* f = m_work->at(m_current)) {
      disconnect(f, &QDStFile::taggingTerminated, this, nullptr);
      f->stop();
    }
  m_wasCanceled = true;
  end();
}

void QDStFileAnalyse::displayProgress() {
  if (!inProgress() || m_progressShown) return;
  m_progressShown = true;
  QDStUserInterface::current()->beginProgress(tr("Analysing file in progress"), tr("Abort"), int(m_files.size()));
}

void QDStFileAnalyse::end() {
  m_work.reset();
  if (m_timer) {
    m_timer->stop();
    delete m_timer;
    m_timer = nullptr;
  }
  if (m_progressShown) {
    QDStUserInterface::current()->endProgress();
    m_progressShown = false;
  }
  emit analyseFinished();
  m_files.clear();
  if (m_autoDelete) deleteLater();
}
