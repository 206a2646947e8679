// The message layer of the system-test tools over the foundation's.
#include "scripts/system/messages.h"

#include "foundation/syscalls.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {

MsgArg blank_if_null(const char* text) { return MsgArg(text ? text : " "); }

// A line of a code without text: the prefix alone, counted and ended as
// the foundation does for coded lines.
void report_without_text(unsigned kind, const char* code)
{
  static const char letters[] = {'S', 'F', 'E', 'W', 'I'};
  const QString line = QStringLiteral("Kolvane-%1-%2,  \n")
                           .arg(QChar::fromLatin1(letters[kind]), QString::fromLatin1(code));
  ErrorState& st = err_state();
  if (kind == MSG_ERROR)
    ++st.error_count;
  else if (kind == MSG_WARNING)
    ++st.warning_count;
  if (st.echo)
    msg_print_qstring(line, stderr);
  if (st.file_open && st.file)
    msg_print_qstring(line, st.file);
  if (kind == MSG_FATAL || kind == MSG_INTERNAL) {
    err_remove_tracked_outputs();
    cst_close_message_file();
    cst_exit(kind == MSG_FATAL ? 7 : 9);
  }
}

}  // namespace

void dvs_install_translators(QCoreApplication& app, const QStringList& prefixes)
{
  const QString root = QString::fromLocal8Bit(qgetenv("KOLVANEDIR"));
  if (root.isEmpty()) {
    msg_print_qstring(QStringLiteral("Fatal Error: please setup KOLVANEDIR environment variable.\n"),
                      stderr);
    cst_exit(-1);
  }
  const QString dir = root + QStringLiteral("/lib/locale");
  if (!QFileInfo(dir).isDir()) {
    msg_print_qstring(QStringLiteral("Fatal Error: directory doesn't exist '%1'\n").arg(dir), stderr);
    cst_exit(-1);
  }
  i18n_install_translators(app, prefixes);
}

void dvs_register_catalogues()
{
  msg_load_dvs_catalogue();
  msg_load_bibli_catalogue();
  msg_load_modbas_catalogue();
  msg_load_anaccpp_catalogue();
}

void dvs_report(unsigned kind, const char* code, const MsgArg& a, const MsgArg& b)
{
  if (kind > MSG_INFO)
    return;
  QString text;
  if (!msg_catalogue_lookup(QString::fromLatin1(code), text)) {
    report_without_text(kind, code);
    return;
  }
  switch (kind) {
    case MSG_INTERNAL: err_internal(code, a, b);
    case MSG_FATAL: err_fatal(code, a, b);
    case MSG_ERROR: err_error(code, a, b); break;
    case MSG_WARNING: err_warning(code, a, b); break;
    default: err_info(code, a, b); break;
  }
}

QString dvs_location_prefix(const char* file, int line)
{
  if (file && *file)
    return QStringLiteral("[%1:%2] ").arg(QString::fromLocal8Bit(file), QString::number(line));
  if (line != 0)
    return QStringLiteral("[%1] ").arg(line);
  return QStringLiteral(" ");
}

void err_display_positioned_dvs(unsigned kind, const char* code, const MsgArg& arg,
                                const char* file, int line)
{
  dvs_report(kind, code, MsgArg(dvs_location_prefix(file, line)), arg);
}

void err_info_c(const char* code, const char* a, const char* b)
{
  dvs_report(MSG_INFO, code, blank_if_null(a), blank_if_null(b));
}

void err_warning_c(const char* code, const char* a, const char* b)
{
  dvs_report(MSG_WARNING, code, blank_if_null(a), blank_if_null(b));
}

void err_fatal_c(const char* code, const char* a, const char* b)
{
  dvs_report(MSG_FATAL, code, blank_if_null(a), blank_if_null(b));
  cst_exit(7);
}

void err_internal_c(const char* code, const char* a, const char* b)
{
  dvs_report(MSG_INTERNAL, code, blank_if_null(a), blank_if_null(b));
  cst_exit(9);
}

void err_display_positioned_c(unsigned kind, const char* code, const char* text, const char* file,
                              int line)
{
  err_display_positioned_dvs(kind, code, blank_if_null(text), file, line);
}
