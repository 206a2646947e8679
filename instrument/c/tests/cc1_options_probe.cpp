// Development probe of dravocc1's command line: decodes its arguments as
// dravocc1 does and prints the run settings. CC1_MARKS=a,b,c also prints the
// marks that the options put on those interned names.
#include "instrument/c/alpha.h"
#include "instrument/c/driver.h"
#include "instrument/c/messages.h"
#include "instrument/c/options.h"

#include <QCoreApplication>
#include <QTranslator>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::string list_text(const counted_list* list) {
  std::string out = "[";
  for (const counted_list* c = list; c; c = c->next) {
    out += alpha_view(static_cast<const alpha*>(c->key));
    if (c->next) out += ' ';
  }
  return out + "]";
}

std::string optional_text(const std::optional<std::string>& text) {
  return text ? "'" + *text + "'" : "none";
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  auto translators = cc1_startup(argc, argv);
  Cc1Options o;
  if (!cc1_parse_options(argc, argv, &o)) msg_fatal_error(QStringLiteral("Error(s) in command line"));
  std::printf("coverage=0x%X duv=%d metrics=%d source=%d info=%d scope=%d\n", o.coverage, o.duv, o.metrics,
              o.source, o.info, o.scope);
  std::printf("runtime=%d trace=%d before_return_expr=%d mempro=%d perfpro=%d perfpro_process=%d\n", o.runtime,
              o.trace, o.before_return_expr, o.mempro, o.perfpro, o.perfpro_process);
  std::printf("compact=%d count=%d keep=%d no_path=%d no_full_path_key=%d no_include=%d no_dline=%d "
              "no_inspect_all=%d\n",
              o.compact, o.count, o.keep, o.no_path, o.no_full_path_key, o.no_include, o.no_dline,
              o.no_inspect_all);
  std::printf("src='%s' instr='%s' def_file='%s'\n", o.src.c_str(), o.instr.c_str(), o.def_file.c_str());
  std::printf("fdc_name=%s fdc_dir=%s tsf_name=%s tsf_dir=%s comment=%s main=%s\n",
              optional_text(o.fdc_name).c_str(), optional_text(o.fdc_dir).c_str(),
              optional_text(o.tsf_name).c_str(), optional_text(o.tsf_dir).c_str(),
              std::string(alpha_view(o.comment)).c_str(), std::string(alpha_view(o.main_name)).c_str());
  std::printf("files=%s exfiles=%s units=%s exunits=%s\n", list_text(o.files).c_str(), list_text(o.exfiles).c_str(),
              list_text(o.units).c_str(), list_text(o.exunits).c_str());
  std::printf("noinstr_dirs=%s noinspect_dirs=%s set_names=%s\n", list_text(o.noinstr_dirs).c_str(),
              list_text(o.noinspect_dirs).c_str(), list_text(o.set_names).c_str());
  if (const char* names = std::getenv("CC1_MARKS")) {
    std::string all(names);
    for (std::size_t start = 0; start <= all.size();) {
      std::size_t comma = all.find(',', start);
      std::string name = all.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
      alpha* a = alpha_intern(std::string_view(name));
      std::printf("marks %s=0x%X\n", name.c_str(), a ? a->marks : 0u);
      if (comma == std::string::npos) break;
      start = comma + 1;
    }
  }
  return 0;
}
