// Messages of the coverage report generator: translated texts with their
// arguments, shown through the instrumentor family's message layer, and the
// count of failures that decide the exit status.
#pragma once

#include "instrument/c/messages.h"

#include <QString>
#include <string_view>

// A text in the local 8-bit encoding as a QString.
inline QString qlocal(std::string_view text) {
  return QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(text.size()));
}

// A translated text with its %1, %2 ... arguments filled in.
template <class... Args>
QString cov_tr(const char* context, const char* text, const char* comment, const Args&... args) {
  QString s = tr_text(context, text, comment);
  if constexpr (sizeof...(Args) > 0) s = s.arg(args...);
  return s;
}

// Notes an input that could not be used although the run went on (a warning
// that must still fail the run).
void cov_note_failure();
// True when an error was printed or a failure noted.
bool cov_run_failed();
