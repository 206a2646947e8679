// The analyser's message callback slot and its two ready-made callbacks.
#include "analysis/cxx/cerror.h"

#include "foundation/messages.h"

#include <QString>

namespace {
AnaMessageCallback g_callback = cxx_default_message;
int g_seen = 0;
}  // namespace

void cxx_emit_message(unsigned int severity, const char* code, const QString* argument,
                      const char* file, int line)
{
  if (g_callback)
    g_callback(severity, code, argument, file, line);
}

void cxx_note_message(unsigned int, const char*, const QString*, const char*, int)
{
  g_seen = 1;
}

void cxx_default_message(unsigned int severity, const char* code, const QString* argument,
                         const char* file, int line)
{
  // Without this, a fatal diagnostic of a tool that installed nothing would
  // be lost and the run would go on with a half-read input. The preprocessor
  // also reports codes of the shared catalogue (IMPOUVFIC, FILNOTANA); the
  // analyser's own texts of the codes both catalogues hold (EXPERRONE) win.
  msg_load_anaccpp_catalogue();
  msg_load_bibli_missing_codes();
  err_display_positioned(severity, code, argument ? MsgArg(*argument) : MsgArg(QString()),
                         file, line);
}

AnaMessageCallback cxx_set_message_callback(AnaMessageCallback callback)
{
  AnaMessageCallback previous = g_callback;
  g_callback = callback ? callback : cxx_default_message;
  return previous;
}

AnaMessageCallback cxx_message_callback()
{
  return g_callback;
}

int cxx_message_seen()
{
  return g_seen;
}

void cxx_reset_message_seen()
{
  g_seen = 0;
}
