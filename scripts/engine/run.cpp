// Entry of a script compiler: set-up of the run, derivation of the file
// names, the compilation and every way the run ends.
#include "scripts/engine/engine.h"
#include "scripts/engine/run_state.h"

#include "foundation/files.h"
#include "foundation/files_settings.h"
#include "foundation/messages.h"
#include "foundation/ribbon.h"
#include "foundation/system.h"
#include "scripts/engine/command_line.h"
#include "scripts/engine/diag.h"
#include "scripts/engine/output.h"
#include "scripts/engine/reader.h"
#include "scripts/engine/scripts.h"
#include "scripts/engine/settings.h"
#include "scripts/engine/statements.h"
#include "scripts/engine/tdc.h"
#include "scripts/engine/vocab.h"

#include <QCoreApplication>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <unistd.h>

namespace {

const PtuFlavour* running_flavour;
PtuSettings settings;
[[maybe_unused]] const int run_state = ptu_run_state(running_flavour, settings);

// The line a crash prints, made in advance so that the handler only writes.
char crash_message[512];
std::size_t crash_message_length;

void prepare_crash_message()
{
  QString text;
  if (!msg_catalogue_lookup("INTERNERR", text))
    text = "%1internal error raised in  %2";
  text.replace("%1", "");
  text.replace("%2", "Module SFC");
  const QByteArray line = ("Kolvane-S-INTERNERR,  " + text + "\n").toLocal8Bit();
  crash_message_length = std::min<std::size_t>(line.size(), sizeof crash_message);
  std::memcpy(crash_message, line.constData(), crash_message_length);
}

// Signal 11: the internal error INTERNERR; only async-signal-safe calls.
extern "C" void ptu_on_signal(int)
{
  ssize_t ignored = write(STDERR_FILENO, crash_message, crash_message_length);
  (void)ignored;
  ptu_discard_outputs_on_signal();
  _exit(9);
}

std::string kind_extension(int kind) { return file_kind_extension(kind); }

std::string file_only(const std::string& path)
{
  std::string dir, name;
  file_split_path(path, dir, name);
  return name;
}

// Directory part of a path as written ("" when it has none).
std::string written_directory(const std::string& path)
{
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

void derive_file_names()
{
  PtuSettings& s = settings;
  std::string dir, name, ext, base;

  file_split_path(s.script_param, dir, name);
  file_split_extension(name, ext, base);
  if (name.find('.') == std::string::npos) {
    base = name;
    ext.clear();
  }
  const std::string ds = written_directory(s.script_param);
  const std::string bs = base;
  const std::string es = ext.empty() ? kind_extension(4) : ext;

  file_split_path(s.generated_param, dir, name);
  file_split_extension(name, ext, base);
  if (name.find('.') == std::string::npos) {
    base = name;
    ext.clear();
  }
  std::string dg;
  file_make_absolute(dg, dir);
  if (!dg.empty() && dg.back() != '/')
    dg += '/';
  const std::string bg = base;
  const std::string eg = ext.empty() ? ptu_language_constants(s.language_index).extension : ext;

  s.script_file = ds + bs + "." + es;
  s.generated_file = dg + bg + "." + eg;
  s.tdc_file = dg + bg + "." + kind_extension(0);
  s.results_name = !s.rioname.empty() ? s.rioname : bg + "." + kind_extension(2);
  std::string rio_dir = s.rio_directory.empty() ? dg : s.rio_directory;
  if (!rio_dir.empty() && rio_dir.back() != '/')
    rio_dir += '/';
  s.results_path = rio_dir + s.results_name;
  const std::string part_name = bg + ".i" + eg.substr(0, 2);
  s.class_part_file = s.syscomp_matched ? part_name : dg + part_name;
  s.segment_file = dg + bg + "." + kind_extension(5);
  s.listing_file = bs + "." + kind_extension(6);
  s.base_name = bg;
  s.near_file = dg + "ne_" + bg + "." + eg;

  // Names end up in C string literals, include lines and description records.
  for (const std::string* n : {&s.script_file, &s.generated_file, &s.tdc_file, &s.results_path,
                               &s.class_part_file, &s.listing_file})
    ptu_check_name_characters(*n);
  gen_include_name(s.no_path ? file_only(s.class_part_file) : s.class_part_file);
}

void write_header_records()
{
  const PtuSettings& s = settings;
  ptu_tdc_write("H0 " + s.date_text);
  ptu_tdc_write("E7 " + s.target);
  if (s.database)
    ptu_tdc_write("E20 " + s.dbms);
  if (s.learn) {
    if (s.data_given && !s.data_file.empty()) {
      std::string dir, name, absolute;
      file_split_path(s.data_file, dir, name);
      file_make_absolute(absolute, dir);
      if (!absolute.empty() && absolute.back() != '/')
        absolute += '/';
      ptu_tdc_write("E30 " + absolute + name);
    } else {
      ptu_tdc_write("E30");
    }
  }
  ptu_tdc_write("E8 7.0.0.1.031.001");
  ptu_tdc_write(std::string("E9 ") + ptu_language_constants(s.language_index).tdc_name + " " +
                s.language_name);
  std::string name, version;
  ptu_base_name_and_version(s.script_file, name, version);
  ptu_tdc_write("E6  " + name);
  name.clear();
  version.clear();
  if (s.source_given)
    ptu_base_name_and_version(s.source_file, name, version);
  ptu_tdc_write("E4  " + name);
  ptu_tdc_write("E5  " + version);
}

void ptu_compile()
{
  PtuSettings& s = settings;
  bool source_open = false;
  if (ptu_open_script_file(s.script_file) &&
      ptu_open_generated(s.generated_file, s.language_index, s.command_echo, s.date_text) &&
      ptu_open_class_part(s.class_part_file, s.language_index, s.command_echo, s.date_text) &&
      ptu_tdc_open(s.tdc_file, s.command_echo, s.date_text)) {
    std::string script_full;
    file_full_name(s.script_file.c_str(), script_full);
    if (ptu_flavour().description_preamble != nullptr)
      ptu_flavour().description_preamble();
    ptu_tdc_write("E11 0 " + script_full);
    ptu_tdc_write("C0 " + (s.command_given && !s.command.empty() ? s.command : s.command_echo));
    if (ptu_open_const_file(s.const_given ? s.const_file : std::string(), s.language_index,
                            s.command_echo, s.date_text)) {
      write_header_records();

      if (!s.analysed)
        ptu_scan_includes_and_version(s.script_file, F_PTU, "");
      if (s.source_given && !s.source_file.empty()) {
        ptu_maj_fic(A_OUVRIR, F_SOURCE, s.source_file);
        source_open = true;
        if (!s.analysed || !s.strver.empty())
          s.include_version = ptu_scan_includes_and_version(s.source_file, F_SOURCE, s.strver);
      }
      ptu_maj_fic(A_RESETER, F_PTU, s.script_file);

      GenerationNames names;
      names.results_path = s.no_path ? file_only(s.results_path) : s.results_path;
      names.class_part = s.no_path ? file_only(s.class_part_file) : s.class_part_file;
      names.program_name = s.base_name;
      names.segment_name = s.segment_file;
      names.version = s.include_version;
      names.summary = s.fast;
      names.compress = s.compress;
      names.expand = s.expand;
      ptu_set_generation_names(names);

      ptu_set_current_line(-1);
      ptu_read_script();
      ptu_finish_generation();
    }
  }
  ptu_close_all_scripts();
  const bool failed = ptu_error_count() > 0;
  ptu_close_class_part(failed);
  ptu_close_const_file(failed);
  ptu_tdc_close(failed);
  ptu_close_generated(failed);
  if (source_open)
    ptu_maj_fic(A_FERMER_SAUV, F_SOURCE, s.source_file);
}

}  // namespace

PtuSettings& ptu_settings() { return settings; }
bool ptu_noexcep() { return settings.restrictions[R_NOEXCEP]; }
const PtuFlavour& ptu_flavour() { return *running_flavour; }

void ptu_main(int argc, char** argv, const PtuFlavour& flavour)
{
  running_flavour = &flavour;
  // A process that compiles several scripts (a fuzz target) brings its own
  // application, with its translators, and keeps it from run to run.
  std::optional<QCoreApplication> app;
  if (QCoreApplication::instance() == nullptr) {
    app.emplace(argc, argv);
    QStringList prefixes;
    for (const char* p : flavour.translation_prefixes)
      prefixes << p;
    i18n_install_translators(*app, prefixes);
  }
  flavour.register_catalogues();
  prepare_crash_message();

  struct sigaction action = {};
  action.sa_handler = ptu_on_signal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGSEGV, &action, nullptr);

