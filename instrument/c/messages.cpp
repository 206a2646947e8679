// Message display, counts, checked memory, environment, crash clean-up and
// the studio log of the C instrumentor.
#include "instrument/c/messages.h"
#include "foundation/run_state.h"

#include "foundation/syscalls.h"

#include <QCoreApplication>
#include <QDate>
#include <QLocale>
#include <QTime>
#include <QTranslator>
#include <QByteArray>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <unistd.h>

namespace {

[[maybe_unused]] const char ident[] = "@(#) Kolvane C instrumentor messages 7.0.0.1";

QString g_product = QStringLiteral("Kolvane");
QString g_program = QStringLiteral("<unnamed binary>");
std::string g_token;
bool g_token_set = false;
bool g_crash_installed = false;
int g_errors = 0;
int g_warnings = 0;

std::string g_log_path;
FILE* g_log = nullptr;

// Texts the crash and out-of-memory paths print; formatted ahead of time
// because nothing may be formatted or allocated once they run.
std::string g_crash_text;
std::string g_nomem_text;

// Temporaries to remove on a crash or an abnormal end. Cells are only ever
// added at the head and emptied in place, so a signal handler can walk the
// chain at any moment.
struct TempCell {
  std::atomic<char*> path;
  TempCell* next;
};
std::atomic<TempCell*> g_temps{nullptr};
bool g_temp_atexit = false;

void remove_temps_signal_safe() {
  for (TempCell* c = g_temps.load(); c; c = c->next) {
    char* p = c->path.load();
    if (p) unlink(p);
  }
}

void remove_temps_at_exit() {
  remove_temps_signal_safe();
}

// A run ended early leaves its temporaries and the studio log as the end of
// the process would find them: they go the same way. The handlers and the
// clean-up at exit stay installed.
[[maybe_unused]] const int run_state_kept = (run_state_add([] {
  remove_temps_signal_safe();
  for (TempCell* c = g_temps.load(); c; c = c->next) std::free(c->path.exchange(nullptr));
  log_close_studio_log();
}), run_state(g_product, g_program, g_token, g_token_set, g_errors, g_warnings, g_log_path, g_crash_text,
              g_nomem_text));

void write_all(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    ssize_t n = write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
}

QString format_message(const char* format, const char* comment, const QString& text) {
  return tr_text("Display Message", format, comment).arg(g_product, g_program, text);
}

void prepare_fixed_texts() {
  QString crash = format_message("%1 %2 - INTERNAL ERROR: %3\n",
      "Used for internal error message\n%1: product name\n%2: executable name\n%3: message to display",
      tr_text("Internal Error", "Please, contact your support"));
  g_crash_text = crash.toLocal8Bit().toStdString() + "\n";
  QString nomem = format_message("%1 %2 - FATAL ERROR: %3\n",
      "Used for fatal error message\n%1: product name\n%2: executable name\n%3: message to display",
      tr_text("Fatal Error", "No memory left", "program failed on memory allocation"));
  g_nomem_text = nomem.toLocal8Bit().toStdString();
}

[[noreturn]] void out_of_memory() {
  write_all(2, g_nomem_text.data(), g_nomem_text.size());
  cst_exit(7);
}

void new_handler() {
  out_of_memory();
}

// The crash handler needs its own stack so that a stack overflow is caught too.
void install_crash_handler() {
  static std::byte alt_stack[64 * 1024];
  stack_t st{};
  st.ss_sp = alt_stack;
  st.ss_size = sizeof alt_stack;
  sigaltstack(&st, nullptr);
  struct sigaction sa{};
  sa.sa_handler = msg_on_crash;
  sa.sa_flags = SA_ONSTACK | SA_RESETHAND;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGSEGV, &sa, nullptr);
}

}  // namespace

QString tr_text(const char* context, const char* text, const char* comment) {
  if (QCoreApplication::instance())
    return QCoreApplication::translate(context, text, comment);
  return QString::fromUtf8(text);
}

