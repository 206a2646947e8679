// Numbered messages of the object-test compiler: the message table, the
// printing layout, the count of the run and the limit of printed messages.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// Messages counted in the run (every message counts as an error).
extern uint32_t ot_error_count;

// Reports message `code` at `file` (null: no position) and `line` (0: none)
// with up to five arguments; counts it and prints it within the limit.
void ot_report(int code, const char* file, uint32_t line, std::string_view a1 = {},
               std::string_view a2 = {}, std::string_view a3 = {}, std::string_view a4 = {},
               std::string_view a5 = {});
// Holds the messages reported from now on, until ot_release_held: a token
// read ahead and given back is read again, with its messages.
void ot_hold_messages();
// Reports the held messages (`report`) or forgets them.
void ot_release_held(bool report);
// Prints one message without counting it and without the limit.
void msg_print(int code, const char* file, uint32_t line, std::string_view a1 = {},
               std::string_view a2 = {}, std::string_view a3 = {}, std::string_view a4 = {},
               std::string_view a5 = {});

// The English text of message `code`, or null for a code without one.
const char* ot_message_text(int code);
// The severity class of message `code` (3 to 7), or -1.
int ot_message_class(int code);

// Puts the non-empty arguments into `text` in one pass: the n-th non-empty
// argument replaces every occurrence of the n-th lowest placeholder number
// that the text holds; argument texts are copied verbatim.
std::string ot_place_arguments(std::string_view text, const std::string_view* args, int count);

// `source` translated in `context` (with the translator's comment, when the
// catalogue keys it) with the installed catalogues, in the local 8-bit encoding.
std::string ot_tr(const char* context, const char* source, const char* comment = nullptr);

// Where printed texts go (the standard error stream unless replaced).
using OtSink = std::function<void(std::string_view)>;
void ot_set_sink(OtSink sink);
// Writes `text` through the sink.
void console_print(std::string_view text);
