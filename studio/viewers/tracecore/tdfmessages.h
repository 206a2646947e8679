// The message sink of the trace core: every error and warning of a trace
// database or of the configuration loader goes through here, counted, to
// the installed handler or to the standard error stream.
#pragma once

#include <QString>

#include <functional>

// Receives (1 for an error, 0 for a warning, text, source, line, column).
using TraceMessageHandler =
    std::function<void(int severity, const QString& text, const QString& source, int line, int column)>;

// Counts one error and hands it to the handler, or writes it on standard error.
void reportTraceError(const QString& text, const QString& source, int line, int column);
// Counts one warning and hands it to the handler, or writes it on standard error.
void reportTraceWarning(const QString& text, const QString& source, int line, int column);
// Installs the handler of every message; an empty handler restores standard error.
void setTraceMessageHandler(TraceMessageHandler handler);
// Errors reported so far in this process.
int traceErrorCount();
// Warnings reported so far in this process.
int traceWarningCount();
