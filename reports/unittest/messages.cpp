// Reporting operations of the report generator: every diagnostic goes to
// the run's sink; fatal and internal errors close the channels first.
#include "reports/unittest/run.h"

#include "foundation/messages.h"

namespace postpro {
namespace {

QString local(std::string_view text) {
  return QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(text.size()));
}

[[noreturn]] void end_run(Run& run, Severity severity, const char* code, const QString& arg) {
  run.sink->report(severity, code, arg);
  throw RunEnded{severity == Severity::Fatal ? 7 : 9};
}

}  // namespace

void rep_info(Run& run, const char* code, std::string_view argument) {
  run.sink->report(Severity::Info, code, local(argument));
}

void rep_warning(Run& run, const char* code, std::string_view argument) {
  run.sink->report(Severity::Warning, code, local(argument));
}

void rep_warning_qs(Run& run, const char* code, const QString& argument) {
  run.sink->report(Severity::Warning, code, argument);
}

void rep_error(Run& run, const char* code, std::string_view argument) {
  run.sink->report(Severity::Error, code, local(argument));
}

void rep_fatal(Run& run, const char* code, std::string_view argument) {
  fic_close_all(run);
  end_run(run, Severity::Fatal, code, local(argument));
}

void rep_fatal_qs(Run& run, const char* code, const QString& argument) {
  fic_close_all(run);
  end_run(run, Severity::Fatal, code, argument);
}

void rep_inconsistent(Run& run, std::string_view what) {
  // Reports made from a description that does not hold together must not
  // replace earlier ones.
  run.channel[CH_RO].failed = run.channel[CH_ROD].failed = true;
  rep_fatal(run, "TDCINCOHE", run.channel[CH_TDC].name + ": " + std::string(what));
}

void rep_internal(Run& run, const char* code, std::string_view argument) {
  fic_close_all(run);
  end_run(run, Severity::Internal, code, local(argument));
}

void rep_internal_qs(Run& run, const char* code, const QString& argument) {
  end_run(run, Severity::Internal, code, argument);
}

QString rep_tr(const char* text) {
  return i18n_translate("Error Parameter", text);
}

void msg_load_postpro_catalogue() {
  static bool loaded = false;
  if (loaded) return;
  loaded = true;
  struct Entry {
    const char* code;
    const char* context;
    const char* text;
  };
  static const Entry entries[] = {
      {"LEXERRDDT", "Fatal Error (postpro)", "%1lexical error : %2"},
      {"ILLCHAR", "Error (postpro)", "%1Illegal character : %2"},
      {"RIOMATCH", "Information (postpro)", "%1TDC and RIO file signatures do not match"},
  };
  for (const Entry& e : entries) {
    const std::string comment = std::string("Error code is \"") + e.code + "\"";
    msg_catalogue_insert(QString::fromLatin1(e.code),
                         i18n_translate(e.context, e.text, comment.c_str()));
  }
}

}  // namespace postpro
