// The message sink and stops of the report generator's library.
#include "reports/system/diag.h"

namespace dvspost {

namespace {
MessageSink& sink() {
  static MessageSink s;
  return s;
}
}  // namespace

void set_message_sink(MessageSink s) { sink() = std::move(s); }

void note(Severity severity, const char* code, const QString& a, const QString& b) {
  if (sink()) sink()(Message{severity, code, a, b});
}

void fatal(const char* code, const QString& a, const QString& b) {
  throw Stop{Message{Severity::Fatal, code, a, b}};
}

void internal(const char* code, const QString& a, const QString& b) {
  throw Stop{Message{Severity::Internal, code, a, b}};
}

QString location(const std::string& file, int line) {
  return QStringLiteral("[%1:%2] ").arg(QString::fromLocal8Bit(file.c_str())).arg(line);
}

}  // namespace dvspost