std::vector<std::unique_ptr<QTranslator>> msg_install_translators(std::initializer_list<const char*> prefixes,
                                                                   const std::string& locale_dir) {
  std::vector<std::unique_ptr<QTranslator>> translators;
  for (const char* prefix : prefixes) {
    auto translator = std::make_unique<QTranslator>();
    if (translator->load(QString::fromLatin1(prefix) + QLocale::system().name(), QString::fromLocal8Bit(locale_dir.c_str()))) {
      QCoreApplication::installTranslator(translator.get());
      translators.push_back(std::move(translator));
    }
  }
  return translators;
}

namespace {

void write_local(FILE* stream, const QString& text) {
  QByteArray bytes = text.toLocal8Bit();
  std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stream);
}

}  // namespace

void msg_write_version_banner(FILE* stream, const char* prefix, const char* suffix, const VersionText& version) {
  QString pre = QString::fromLocal8Bit(prefix), post = QString::fromLocal8Bit(suffix);
  write_local(stream, tr_text("Version", "%1 %2 %3 %4 %5\n", "%1 is a prefix, %2 a product name, %3 a module name")
                          .arg(pre, tr_text("KolvIdent", version.product_title), tr_text("Version", version.module),
                               QString::fromLatin1(version.full_version), post));
  write_local(stream, tr_text("Version", "%1 Build Number: %2 %3\n", "%1 is a prefix, %2 a build number, %3 a suffix")
                          .arg(pre, QString::fromLatin1(version.build_number), post));
  write_local(stream, tr_text("Version", "%1 Copyright Ostrand Halcyra %2 %3\n",
                              "%1 is a prefix, %2 the year of compilation, %3 a suffix")
                          .arg(pre, QStringLiteral("2007"), post));
  write_local(stream, tr_text("Version", "%1   Date : %2 %3 %4\n", "%1 is a prefix, %2 a date, %3 a time, %4 a suffix")
                          .arg(pre, QDate(version.year, version.month, version.day).toString(Qt::ISODate),
                               QTime(version.hour, version.minute).toString(Qt::ISODate), post));
  write_local(stream, tr_text("Version", "%1    OS : %2 %3\n",
                              "%1 is a string prefix, %2 the operating system name, %3 a string suffix")
                          .arg(pre, tr_text("Version", "ms-dos", "Operating system name"), post));
}

void msg_set_program(const QString& product, const QString& program, const char* token) {
  g_product = product;
  g_program = program;
  g_token_set = token != nullptr;
  g_token = token ? token : "";
  prepare_fixed_texts();
  std::set_new_handler(new_handler);
  if (!g_crash_installed) {
    g_crash_installed = true;
    install_crash_handler();
  }
}

const char* msg_tool_token() {
  return g_token_set ? g_token.c_str() : nullptr;
}

void msg_emit(const QString& text) {
  QByteArray bytes = text.toLocal8Bit();
  std::fflush(stdout);
  std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stderr);
  std::fflush(stderr);
}

void msg_fatal_error(const QString& text) {
  msg_emit(format_message("%1 %2 - FATAL ERROR: %3\n",
      "Used for fatal error message\n%1: product name\n%2: executable name\n%3: message to display", text));
  cst_exit(7);
}

void msg_internal_error(const QString& text, const char* file, int line) {
  msg_emit(format_message("%1 %2 - INTERNAL ERROR: %3\n",
      "Used for internal error message\n%1: product name\n%2: executable name\n%3: message to display", text));
  if (file)
    msg_emit(QStringLiteral("[%1:%2]\n").arg(QString::fromLocal8Bit(file)).arg(line));
  else
    msg_emit(QStringLiteral("\n"));
  cst_exit(9);
}

void msg_panic() {
  msg_emit(tr_text("Display Message", "%1 %2: Cannot recover from earlier errors ...\n",
      "Used to display Panic Error messages\n%1: product name\n%2: executable name")
      .arg(g_product, g_program));
  cst_exit(7);
}