  int known = 0;
  std::string bad;
  ptu_set_script_language(lang_from_env(known, bad));
  date_now_text(settings.date_text);

  strid_init();
  ptu_info("STARTEXEC", std::string("Ostrand(R) Halcyra(R) Kolvane ") + flavour.title +
                            " 7.0.0.1.031.001");
  if (std::getenv("DRAVO_SUPPRESS_COPYRIGHT") == nullptr)
    ptu_info("COPYRIGHT", "Copyright (C) the makers of Ostrand(R) Halcyra(R) Kolvane. "
                          "All rights reserved.");

  if (flavour.analyse_options != nullptr)
    flavour.analyse_options(argc, argv);
  else
    ptu_analyse_command_line(argc, argv);
  if (settings.language_index != 2)
    settings.subsystem = false;
  tool_settings().current_language = settings.language_index;
  tool_settings().harness_class = settings.class_name;
  // A flavour without a runtime header (Ada) looks for none.
  if (flavour.runtime_include_variable != nullptr)
    ptu_init_constants(settings.no_path, flavour.runtime_include_variable);
  derive_file_names();

  ptu_open_error_file(settings.listing_file);
  ptu_write_listing_header(flavour.title, settings.listing_file, settings.command_echo,
                           settings.date_text);
  if (settings.analysed && flavour.prepare_analysis != nullptr)
    flavour.prepare_analysis();
  ptu_compile();
  ptu_end_run();
}
