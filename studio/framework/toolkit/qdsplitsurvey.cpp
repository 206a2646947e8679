// The live splitters of raw result dumps.
#include "toolkit/qdsplitsurvey.h"

#include "toolkit/qdfilesurvey.h"
#include "toolkit/qdinstall.h"

#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QTimer>

#include <array>
#include <cstring>
#include <ctime>

namespace {

// Output index of every pair of upper-case letters.
using CodeTable = std::array<std::array<unsigned char, 26>, 26>;

const CodeTable& codeTable() {
  static const CodeTable table = [] {
    CodeTable t{};
    const char* const codes[5] = {
        "",
        "PB PE PF PO PS PT PU PX PY",
        "QD QF QS QT QU",
        "CO DC DT EI FT NT TA TB TE TP",
        "AC BA CI CS DB DI EA ED GL HS ID IN LE LK LS MC ME MR MS NI NO OT SA SF SI SO ST SY TI TM TS TU TX US"};
    for (int index = 1; index < 5; ++index)
      for (const char* c = codes[index]; *c; c += c[2] ? 3 : 2) t[c[0] - 'A'][c[1] - 'A'] = index;
    return t;
  }();
  return table;
}

bool isUpper(char c) {
  return c >= 'A' && c <= 'Z';
}

// The local time as ctime writes it, between double quotes.
QByteArray quotedTime() {
  static const char* const days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const std::time_t now = std::time(nullptr);
  std::tm t;
  localtime_r(&now, &t);
  char text[64];
  std::snprintf(text, sizeof text, "\"%.3s %.3s%3d %.2d:%.2d:%.2d %d\"", days[t.tm_wday], months[t.tm_mon],
                t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec, 1900 + t.tm_year);
  return QByteArray(text);
}

QString besideRaw(const QString& rawFile, const char* name) {
  return QFileInfo(rawFile).path() + QLatin1Char('/') + QLatin1String(name);
}

// Reads the whole lines of a file (carriage returns dropped), hands each to
// `route`, and returns the offset after the last one; -1 when it cannot be opened.
template <typename Route>
qint64 readWholeLines(const QString& fileName, Route route) {
  FILE* file = QDFileUtil::fopen(fileName, "rb");
  if (!file) return -1;
  QByteArray pending;
  qint64 offset = 0;
  qint64 consumed = 0;
  static constexpr size_t kBlock = 1 << 16;
  QByteArray block(kBlock, Qt::Uninitialized);
  size_t n;
  while ((n = std::fread(block.data(), 1, kBlock, file)) > 0) {
    const char* p = block.constData();
    const char* end = p + n;
    while (p < end) {
      const char* nl = static_cast<const char*>(std::memchr(p, '\n', size_t(end - p)));
      const char* stop = nl ? nl + 1 : end;
      appendWithoutCR(pending, p, stop);
      offset += stop - p;
      p = stop;
      if (nl) {
        route(pending);
        pending.truncate(0);
        consumed = offset;
      }
    }
  }
  std::fclose(file);
  return consumed;
}

}  // namespace

// --- QDSTSplitSurvey ---