void msg_error(const QString& text) {
  msg_emit(format_message("%1 %2 - ERROR: %3\n",
      "Used for user errors messages\n%1: product name\n%2: executable name\n%3: message to display", text));
  ++g_errors;
}

void msg_warning(const QString& text) {
  msg_emit(format_message("%1 %2 - WARNING: %3\n",
      "Used for warning messages\n%1: product name\n%2: executable name\n%3: message", text));
  ++g_warnings;
}

void msg_info(const QString& text) {
  msg_emit(format_message("%1 %2 - INFO: %3\n",
      "Used for information messages%1:product name\n%2: executable name\n%3: message to print", text));
}

void msg_counts(int* errors, int* warnings) {
  if (errors) *errors = g_errors;
  if (warnings) *warnings = g_warnings;
}

// Runs on a segmentation violation: only async-signal-safe calls from here on.
void msg_on_crash(int) {
  if (g_crash_text.empty()) {
    static const char fallback[] = "Kolvane - INTERNAL ERROR: Please, contact your support\n\n";
    write_all(2, fallback, sizeof fallback - 1);
  } else {
    write_all(2, g_crash_text.data(), g_crash_text.size());
  }
  remove_temps_signal_safe();
  _exit(9);
}

void* mem_alloc(std::size_t size) {
  void* block = std::calloc(size ? size : 1, 1);
  if (!block) out_of_memory();
  return block;
}

void* mem_realloc(void* block, std::size_t size) {
  if (!block) return mem_alloc(size);
  void* grown = std::realloc(block, size ? size : 1);
  if (!grown) out_of_memory();
  return grown;
}

void mem_free(void* block) {
  std::free(block);
}

std::string str_dup_upper(const char* text) {
  std::string copy = text ? text : "";
  for (char& c : copy)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return copy;
}

const char* env_get(const char* name, bool required) {
  const char* value = std::getenv(name);
  if (!value && required)
    msg_fatal_error(tr_text("Assertion", "Environment variable not defined: %1", "%1 is the variable name")
                        .arg(QString::fromLocal8Bit(name)));
  return value;
}

void env_release(const char*) {}

void log_open_studio_log(const char* path) {
  if (!path || !*path) return;
  g_log_path = path;
  g_log = std::fopen(path, "a");
  if (!g_log) {
    msg_warning(tr_text("User Warning", "Cannot append to Studio Log File: %1 %2",
                        "%1: is the log file name\n%2 a system error message")
                    .arg(QString::fromLocal8Bit(path), QString::fromLocal8Bit(std::strerror(errno))));
    return;
  }
  std::atexit(log_close_studio_log);
}

void log_studio_file(const char* kind, const char* path) {
  if (!g_log) return;
  std::fprintf(g_log, "%s %s\n", kind, path);
  std::fflush(g_log);
}

void log_close_studio_log() {
  if (g_log) std::fclose(g_log);
  g_log = nullptr;
}

void msg_track_temp(const std::string& path) {
  if (!g_temp_atexit) {
    g_temp_atexit = true;
    std::atexit(remove_temps_at_exit);
  }
  // A cell emptied earlier is used again, so that a tool that goes on from
  // run to run keeps a chain as long as its outputs at one time.
  for (TempCell* c = g_temps.load(); c; c = c->next)
    if (!c->path.load()) {
      c->path.store(strdup(path.c_str()));
      return;
    }
  auto* cell = new TempCell;
  cell->path.store(strdup(path.c_str()));
  cell->next = g_temps.load();
  g_temps.store(cell);
}

void msg_untrack_temp(const std::string& path) {
  for (TempCell* c = g_temps.load(); c; c = c->next) {
    char* p = c->path.load();
    if (p && path == p) {
      // The cell is emptied before its text goes: a crash handler running in
      // between sees no path.
      c->path.store(nullptr);
      std::free(p);
      return;
    }
  }
}
