// Message layer and helpers of the code-review programs.
#include "review/revmsg.h"

#include <QCoreApplication>
#include <QDir>
#include <QLocale>
#include <QString>
#include <QTranslator>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <sys/stat.h>

namespace {

struct MessageState {
  std::string product = "Kolvane";
  std::string executable = "<unnamed binary>";
  void (*exit_hook)() = nullptr;
  // Released by msg_finish only: an end through exit() leaves them to the
  // system, since Qt's own statics may already be gone then.
  QCoreApplication* app = nullptr;
  std::vector<QTranslator*> translators;
  // The application object keeps a reference to its argument count.
  int argc = 1;
  std::vector<char*> argv;
};

MessageState& state() {
  static MessageState s;
  return s;
}

std::vector<std::string> first_values(std::string_view text,
                                      std::initializer_list<std::string_view> values) {
  int n = msg_highest_placeholder(text);
  if (n > 4) n = 4;
  std::vector<std::string> taken;
  auto it = values.begin();
  for (int i = 0; i < n; ++i) taken.emplace_back(it != values.end() ? std::string(*it++) : std::string());
  return taken;
}

void write_stderr(const std::string& line) {
  std::fflush(stdout);
  std::fputs(line.c_str(), stderr);
  std::fflush(stderr);
}

[[noreturn]] void end_program(int status) {
  if (state().exit_hook) state().exit_hook();
  std::fflush(stdout);
  std::exit(status);
}

}  // namespace

void msg_set_names(const char* product, const char* executable) {
  state().product = product ? product : "";
  state().executable = executable ? executable : "";
}

void msg_set_exit_hook(void (*hook)()) { state().exit_hook = hook; }

std::string msg_locale_dir() {
  const char* root = std::getenv("KOLVANEDIR");
  if (!root || !*root) {
    write_stderr("Fatal Error: please setup KOLVANEDIR environment variable.\n");
    std::exit(1);
  }
  std::string dir = std::string(root) + "/lib/locale";
  struct stat st {};
  if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
    write_stderr("Warning: directory doesn't exist '" + dir + "'\n");
  return dir;
}

void msg_init(int argc, char** argv, std::initializer_list<const char*> prefixes) {
  MessageState& s = state();
  if (!s.app) {
    s.argv.assign(argv, argv + (argc > 0 ? argc : 0));
    if (s.argv.empty()) s.argv.push_back(const_cast<char*>("revscan"));
    s.argc = int(s.argv.size());
    s.argv.push_back(nullptr);
    s.app = new QCoreApplication(s.argc, s.argv.data());
  }
  const QString dir = QString::fromLocal8Bit(msg_locale_dir().c_str());
  const QString locale = QLocale::system().name();
  for (const char* prefix : prefixes) {
    auto translator = std::make_unique<QTranslator>();
    if (translator->load(QString::fromLatin1(prefix) + locale, dir)) {
      QCoreApplication::installTranslator(translator.get());
      s.translators.push_back(translator.release());
    }
  }
}

void msg_finish() {
  MessageState& s = state();
  for (QTranslator* t : s.translators) delete t;
  s.translators.clear();
  delete s.app;
  s.app = nullptr;
}

int msg_highest_placeholder(std::string_view text) {
  int highest = 0;
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '%') continue;
    if (text[i + 1] == '%') {
      ++i;
      continue;
    }
    int n = 0;
    std::size_t j = i + 1;
    while (j < text.size() && text[j] >= '0' && text[j] <= '9' && j < i + 3) n = n * 10 + (text[j++] - '0');
    if (j > i + 1 && n > highest) highest = n;
  }
  return highest;
}

std::string msg_translate(const char* context, const char* text, const char* comment,
                          const std::vector<std::string>& values) {
  QString translated = QCoreApplication::instance()
                           ? QCoreApplication::translate(context, text, comment)
                           : QString::fromLatin1(text);
  // Placeholders are replaced by number, one pass, so that a value holding
  // "%2" is never read as a placeholder itself.
  QString out;
  const int n = int(values.size());
  for (int i = 0; i < translated.size(); ++i) {
    const QChar c = translated[i];
    if (c == u'%' && i + 1 < translated.size()) {
      if (translated[i + 1] == u'%') {
        out += QStringLiteral("%%");
        ++i;
        continue;
      }
      int k = 0, j = i + 1;
      while (j < translated.size() && j < i + 3 && translated[j].isDigit()) k = k * 10 + translated[j++].digitValue();
      if (j > i + 1 && k >= 1 && k <= n) {
        out += QString::fromLocal8Bit(values[std::size_t(k - 1)].c_str());
        i = j - 1;
        continue;
      }
    }
    out += c;
  }
  return out.toLocal8Bit().toStdString();
}

void msg_fatal(const char* context, const char* text, const char* comment,
               std::initializer_list<std::string_view> values) {
  const MessageState& s = state();
  const std::string message = msg_translate(context, text, comment, first_values(text, values));
  const std::string line = msg_translate(
      "Display Message", "%1 %2 - FATAL ERROR: %3\n",
      "Used for fatal error message\n%1: product name\n%2: executable name\n%3: message to display",
      {s.product, s.executable, message});
  write_stderr(line);
  end_program(7);
}

void msg_internal(const char* file, int line, const char* context, const char* text,
                  const char* comment, std::initializer_list<std::string_view> values) {
  const MessageState& s = state();
  const std::string message = msg_translate(context, text, comment, first_values(text, values));
  std::string out = msg_translate(
      "Display Message", "%1 %2 - INTERNAL ERROR: %3\n",
      "Used for internal error message\n%1: product name\n%2: executable name\n%3: message to display",
      {s.product, s.executable, message});
  out += file ? "[" + std::string(file) + ":" + std::to_string(line) + "]\n" : std::string("\n");
  write_stderr(out);
  end_program(9);
}

std::string latin1_to_local8(std::string_view text) {
  return QString::fromLatin1(text.data(), qsizetype(text.size())).toLocal8Bit().toStdString();
}

std::string local8_to_utf8(std::string_view text) {
  return QString::fromLocal8Bit(text.data(), qsizetype(text.size())).toUtf8().toStdString();
}

int file_exists(const std::string& path) {
  struct stat st {};
  const int found = ::stat(path.c_str(), &st) == 0 ? 1 : 0;
  errno = 0;
  return found;
}

std::string path_join(std::string_view directory, std::string_view name) {
  std::string out(directory);
  if (out.empty() || (out.back() != '/' && out.back() != '\\')) out += '/';
  out += name;
  return out;
}

std::string env_required(const char* variable, bool mandatory, bool* found) {
  const char* value = std::getenv(variable);
  if (found) *found = value != nullptr;
  if (value) return value;
  if (mandatory)
    msg_fatal("Assertion", "Environment variable not defined: %1", "%1 is the variable name",
              {latin1_to_local8(variable)});
  return {};
}

void internal_error_support() {
  msg_internal(nullptr, 0, "Internal Error", "Please, contact your support", nullptr);
}

std::string time_text() {
  const std::time_t now = std::time(nullptr);
  char buffer[64];
  std::tm tm {};
  localtime_r(&now, &tm);
  if (!asctime_r(&tm, buffer)) return {};
  std::string text(buffer);
  if (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}
