// Diagnostics of the C/C++ analyser: the one callback slot through which
// every message reaches the tool that runs the analyser.
#pragma once

class QString;

// Receives one diagnostic: severity (0 internal error, 1 fatal, 2 error,
// 3 warning, 4 information), nine-letter code, argument (owned by the
// caller, valid during the call), file and line of the input being read.
using AnaMessageCallback = void (*)(unsigned int severity, const char* code,
                                    const QString* argument, const char* file, int line);

// Hands a diagnostic to the installed callback.
void cxx_emit_message(unsigned int severity, const char* code, const QString* argument,
                      const char* file, int line);
// A callback that only records that something was reported.
void cxx_note_message(unsigned int severity, const char* code, const QString* argument,
                      const char* file, int line);
// The callback in place until a tool installs one: prints through the
// message layer, which ends the run on internal and fatal errors.
void cxx_default_message(unsigned int severity, const char* code, const QString* argument,
                         const char* file, int line);

// Installs `callback` (null installs the default) and returns the previous one.
AnaMessageCallback cxx_set_message_callback(AnaMessageCallback callback);
// The installed callback.
AnaMessageCallback cxx_message_callback();
// 1 once cxx_note_message has been called since the last reset.
int cxx_message_seen();
// Clears the flag that cxx_note_message sets.
void cxx_reset_message_seen();
