// The message sink of the trace core.
#include "tdfmessages.h"

#include <atomic>
#include <cstdio>
#include <mutex>

namespace {

std::atomic<int> g_errors{0};
std::atomic<int> g_warnings{0};
std::mutex g_handlerLock;
TraceMessageHandler g_handler;

void report(int severity, const QString& text, const QString& source, int line, int column) {
  (severity ? g_errors : g_warnings).fetch_add(1, std::memory_order_relaxed);
  TraceMessageHandler handler;
  {
    std::lock_guard<std::mutex> hold(g_handlerLock);
    handler = g_handler;
  }
  if (handler) {
    handler(severity, text, source, line, column);
    return;
  }
  QByteArray out;
  if (!source.isEmpty())
    out += source.toLocal8Bit() + ':';
  else
    out += severity ? "error:" : "warning:";
  if (line != 0) out += QByteArray::number(line) + ':';
  if (column != 0) out += QByteArray::number(column) + ':';
  out += text.toLocal8Bit();
  out += '\n';
  std::fwrite(out.constData(), 1, static_cast<size_t>(out.size()), stderr);
}

}  // namespace

void reportTraceError(const QString& text, const QString& source, int line, int column) {
  report(1, text, source, line, column);
}

void reportTraceWarning(const QString& text, const QString& source, int line, int column) {
  report(0, text, source, line, column);
}

void setTraceMessageHandler(TraceMessageHandler handler) {
  std::lock_guard<std::mutex> hold(g_handlerLock);
  g_handler = std::move(handler);
}

int traceErrorCount() {
  return g_errors.load(std::memory_order_relaxed);
}

int traceWarningCount() {
  return g_warnings.load(std::memory_order_relaxed);
}