QDSTSplitSurvey::QDSTSplitSurvey(const QString& rawFile, const QString& coverageFile, const QString& traceFile,
                                 const QString& memoryFile, const QString& performanceFile, QTextEdit* console,
                                 QObject* parent, const char* name)
    : QObject(parent), m_rawFile(rawFile), m_console(console) {
  if (name) setObjectName(QString::fromLatin1(name));
  auto pick = [&rawFile](const QString& given, const char* fallback) {
    return given.isEmpty() ? besideRaw(rawFile, fallback) : given;
  };
  m_names[Results] = besideRaw(rawFile, "dvlout.rio");
  m_names[MemoryProfile] = pick(memoryFile, "scourellt.tmf");
  m_names[PerformanceProfile] = pick(performanceFile, "tallornlt.tzf");
  m_names[Coverage] = pick(coverageFile, "dravocov.tio");
  m_names[Trace] = pick(traceFile, "tracer.tdf");
  m_names[EndMarker] = besideRaw(rawFile, "dvlendtest.txt");
  codeTable();
  m_watcher = new QDFileSurvey(rawFile, 250, false, this);
  m_watcher->setShrinkPolicy(QDFileSurvey::Restart);
  m_watcher->setDisappearPolicy(QDFileSurvey::Restart);
  connect(m_watcher, &QDFileSurvey::fileAppear, this, &QDSTSplitSurvey::appeared);
  connect(m_watcher, &QDFileSurvey::fileDisappear, this, &QDSTSplitSurvey::disappeared);
  connect(m_watcher, &QDFileSurvey::fileShrink, this, &QDSTSplitSurvey::shrinked);
  connect(m_watcher, &QDFileSurvey::fileModified, this, &QDSTSplitSurvey::modified);
  connect(m_watcher, &QDFileSurvey::surveyDone, this, &QDSTSplitSurvey::closeOutputFile);
  connect(m_watcher, &QDFileSurvey::hasNewLine, this, &QDSTSplitSurvey::splitOneLine);
}

QDSTSplitSurvey::~QDSTSplitSurvey() {
  m_watcher->stop();
  closeOutputFile();
}

QString QDSTSplitSurvey::outputFile(int index) const {
  return index >= 0 && index < 6 ? m_names[index] : QString();
}

bool QDSTSplitSurvey::splitExistingLines() {
  const qint64 end = readWholeLines(m_rawFile, [this](const QByteArray& line) { splitOneLine(line); });
  closeOutputFile();
  if (end < 0) {
    m_watcher->restart(false);
    return true;
  }
  // An unfinished last line is read again, whole, once its newline arrives.
  m_watcher->restartAt(end);
  return false;
}

int QDSTSplitSurvey::outputIndex(const QByteArray& line) {
  const char c0 = line.size() > 0 ? line[0] : '\0';
  const unsigned char c1 = line.size() > 1 ? static_cast<unsigned char>(line[1]) : 0;
  if (isUpper(c0)) return isUpper(char(c1)) ? int(codeTable()[c0 - 'A'][c1 - 'A']) : int(Results);
  if (c0 == 't') return c1 >= 0x65 && c1 <= 0x7F ? int(Results) : int(EndMarker);
  return Results;
}

void QDSTSplitSurvey::splitOneLine(const QByteArray& line) {
  const int index = outputIndex(line);
  if (index == MemoryProfile && line.startsWith("PT")) {
    QByteArray body = line.endsWith('\n') ? line.left(line.size() - 1) : line;
    if (body == "PT") body += " \"\"";
    appendLine(body + ' ' + quotedTime() + '\n', index);
  } else if (index == PerformanceProfile && line.startsWith("QD")) {
    appendLine("QD " + quotedTime() + '\n', index);
  } else if (index == Coverage && line.startsWith("DT")) {
    appendLine("DT " + quotedTime() + '\n', index);
  } else {
    appendLine(line, index);
  }
}

void QDSTSplitSurvey::appendLine(const QByteArray& line, int index) {
  if (index < 0 || index > 5) return;
  // Every output stays open across a poll, so lines of interleaved codes
  // cost no opening each.
  FILE*& file = m_files[index];
  if (!file) file = QDFileUtil::fopen(m_names[index], "a");
  const bool written = file && std::fwrite(line.constData(), 1, size_t(line.size()), file) == size_t(line.size());
  if (written) {
    if (m_failedIndex == index) m_failedIndex = -1;
    return;
  }
  ++m_lostLines;
  if (m_failedIndex != index) {
    m_failedIndex = index;
    emit outputError(m_names[index]);
  }
}

void QDSTSplitSurvey::closeOutputFile() {
  for (int i = 0; i < 6; ++i) {
    if (m_files[i] && std::fclose(m_files[i]) != 0) emit outputError(m_names[i]);
    m_files[i] = nullptr;
  }
}

// --- QDSTSplitJavaPSurvey ---

