// Message layer: builds and prints coded message lines, counts errors and
// warnings, keeps the error file and ends the run with its exit status.
#include "foundation/messages.h"

#include "foundation/internal.h"
#include "foundation/syscalls.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QTranslator>
#include <algorithm>
#include <csignal>
#include <cstring>
#include <map>
#include <new>
#include <unistd.h>
#include <vector>

namespace {

// Longest file name kept in the message location, in bytes.
constexpr std::size_t kLocationNameMax = 1003;

struct MessageLayer {
  ErrorState state;
  char location_file[kLocationNameMax + 1] = {};
  int location_line = 0;
  std::map<QString, QString> catalogue;
  std::vector<std::string> tracked_outputs;
  bool crash_handlers_installed = false;
};

// Never destroyed: exit handlers and late fatal paths still use it.
MessageLayer& layer() {
  static MessageLayer* the_layer = new MessageLayer;
  return *the_layer;
}

// Fills the markers %1 and %2 of a catalogue text in one pass; other
// markers stay as written, and the arguments are never scanned for markers.
QString fill_markers(const QString& text, const QString& a, const QString& b) {
  QString out;
  out.reserve(text.size() + a.size() + b.size());
  const qsizetype n = text.size();
  for (qsizetype i = 0; i < n; ++i) {
    QChar c = text[i];
    if (c == u'%' && i + 1 < n && text[i + 1].isDigit()) {
      qsizetype j = i + 1;
      int number = text[j].digitValue();
      ++j;
      if (j < n && text[j].isDigit()) {
        number = number * 10 + text[j].digitValue();
        ++j;
      }
      if (number == 1 || number == 2) {
        out += number == 1 ? a : b;
        i = j - 1;
        continue;
      }
    }
    out += c;
  }
  return out;
}

void emit_line(const QString& line) {
  ErrorState& st = layer().state;
  if (st.echo) msg_print_qstring(line, stderr);
  if (st.file_open && st.file) msg_print_qstring(line, st.file);
}

// Fatal and internal ends: outputs removed, error file closed, exit.
[[noreturn]] void end_abnormally(int status) {
  err_remove_tracked_outputs();
  cst_close_message_file();
  cst_exit(status);
}

extern "C" void on_crash_signal(int sig) {
  for (const std::string& path : layer().tracked_outputs) ::unlink(path.c_str());
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}

// Signals that end the process also remove the outputs being generated,
// unless the tool installed handlers of its own.
void install_crash_handlers() {
  if (layer().crash_handlers_installed) return;
  layer().crash_handlers_installed = true;
  for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction old {};
    if (sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_DFL) {
      struct sigaction sa {};
      sa.sa_handler = on_crash_signal;
      sigemptyset(&sa.sa_mask);
      sa.sa_flags = SA_RESETHAND;
      sigaction(sig, &sa, nullptr);
    }
  }
}

void on_new_failure() { mem_report_exhausted(); }

// Every allocation of a tool, std containers and Qt included, ends the run
// the same way as xmalloc when memory runs out.
[[maybe_unused]] const bool g_new_handler_installed = (std::set_new_handler(on_new_failure), true);

QString location_prefix(const char* file, int line) {
  if (file && *file)
    return QStringLiteral("[%1:%2] ").arg(QString::fromLocal8Bit(file), QString::number(line));
  if (line != 0) return QStringLiteral("[%1] ").arg(line);
  return QString();
}

}  // namespace

MsgArg::MsgArg(const char* text) : m_text(QString::fromLocal8Bit(text ? text : "")) {}
MsgArg::MsgArg(const std::string& text)
    : m_text(QString::fromLocal8Bit(text.data(), qsizetype(text.size()))) {}
MsgArg::MsgArg(std::string_view text)
    : m_text(QString::fromLocal8Bit(text.data(), qsizetype(text.size()))) {}

ErrorState& err_state() { return layer().state; }

void msg_print_qstring(const QString& text, FILE* stream) {
  const QByteArray bytes = text.toLocal8Bit();
  std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stream);
}

void msg_catalogue_insert(const QString& code, const QString& text) {
  layer().catalogue[code] = text;
}

bool msg_catalogue_lookup(const QString& code, QString& text) {
  auto it = layer().catalogue.find(code);
  if (it == layer().catalogue.end()) return false;
  text = it->second;
  return true;
}

void err_format_message(const char* code, char letter, const QString& a, const QString& b) {
  const QString letter_text(QChar::fromLatin1(letter));
  if (std::strcmp(code, "FEADA95") == 0) {
    // A text formatted whole by the caller, line end included.
    emit_line(QStringLiteral("Kolvane-") + letter_text + u'-' + a + b);
    return;
  }
  const QString code_text = QString::fromLatin1(code);
  QString line = QStringLiteral("Kolvane-") + letter_text + u'-' + code_text + QStringLiteral(",  ");
  QString text;
  if (msg_catalogue_lookup(code_text, text))
    line += fill_markers(text, a, b);
  else
    line += a + u' ' + b;
  line += u'\n';
  emit_line(line);
}

void err_info(const char* code, const MsgArg& a, const MsgArg& b) {
  err_format_message(code, 'I', a.text(), b.text());
}

void err_error(const char* code, const MsgArg& a, const MsgArg& b) {
  ++layer().state.error_count;
  err_format_message(code, 'E', a.text(), b.text());
}

void err_warning(const char* code, const MsgArg& a, const MsgArg& b) {
  ++layer().state.warning_count;
  err_format_message(code, 'W', a.text(), b.text());
}

void err_fatal(const char* code, const MsgArg& a, const MsgArg& b) {
  err_format_message(code, 'F', a.text(), b.text());
  end_abnormally(7);
}

