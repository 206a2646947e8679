// Message sinks on text streams.
#include "toolkit/qdlogmonitor.h"

#include <QTextStream>

#include <cstdio>

QDILogMonitor::~QDILogMonitor() = default;

QDLogConsole::QDLogConsole(QTextStream* logStream, QTextStream* errorStream)
    : m_logStream(logStream), m_errorStream(errorStream) {}

static void writeTo(QTextStream* stream, FILE* standard, const QString& text) {
  if (stream) {
    *stream << text;
    return;
  }
  const QByteArray bytes = text.toLocal8Bit();
  std::fwrite(bytes.constData(), 1, size_t(bytes.size()), standard);
  std::fflush(standard);
}

void QDLogConsole::log(const QString& text) {
  writeTo(m_logStream, stdout, text);
}

void QDLogConsole::error(const QString& text) {
  writeTo(m_errorStream, stderr, text);
  ++m_errorCount;
}

static QString asLine(const QString& text) {
  return text.endsWith(u'\n') ? text : text + u'\n';
}

void QDLineConsole::log(const QString& text) {
  QDLogConsole::log(asLine(text));
}

void QDLineConsole::error(const QString& text) {
  QDLogConsole::error(asLine(text));
}
