// How the report generator's library speaks: notes go to the sink the tool
// installed, and a stop (fatal or internal error) unwinds to the tool.
#pragma once

#include <QString>

#include <functional>
#include <string>

namespace dvspost {

// Severities, as the message layer numbers them.
enum class Severity { Internal = 0, Fatal = 1, Error = 2, Warning = 3, Info = 4 };

// A message: its severity, its nine-letter code and its two arguments.
struct Message {
  Severity severity = Severity::Info;
  std::string code;
  QString a, b;
};

// Thrown by a fatal or internal error; the tool reports it and ends.
struct Stop {
  Message message;
};

// Where messages that do not end the run go (the tool prints them).
using MessageSink = std::function<void(const Message&)>;
void set_message_sink(MessageSink sink);

// Reports a message that does not end the run.
void note(Severity severity, const char* code, const QString& a = {}, const QString& b = {});
// Ends the run with a fatal error.
[[noreturn]] void fatal(const char* code, const QString& a = {}, const QString& b = {});
// Ends the run with an internal error.
[[noreturn]] void internal(const char* code, const QString& a = {}, const QString& b = {});

// The location prefix of a line of a file: "[file:line] ".
QString location(const std::string& file, int line);

}  // namespace dvspost