void err_internal(const char* code, const MsgArg& a, const MsgArg& b) {
  err_format_message(code, 'S', a.text(), b.text());
  end_abnormally(9);
}

void err_display_positioned(unsigned kind, const char* code, const MsgArg& arg, const char* file,
                            int line) {
  if (kind > MSG_INFO) return;
  const MsgArg prefix(location_prefix(file, line));
  switch (kind) {
    case MSG_INTERNAL: err_internal(code, prefix, arg);
    case MSG_FATAL: err_fatal(code, prefix, arg);
    case MSG_ERROR: err_error(code, prefix, arg); break;
    case MSG_WARNING: err_warning(code, prefix, arg); break;
    default: err_info(code, prefix, arg); break;
  }
}

const char* err_set_file(const char* name) {
  char* buf = layer().location_file;
  if (!name) name = "";
  const std::size_t n = std::min(std::strlen(name), kLocationNameMax);
  std::memcpy(buf, name, n);
  buf[n] = '\0';
  return buf;
}

const char* err_get_file() { return layer().location_file; }
void err_set_line(int line) { layer().location_line = line; }
int err_get_line() { return layer().location_line; }

void err_info_here(const char* code, const MsgArg& arg) {
  err_display_positioned(MSG_INFO, code, arg, layer().location_file, layer().location_line);
}
void err_warning_here(const char* code, const MsgArg& arg) {
  err_display_positioned(MSG_WARNING, code, arg, layer().location_file, layer().location_line);
}
void err_error_here(const char* code, const MsgArg& arg) {
  err_display_positioned(MSG_ERROR, code, arg, layer().location_file, layer().location_line);
}
void err_fatal_here(const char* code, const MsgArg& arg) {
  err_fatal(code, MsgArg(location_prefix(layer().location_file, layer().location_line)), arg);
}
void err_internal_here(const char* code, const MsgArg& arg) {
  err_internal(code, MsgArg(location_prefix(layer().location_file, layer().location_line)), arg);
}

void err_open_message_file(const char* name, int echo) {
  ErrorState& st = layer().state;
  st.echo = echo != 0;
  if (!name || !*name) return;
  // A second error file replaces the first one.
  cst_close_message_file();
  st.file_name = QString::fromLocal8Bit(name);
  FILE* f = std::fopen(name, "w");
  if (!f) err_fatal("FICERROPN", name, "");
  st.file = f;
  st.file_open = true;
}

void err_open_file(const char* name, int echo) { err_open_message_file(name, echo); }

void err_end_of_run(int delete_if_clean) {
  const ErrorState& st = layer().state;
  const int e = st.error_count;
  const int w = st.warning_count;
  const char* code;
  int status;
  if (e > 0 && w > 0) {
    code = "ENDERRWAR";
    status = 5;
  } else if (e > 0) {
    code = "ENDERRNWR";
    status = 5;
  } else if (w > 0) {
    code = "ENDNOEWAR";
    status = 3;
  } else {
    code = "ENDNOENWR";
    status = 0;
  }
  err_info(code, MsgArg(e > 0 ? QString::number(e) : QString()),
           MsgArg(w > 0 ? QString::number(w) : QString()));
  cst_close_message_file();
  if (delete_if_clean && e == 0 && w == 0 && !st.file_name.isEmpty())
    cst_unlink(st.file_name.toLocal8Bit().constData());
  cst_exit(status);
}

void err_finish() { err_end_of_run(1); }
int err_get_error_count() { return layer().state.error_count; }
int err_error_count() { return layer().state.error_count; }
int err_get_warning_count() { return layer().state.warning_count; }

void err_write_log(const char* text) {
  const ErrorState& st = layer().state;
  if (st.file_open && st.file && text) std::fputs(text, st.file);
}

void err_log_text(const char* text) { err_write_log(text); }

void err_track_output(const std::string& path) {
  auto& list = layer().tracked_outputs;
  if (std::find(list.begin(), list.end(), path) == list.end()) list.push_back(path);
  install_crash_handlers();
}

void err_untrack_output(const std::string& path) {
  auto& list = layer().tracked_outputs;
  list.erase(std::remove(list.begin(), list.end(), path), list.end());
}

void err_remove_tracked_outputs() {
  for (const std::string& path : layer().tracked_outputs) ::unlink(path.c_str());
  layer().tracked_outputs.clear();
}

QString i18n_translate(const char* context, const char* latin1_source, const char* comment) {
  // Translators key their texts in UTF-8; the untranslated result is the
  // Latin-1 source itself.
  const QByteArray source = QString::fromLatin1(latin1_source).toUtf8();
  return QCoreApplication::translate(context, source.constData(), comment);
}

void i18n_install_translators(QCoreApplication& app, const QStringList& prefixes) {
  const QString root = QString::fromLocal8Bit(qgetenv("KOLVANEDIR"));
  if (root.isEmpty()) {
    msg_print_qstring(QStringLiteral("Fatal Error: please setup KOLVANEDIR environment variable.\n"),
                      stderr);
    cst_exit(7);
  }
  const QString dir = root + u'/' + QStringLiteral("lib") + u'/' + QStringLiteral("locale");
  if (!QFileInfo(dir).isDir()) {
    msg_print_qstring(QStringLiteral("Warning: directory doesn't exist '%1'\n").arg(dir), stderr);
    return;
  }
  const QString locale = QLocale::system().name();
  for (const QString& prefix : prefixes) {
    auto* translator = new QTranslator(&app);
    if (translator->load(prefix + locale, dir))
      QCoreApplication::installTranslator(translator);
    else
      delete translator;
  }
}
