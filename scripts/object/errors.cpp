// Numbered messages of the object-test compiler: table, layout, count and limit.
#include "scripts/object/errors.h"

#include <QCoreApplication>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "scripts/object/form.h"

uint32_t ot_error_count = 0;

namespace {

struct MessageEntry {
  int severity;
  const char* text;
};

// Codes 0 to 62; code 40 has no message.
const MessageEntry kMessages[] = {
    {3, "internal error: %1"},
    {3, "out of memory"},
    {4, "Not enough memory to allocate another token."},
    {4, "Not enough memory to reallocate the token `%1'."},
    {4, "Not enough memory to create the token `%1'."},
    {4, "Not enough memory to create the token `%1 %2'."},
    {4, "Not enough memory to create the hash token `%1'."},
    {4, "Not enough memory to create the hash token `%1 %2'."},
    {4, "Error while seeking in the file before `%1'."},
    {4, "The use of `%1' is not allowed here."},
    {4, "`%1' expected instead of `%2'."},
    {4, "`%1' or '%2' expected instead of `%3'."},
    {4, "`%1', '%2' or '%3' expected instead of `%4'."},
    {4, "Correct native expression expected."},
    {5, "`%1' expected instead of `%2'."},
    {5, "`%1' or '%2' expected instead of `%3'."},
    {5, "`%1', '%2' or '%3' expected instead of `%4'."},
    {5, "`%1', '%2', '%3', or '%4' expected instead of `%5'."},
    {5, "`%1' name expected instead of `%2'."},
    {5, "`%1' or '%2' name expected instead of `%3'."},
    {5, "`%1', '%2' or '%3' name expected instead of `%4'."},
    {5, "`%1' expression expected instead of `%2'."},
    {5, "Error while seeking in the file before `%1'."},
    {5, "`%1' is not %2 component."},
    {5, "Not enough memory to allocate another token."},
    {5, "%1 `%2' not expected."},
    {5, "Cannot create list of parameters `(%1)'."},
    {5, "`%1' not expected now."},
    {6, "The %1 component is already defined in this block."},
    {6, "The %1 component `%2' is already defined in this block."},
    {6, "Unable to resolve the %1 `%2'."},
    {6, "The TEST CLASS `%1' could not inherit from itself."},
    {6, "Component `%1' not found, while resolving `%2'."},
    {6, "Too %1 parameters in `%2'."},
    {6, "`%1' must be a brother of `%2' while resolving `%3'."},
    {6, "The file `%1' has already been included."},
    {6, "While resolving the TEST CLASS `%1', an inheritance cycle was found in `%2' ."},
    {6, "While resolving the RUN of `%1', an execution cycle was found."},
    {6, "While resolving the CALL of `%1', a PROC cycle was found."},
    {6, "The reflexive transition `%1' is not allowed (automatically generated)."},
    {-1, nullptr},
    {4, "Not enough memory to reallocate the buffer `%1'."},
    {7, "Cannot open `%1'."},
    {7, "Cannot create `%1'."},
    {7, "Cannot close `%1'."},
    {7, "Cannot initialize internal form."},
    {7, "Error while building %1 `%2' node."},
    {7, "Not enough memory to allocate filename `%1'."},
    {7, "Unknown token `%1' in internal form."},
    {7, "Trying to resolve a NULL pointer."},
    {7, "Not enough free memory available."},
    {7, "Label `%1' not found."},
    {7, "Cannot open `%1', too many files open."},
    {7, "Too many errors."},
    {7, "Cannot open `%1', not a correct Object Testing source file."},
    {7, "Cannot open `%1', only one OTD source file must be passed on the command line."},
    {7, "`%1' is not a good parameter for the `%2' option."},
    {7, "One argument is needed for the `%1' option."},
    {7, "The maximum number of errors can range from 1 to 30000."},
    {7, "OTD or OTC source files must be specified on the command line."},
    {7, "The `%1' option must be specified."},
    {7, "The `%1' option must be specified only once."},
    {3, "(unexpected error)"},
};
constexpr int kMessageCount = int(sizeof kMessages / sizeof kMessages[0]);

const char* const kSeverityWords[] = {"info:",          "warning:",      "error:",
                                      "fatal:",         "lexical error:", "syntax error:",
                                      "semantic error:", "error:"};

struct HeldMessage {
  int code;
  bool has_file;
  std::string file;
  uint32_t line;
  std::string args[5];
};

struct Held {
  int depth = 0;
  std::vector<HeldMessage> messages;
};

Held& held() {
  static Held h;
  return h;
}

OtSink& sink() {
  static OtSink s;
  return s;
}

// A placeholder at `i`: "%" and one or two digits forming 1 to 99; its
// number and length, or 0.
int placeholder_at(std::string_view text, size_t i, size_t& length) {
  if (text[i] != '%' || i + 1 >= text.size()) return 0;
  auto digit = [&](size_t k) { return k < text.size() && text[k] >= '0' && text[k] <= '9'; };
  if (!digit(i + 1)) return 0;
  int number = text[i + 1] - '0';
  length = 2;
  if (digit(i + 2)) {
    number = number * 10 + (text[i + 2] - '0');
    length = 3;
  }
  return number;
}

}  // namespace

