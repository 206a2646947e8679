// The run of dravostartADA: the shared start, banner and command line of
// the template generators, the Ada front end started on the link files
// with the script compiler's message handler, the script opened (or, in
// metrics mode, only the old output backed up), the generation, and the
// report of the loaded units when FEADA95UNIT names a file.
#include "templates/ada/ada_tmpl.h"

#include "analysis/ada/fe.h"
#include "analysis/ada/messages.h"
#include "foundation/messages.h"
#include "scripts/ada/ada_flavour.h"
#include "templates/core/tmpl.h"
#include "templates/core/tmpl_files.h"
#include "templates/core/tmpl_script.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

bool metrics_mode = false;
bool front_end_started = false;

TmplBuild ada_build()
{
  TmplBuild build;
  build.language_word = "ADA95";
  build.translation_prefixes = {"squelet_", "kolvident_", "modbas_", "bibli_", "cab_"};
  build.register_catalogues = [] {
    msg_load_modbas_catalogue();
    msg_load_bibli_catalogue();
  };
  return build;
}

// Appends the report of the loaded units to the file FEADA95UNIT names.
void fe_finish()
{
  const char* report = std::getenv("FEADA95UNIT");
  if (!front_end_started || report == nullptr || *report == '\0')
    return;
  std::FILE* f = std::fopen(report, "a");
  if (f == nullptr)
    return;
  const std::string dashes(80, '-');
  const std::time_t now = std::time(nullptr);
  std::string date = std::ctime(&now);
  if (!date.empty() && date.back() == '\n')
    date.pop_back();
  std::fprintf(f, "%s\ndate : %s\ncurrent working directory : %s\n%s\n", dashes.c_str(), date.c_str(),
               QDir::currentPath().toLocal8Bit().constData(), dashes.c_str());
  fe_dump_units(f);
  std::fclose(f);
}

}  // namespace

bool ada_tmpl_metrics_mode() { return metrics_mode; }

const char* ada_tmpl_decode_options(int argc, char** argv)
{
  const char* metrics_dir = tmpl_decode_options(argc, argv, ada_build());
  metrics_mode = metrics_dir != nullptr;
  return metrics_dir;
}

void ada_tmpl_setup_front_end()
{
  const TmplRunState& s = tmpl_state();
  fe_init(2, 0);
  front_end_started = true;
  if (!s.adalink.empty())
    link_file_add(s.adalink.c_str(), 4);
  if (!s.standard.empty())
    link_file_add(s.standard.c_str(), 4);
}

bool ada_tmpl_open_script()
{
  TmplRunState& s = tmpl_state();
  tmpl_complete_file_name(s.generated_file, TMPL_KIND_PTU);
  if (!s.symbtab.empty())
    tmpl_complete_file_name(s.symbtab, TMPL_KIND_SMB);
  if (!s.std_define.empty())
    tmpl_complete_file_name(s.std_define, TMPL_KIND_DEF);
  ada_tmpl_setup_front_end();
  // An output that is one of the inputs under another name is refused
  // before the backup could rename the input away.
  tmpl_refuse_input_as_output(s.generated_file);
  tmpl_backup_generated(s.generated_file);
  if (metrics_mode)
    return true;
  TmplScript& script = tmpl_script();
  script.name = s.generated_file;
  return tmpl_open_file(script.name, script.handle, 1) == 1;
}

void ada_tmpl_close_script()
{
  if (metrics_mode)
    return;
  TmplScript& script = tmpl_script();
  if (script.handle != nullptr)
    tmpl_close_file(script.name, script.handle, 0);
  script.handle = nullptr;
}

int ada_tmpl_main(int argc, char** argv)
{
  QCoreApplication app(argc, argv);
  const TmplBuild build = ada_build();
  tmpl_start(app, build);
  fe_set_message_handler(ada_fe_message_handler);
  tmpl_banner(tmpl_tool_title(build.language_word));
  ada_tmpl_decode_options(argc, argv);
  if (ada_tmpl_open_script()) {
    lancer_generation();
    ada_tmpl_close_script();
  } else {
    tmpl_info("NOGENERAT", tmpl_state().generated_file);
  }
  fe_finish();
  err_finish();
}