QDSTSplitJavaPSurvey::QDSTSplitJavaPSurvey(const QStringList& sourceDirs, const QString& rawFile,
                                           const QString& memoryFile, const QString& staticTraceFile,
                                           bool truncate, bool otherInstrumentation, bool watch, QObject* parent,
                                           const char* name)
    : QObject(parent),
      m_sourceDirs(sourceDirs),
      m_rawFile(rawFile),
      m_memoryFile(memoryFile.isEmpty() ? besideRaw(rawFile, "scoureljlt.tmf") : memoryFile),
      m_staticTraceFile(staticTraceFile.isEmpty() ? besideRaw(rawFile, "dvl_jdb.tsf") : staticTraceFile),
      m_watch(watch),
      m_otherInstrumentation(otherInstrumentation) {
  if (name) setObjectName(QString::fromLatin1(name));
  if (truncate) {
    QFile raw(rawFile);
    if (raw.open(QIODevice::WriteOnly | QIODevice::Truncate)) raw.close();
  }
  m_watcher = new QDFileSurvey(rawFile, 200, false, this);
  m_watcher->setShrinkPolicy(QDFileSurvey::Restart);
  m_watcher->setDisappearPolicy(QDFileSurvey::Restart);
  connect(m_watcher, &QDFileSurvey::hasNewLine, this, &QDSTSplitJavaPSurvey::splitOneLine);
  m_tick = new QTimer(this);
  m_tick->setObjectName(QStringLiteral("Timer_javaj_split"));
  connect(m_tick, &QTimer::timeout, this, &QDSTSplitJavaPSurvey::tickReceived);
  m_tick->start(250);
  if (watch) m_watcher->start();
}

QDSTSplitJavaPSurvey::~QDSTSplitJavaPSurvey() {
  m_watcher->stop();
  m_tick->stop();
}

bool QDSTSplitJavaPSurvey::splitExistingLines() {
  if (m_watch) m_watcher->stop();
  const qint64 end = readWholeLines(m_rawFile, [this](const QByteArray& line) { splitOneLine(line); });
  if (end < 0) {
    if (m_watch) m_watcher->restart(false);
    return true;
  }
  if (m_watch) m_watcher->restartAt(end);
  return false;
}

void QDSTSplitJavaPSurvey::appendTo(const QString& fileName, const QByteArray& bytes) {
  FILE* file = QDFileUtil::fopen(fileName, "a");
  const bool ok = file && std::fwrite(bytes.constData(), 1, size_t(bytes.size()), file) == size_t(bytes.size());
  const bool closed = !file || std::fclose(file) == 0;
  if (!ok || !closed) emit outputError(fileName);
}

void QDSTSplitJavaPSurvey::splitOneLine(const QByteArray& line) {
  const bool wasActive = m_watcher->isActive();
  m_watcher->stop();
  ++m_lines;
  if (line.size() >= 2 && isUpper(line[0]) && isUpper(line[1])) {
    const QByteArray code = line.left(2);
    static const QList<QByteArray> staticCodes = {"DB", "ED", "ID", "IN", "LK", "MS", "SI", "SO"};
    static const QList<QByteArray> memoryCodes = {"PC", "PD", "PG", "PP", "PU", "PV"};
    if (staticCodes.contains(code)) {
      bufferStaticTrace(code, line);
    } else if (memoryCodes.contains(code)) {
      if (code == "PC") m_dumpInProgress = true;
      appendTo(m_memoryFile, QString::fromLocal8Bit(line).toUtf8());
    } else if (code == "XX") {
      if (m_dumpInProgress) m_dumpEnded = true;
    } else if (code == "YY") {
      m_runEnded = true;
    }
  }
  if (wasActive) m_watcher->start();
}

// The text between the pair of double quotes that follows `from`.
static QByteArray quotedAfter(const QByteArray& line, qsizetype from) {
  const qsizetype open = line.indexOf('"', from);
  if (open < 0) return QByteArray();
  const qsizetype close = line.indexOf('"', open + 1);
  return close < 0 ? QByteArray() : line.mid(open + 1, close - open - 1);
}