const char* ot_message_text(int code) {
  return code >= 0 && code < kMessageCount ? kMessages[code].text : nullptr;
}

int ot_message_class(int code) {
  return code >= 0 && code < kMessageCount ? kMessages[code].severity : -1;
}

std::string ot_place_arguments(std::string_view text, const std::string_view* args, int count) {
  // The placeholder numbers that the text holds, lowest first; the n-th
  // non-empty argument stands for the n-th of them.
  bool present[100] = {};
  for (size_t i = 0; i < text.size(); ++i) {
    size_t length = 0;
    if (int n = placeholder_at(text, i, length)) present[n] = true;
  }
  std::string_view bound[100];
  bool has[100] = {};
  int next = 1;
  for (int a = 0; a < count; ++a) {
    if (args[a].empty()) continue;
    while (next < 100 && !present[next]) ++next;
    if (next >= 100) break;
    bound[next] = args[a];
    has[next] = true;
    ++next;
  }
  std::string out;
  out.reserve(text.size() + 32);
  for (size_t i = 0; i < text.size();) {
    size_t length = 0;
    int n = placeholder_at(text, i, length);
    if (n && has[n]) {
      out.append(bound[n]);
      i += length;
    } else {
      out.push_back(text[i]);
      ++i;
    }
  }
  return out;
}

std::string ot_tr(const char* context, const char* source, const char* comment) {
  if (!QCoreApplication::instance()) return source;
  return QCoreApplication::translate(context, source, comment).toLocal8Bit().toStdString();
}

void ot_set_sink(OtSink s) { sink() = std::move(s); }

void console_print(std::string_view text) {
  if (sink()) {
    sink()(text);
    return;
  }
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
}

void msg_print(int code, const char* file, uint32_t line, std::string_view a1, std::string_view a2,
               std::string_view a3, std::string_view a4, std::string_view a5) {
  const char* text = ot_message_text(code);
  int severity = ot_message_class(code);
  if (!text) {
    // A code outside the table is printed as the unexpected error.
    text = ot_message_text(62);
    severity = ot_message_class(62);
  }
  std::string line_text = "dvoprepro - ";
  line_text += ot_tr("DVO Error", kSeverityWords[severity]);
  line_text += ' ';
  if (file) {
    line_text += file;
    line_text += ':';
    if (line != 0) {
      line_text += std::to_string(line);
      line_text += ": ";
    } else {
      line_text += ' ';
    }
  }
  const std::string_view args[5] = {a1, a2, a3, a4, a5};
  line_text += ot_place_arguments(ot_tr("DVO Error", text), args, 5);
  line_text += '\n';
  console_print(line_text);
}

void ot_hold_messages() { ++held().depth; }

void ot_release_held(bool report) {
  Held& h = held();
  if (h.depth > 0) --h.depth;
  if (h.depth > 0) return;
  std::vector<HeldMessage> messages;
  messages.swap(h.messages);
  if (!report) return;
  for (const HeldMessage& m : messages)
    ot_report(m.code, m.has_file ? m.file.c_str() : nullptr, m.line, m.args[0], m.args[1],
              m.args[2], m.args[3], m.args[4]);
}

void ot_report(int code, const char* file, uint32_t line, std::string_view a1, std::string_view a2,
               std::string_view a3, std::string_view a4, std::string_view a5) {
  if (held().depth > 0) {
    held().messages.push_back(HeldMessage{code, file != nullptr, file ? file : "", line,
                                          {std::string(a1), std::string(a2), std::string(a3),
                                           std::string(a4), std::string(a5)}});
    return;
  }
  const uint32_t limit = fi_compilation ? fi_compilation->maxErrors : 30;
  if (ot_error_count < limit)
    msg_print(code, file, line, a1, a2, a3, a4, a5);
  else if (ot_error_count == limit)
    msg_print(53, file, line);
  ++ot_error_count;
}
