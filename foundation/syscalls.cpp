// Checked system calls used on the way out of a run.
#include "foundation/syscalls.h"

#include "foundation/messages.h"

#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace {
CstExitHandler g_exit_handler = nullptr;
}  // namespace

CstExitHandler cst_set_exit_handler(CstExitHandler handler) {
  CstExitHandler previous = g_exit_handler;
  g_exit_handler = handler;
  return previous;
}

void cst_throw_on_exit(int status) { throw CstRunEnded{status}; }

void cst_exit(int status) {
  std::fflush(stderr);
  std::fflush(stdout);
  if (g_exit_handler) g_exit_handler(status);
  std::exit(status);
}

int cst_unlink(const char* path) { return ::unlink(path) == 0 ? 0 : -1; }

void cst_fclose(FILE* file) {
  if (std::fclose(file) != 0) {
    cst_fatal_call(QStringLiteral("fclose"));
    cst_exit(7);
  }
}

const char* cst_strstr(const char* text, const char* searched) {
  return std::strstr(text, searched);
}

void cst_close_message_file() {
  ErrorState& st = err_state();
  if (!st.file_open) return;
  st.file_open = false;
  FILE* f = st.file;
  st.file = nullptr;
  cst_fclose(f);
}

void cst_fatal_call(const QString& function) {
  const QString text =
      i18n_translate("Fatal Error (cstsyst)",
                     "FATAL ERROR on '%1',\n Please contact your administrative.",
                     "'%1' is a function name");
  msg_print_qstring(QString(text).replace(QStringLiteral("%1"), function), stderr);
}