void QDSTSplitJavaPSurvey::bufferStaticTrace(const QByteArray& code, QByteArray line) {
  if (code == "DB") {
    m_className.clear();
    m_sourceFile.clear();
    m_fileSeen = m_classSeen = m_sourceFound = false;
  } else if (code == "IN") {
    if (!m_fileSeen && line.startsWith("IN \"File\"")) {
      m_sourceFile = quotedAfter(line, 9);
      m_fileSeen = true;
    } else if (m_fileSeen && !m_classSeen && line.startsWith("IN \"Class\"")) {
      m_className = quotedAfter(line, 10);
      lookUpSource();
      m_classSeen = true;
    }
  } else if (code == "LK" && m_classSeen) {
    if (!m_sourceFound)
      line = "LK 0\n";
    else if (m_otherInstrumentation)
      line = "LK 1\n";
  }
  m_staticTrace << line;
  if (code == "ED") flushStaticTrace();
}

// Works out the source path of the class from its package and finds it in
// the source directories.
void QDSTSplitJavaPSurvey::lookUpSource() {
  QByteArray path;
  if (m_className.contains('.')) {
    QByteArray dotted = m_className;
    dotted.replace('.', '/');
    path = dotted.left(dotted.lastIndexOf('/') + 1) + m_sourceFile;
  } else if (m_className.contains('/')) {
    path = m_className.left(m_className.lastIndexOf('/') + 1) + m_sourceFile;
  } else {
    path = m_sourceFile;
  }
  for (const QString& dir : m_sourceDirs) {
    const QString candidate = dir + QLatin1Char('/') + QString::fromLocal8Bit(path);
    QFile file(candidate);
    if (file.open(QIODevice::ReadOnly)) {
      m_sourceFile = candidate.toLocal8Bit();
      m_sourceFound = true;
      return;
    }
  }
}

void QDSTSplitJavaPSurvey::flushStaticTrace() {
  QByteArray out;
  bool soSeen = false;
  for (qsizetype i = 0; i < m_staticTrace.size(); ++i) {
    const QByteArray& line = m_staticTrace[i];
    if (!soSeen && line.startsWith("SO")) {
      soSeen = true;
      if (i == 0) out += "DB \"Hexorin-Tracer\"\n";
      QByteArray name;
      for (qsizetype k = 0; k < m_sourceFile.size();) {
        if (m_sourceFile[k] == '\\') {
          while (k < m_sourceFile.size() && m_sourceFile[k] == '\\') ++k;
          name += "\\\\";
        } else {
          name += m_sourceFile[k++];
        }
      }
      out += "SO \"" + name + "\" 0 \"txt\"\n";
      continue;
    }
    out += line;
  }
  m_staticTrace.clear();
  appendTo(m_staticTraceFile, out);
}

void QDSTSplitJavaPSurvey::tickReceived() {
  const bool wasActive = m_watcher->isActive();
  m_watcher->stop();
  QPointer<QDSTSplitJavaPSurvey> self(this);
  if (m_lines == m_linesAtTick) {
    m_dumpEnded = false;
    if (m_dumpInProgress) {
      m_dumpInProgress = false;
      if (m_running) emit JAVA_Split_off_with_Snapshot();
    }
  } else {
    if (m_dumpEnded) {
      // One snapshot a dump: the quiet tick that follows does not report it again.
      m_dumpEnded = false;
      m_dumpInProgress = false;
      if (m_running) emit JAVA_Split_off_with_Snapshot();
    }
    if (!self) return;
    m_linesAtTick = m_lines;
  }
  if (!self) return;
  if (m_runEnded) {
    m_runEnded = false;
    if (m_running) emit JAVA_Split_off_with_Snapshot();
    if (!self) return;
    if (m_running) emit JAVA_Split_end();
    if (!self) return;
  }
  if (wasActive) m_watcher->start();
}
