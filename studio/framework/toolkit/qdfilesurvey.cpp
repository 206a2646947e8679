// The file watcher: one poll reads what was added in blocks and hands out
// whole lines of any length.
#include "toolkit/qdfilesurvey.h"

#include "toolkit/qdinstall.h"

#include <QFileInfo>
#include <QPointer>
#include <QTimer>

#include <cstring>
#include <sys/stat.h>

namespace {

qint64 modificationOf(FILE* file) {
  struct stat st;
  if (fstat(fileno(file), &st) != 0) return 0;
  return qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000;
}

qint64 sizeOf(FILE* file) {
  struct stat st;
  return fstat(fileno(file), &st) == 0 ? qint64(st.st_size) : -1;
}

}  // namespace

void appendWithoutCR(QByteArray& to, const char* begin, const char* end) {
  while (begin < end) {
    const char* cr = static_cast<const char*>(std::memchr(begin, '\r', size_t(end - begin)));
    if (!cr) {
      to.append(begin, end - begin);
      return;
    }
    to.append(begin, cr - begin);
    begin = cr + 1;
  }
}

QDFileSurvey::QDFileSurvey(const QString& fileName, int period, bool snapshot, QObject* parent, const char* name)
    : QObject(parent), m_fileName(fileName), m_timer(new QTimer(this)), m_period(period) {
  if (name) setObjectName(QString::fromLatin1(name));
  m_timer->setObjectName(QStringLiteral("f-survey"));
  connect(m_timer, &QTimer::timeout, this, &QDFileSurvey::survey);
  if (snapshot) this->snapshot();
}

QDFileSurvey::~QDFileSurvey() {
  m_timer->stop();
}

void QDFileSurvey::start() {
  ++m_generation;
  m_timer->start(m_period);
}

void QDFileSurvey::stop() {
  ++m_generation;
  m_timer->stop();
}

bool QDFileSurvey::isActive() const {
  return m_timer->isActive();
}

void QDFileSurvey::restart(bool snapshot) {
  stop();
  m_line.clear();
  m_readPosition = 0;
  m_exists = false;
  m_timeKnown = false;
  if (snapshot) this->snapshot();
  start();
}

void QDFileSurvey::restartAt(qint64 offset) {
  stop();
  m_line.clear();
  snapshot();
  m_readPosition = offset;
  start();
}

void QDFileSurvey::setDelay(int period) {
  m_period = period;
  if (m_timer->isActive()) m_timer->setInterval(period);
}

void QDFileSurvey::snapshot() {
  FILE* file = QDFileUtil::fopen(m_fileName, "rb");
  if (!file) {
    m_exists = false;
    return;
  }
  m_exists = true;
  m_readPosition = sizeOf(file);
  m_modificationTime = modificationOf(file);
  m_timeKnown = true;
  std::fclose(file);
}

template <typename F>
bool QDFileSurvey::pausedEmit(F emitter) {
  QPointer<QDFileSurvey> self(this);
  const bool wasActive = m_timer->isActive();
  m_timer->stop();
  const unsigned generation = m_generation;
  emitter();
  if (!self) return false;
  if (generation != m_generation) return false;
  if (wasActive) m_timer->start(m_period);
  return true;
}

bool QDFileSurvey::applyShrink() {
  switch (m_shrinkPolicy) {
    case Signal:
      return pausedEmit([this] { emit fileShrink(); });
    case Stop:
      stop();
      emit fileShrink();
      return false;
    case Restart: {
      stop();
      QPointer<QDFileSurvey> self(this);
      emit fileShrink();
      if (self) restart(false);
      return false;
    }
  }
  return false;
}

void QDFileSurvey::applyDisappear() {
  switch (m_disappearPolicy) {
    case Signal:
      m_exists = false;
      emit fileDisappear();
      return;
    case Stop:
      stop();
      m_exists = false;
      emit fileDisappear();
      return;
    case Restart: {
      stop();
      QPointer<QDFileSurvey> self(this);
      emit fileDisappear();
      if (self) restart(false);
      return;
    }
  }
}

void QDFileSurvey::survey() {
  QPointer<QDFileSurvey> self(this);
  FILE* file = QDFileUtil::fopen(m_fileName, "rb");
  if (!file) {
    if (m_exists) applyDisappear();
    if (self) emit surveyDone();
    return;
  }
  bool reading = true;
  if (!m_exists) {
    m_exists = true;
    reading = pausedEmit([this] { emit fileAppear(); });
  }
  if (reading) {
    const qint64 mtime = modificationOf(file);
    if (mtime != m_modificationTime) {
      m_modificationTime = mtime;
      if (m_timeKnown) {
        if (!m_settleTimer) {
          m_settleTimer = new QTimer(this);
          m_settleTimer->setSingleShot(true);
          connect(m_settleTimer, &QTimer::timeout, this, &QDFileSurvey::modificationFinished);
        }
        m_settleTimer->start(m_modificationDelay);
      }
      m_timeKnown = true;
    }
  }
  if (reading && std::fseek(file, long(m_readPosition), SEEK_SET) != 0) reading = false;
  static constexpr size_t kBlock = 1 << 16;
  QByteArray block(kBlock, Qt::Uninitialized);
  while (reading) {
    const size_t n = std::fread(block.data(), 1, kBlock, file);
    if (n == 0) {
      if (sizeOf(file) < m_readPosition) {
        m_readPosition = sizeOf(file);
        applyShrink();
      }
      break;
    }
    // The read position follows what was handed out, so a receiver that
    // stops the watcher loses nothing.
    const qint64 base = m_readPosition;
    if (!pausedEmit([this] { emit fileGrow(); })) break;
    const char* p = block.constData();
    const char* end = p + n;
    while (reading && p < end) {
      const char* nl = static_cast<const char*>(std::memchr(p, '\n', size_t(end - p)));
      const char* stop = nl ? nl + 1 : end;
      appendWithoutCR(m_line, p, stop);
      p = stop;
      m_readPosition = base + qint64(p - block.constData());
      if (nl) {
        QByteArray line;
        line.swap(m_line);
        reading = pausedEmit([this, &line] { emit hasNewLine(line); });
      }
    }
  }
  std::fclose(file);
  if (self) emit surveyDone();
}

void QDFileSurvey::modificationFinished() {
  m_settleTimer->deleteLater();
  m_settleTimer = nullptr;
  QPointer<QDFileSurvey> self(this);
  emit fileModified();
  if (self) emit modified(m_fileName);
}
