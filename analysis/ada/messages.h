// Front-end messages: a numbered table, five severities, one handler.
#pragma once

#include <QString>

#include <initializer_list>
#include <string>
#include <vector>

struct fe_node;
struct fe_name;

enum fe_severity { FE_Information = 0, FE_Warning = 1, FE_Erreur = 2, FE_Fatale = 3, FE_Trace = 4 };

using FeArgs = std::vector<std::string>;
// The handler: severity, number, file, line, column, arguments.
using fe_message_handler = void (*)(int, int, const fe_name*, int, int, const FeArgs&);

// Reports a message at a node's position (no position for null).
void fe_report(int severity, int number, const fe_node* node, const FeArgs& args = {});
// Reports a message at an explicit position.
void fe_report_at(int severity, int number, const fe_name* file, int line, int column, const FeArgs& args = {});
// Installs a handler; null reinstalls the built-in printer.
void fe_set_message_handler(fe_message_handler handler);
// The translated text of a message with its arguments substituted in one pass.
QString fe_message_text(int number, const FeArgs& args);
// Replaces each "%n" marker by the n-th argument; markers without an argument stay.
QString fe_substitute_arguments(const QString& text, const FeArgs& args);
// The number of messages reported under a severity.
int fe_message_count(int severity);
// The message code of a number ("STXERROR" ...).
const char* fe_message_code(int number);
