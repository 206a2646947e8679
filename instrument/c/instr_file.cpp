// The instrumented file: information banner, header of macro definitions
// and declarations, the preprocessed source with every probe inserted; the
// coverage description files finished, discarded or merged; the kept copy.
#include "instrument/c/instr_file.h"
#include "foundation/run_state.h"

#include "instrument/c/active_lines.h"
#include "instrument/c/alpha.h"
#include "instrument/c/driver.h"
#include "instrument/c/fdc.h"
#include "instrument/c/messages.h"
#include "instrument/c/modif.h"
#include "instrument/c/options.h"
#include "instrument/c/paths.h"
#include "instrument/c/pragmas.h"
#include "instrument/c/probes.h"
#include "instrument/c/probes_cond.h"
#include "instrument/c/probes_trace.h"
#include "instrument/c/rik.h"
#include "instrument/c/scopes.h"
#include "instrument/c/tree.h"
#include "instrument/c/tsf.h"

#include <QString>

#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace {

[[maybe_unused]] const char ident[] = "@(#) Kolvane C instrumentor instrumented file 7.0.0.1";

QString qs(std::string_view text) {
  return QString::fromLocal8Bit(text.data(), static_cast<int>(text.size()));
}

// Header output: lines written so far, and the texts queued at the "nothing before" place.
long g_lines = 1;
int32_t g_queued = 0;
// The instrumented file being written, closed by a run that ends early.
FILE* g_output = nullptr;
[[maybe_unused]] const int run_state_kept = (run_state_add([] {
  if (g_output) std::fclose(g_output);
  g_output = nullptr;
}), run_state(g_lines, g_queued));

long count_line_ends(std::string_view text) {
  long n = 0;
  for (char c : text)
    if (c == '\n') ++n;
  return n;
}

void header_put(FILE* out, const std::string& text) {
  HeaderPut(out, text.c_str());
}

// Creates <instr> under a temporary name beside it; the name comes back in `temp`.
FILE* create_output(const Cc1Options* options, std::string* temp) {
  auto cannot_create = [&] {
    msg_fatal_error(tr_text("Fatal Error", "Cannot create instrumented file %1", "%1 : the instrumented file")
                        .arg(qs(options->instr)));
  };
  *temp = options->instr + ".XXXXXX";
  int fd = mkstemp(temp->data());
  if (fd < 0) cannot_create();
  msg_track_temp(*temp);
  mode_t mask = umask(0);
  umask(mask);
  fchmod(fd, 0666 & ~mask);
  FILE* out = fdopen(fd, "w");
  if (!out) cannot_create();
  return out;
}

// Discards the descriptions that received no record.
void discard_empty_descriptions(const Cc1Options* options, const SrcPos& end_of_unit) {
  const std::vector<fdc_file*>& files = fdc_files();
  bool all_discarded = true;
  for (fdc_file* f : files) {
    if (fdc_has_records(f))
      all_discarded = false;
    else
      fdc_discard(f);
  }
  if (!files.empty() && all_discarded && options->coverage && FileNotExcluded(end_of_unit))
    msg_info(tr_text("User Info", "No branches of requested coverage types can be found in file %1; no FDC generated",
                     "%1 : the source file")
                 .arg(qs(alpha_view(end_of_unit.file))));
}

// A path shown relative to the current directory when it lies in it.
std::string relative_to_cwd(const std::string& path) {
  const std::string& cwd = cwd_get();
  return path.compare(0, cwd.size(), cwd) == 0 ? path.substr(cwd.size()) : path;
}

}  // namespace

void HeaderPut(FILE* out, const char* text) {
  const NothingBeforeMark& mark = nothing_before_mark();
  if (!mark.set) {
    std::fputs(text, out);
    g_lines += count_line_ends(text);
    return;
  }
  ModifPos at{mark.phys_line, mark.column};
  modif_list* list = &probe_state().modifs;
  if (g_queued == 0) {
    const modif* first = modif_first(list);
    if (first && first->positioned &&
        (first->pos.line < at.line || (first->pos.line == at.line && first->pos.column <= at.column)))
      msg_fatal_error(tr_text("Fatal Error", "Misplaced pragma dravo \"nothing before\" %1")
                          .arg(qs(location_format(alpha_view(mark.file), mark.line - 1))));
  }
  modif_add(list, &at, 0x7ffffffe - g_queued, false, true, text);
  ++g_queued;
}

void WriteInstrHeader(FILE* out, const SrcPos& end_of_unit) {
  const Cc1Options* o = probe_state().options;
  QString main_name = qs(alpha_view(end_of_unit.file));
  if (o->coverage && fdc_files().empty() && FileNotExcluded(end_of_unit))
    msg_info(tr_text("User Info", "No branches of requested coverage types can be found in file %1; no FDC generated",
                     "%1 : the source file")
                 .arg(main_name));
  if (o->runtime && tsf_files().empty() && FileNotExcluded(end_of_unit))
    msg_info(tr_text("User Info", "No observable routine can be found in file %1; no TSF generated", "%1 : the main file")
                 .arg(main_name));

  HeaderPut(out, "\n#define DVL_C_INSTRUMENTOR\n");
  if (trace_state().start_of_main) HeaderPut(out, "\n#define _DVU_GENERATED_FILE\n");
  if (o->coverage) {
    HeaderPut(out, "\n#define USE_DVC 1\n");
    HeaderPut(out, o->compact ? "\n#define DVC_INFORMATION 1\n"
                   : o->count ? "\n#define DVC_INFORMATION 2\n"
                              : "\n#define DVC_INFORMATION 0\n");
    if (o->coverage & COV_CF) HeaderPut(out, "\n#define _DVC_FORCEEVALUATION\n");
  }
  if (o->trace) HeaderPut(out, "\n#define USE_DVT 1\n");
  if (o->mempro) {
    HeaderPut(out, "\n#define USE_DVP 1\n");
    HeaderPut(out, trace_parse_globals_needed());
  }
  if (o->perfpro) {
    HeaderPut(out, "\n#define USE_DVQ 1\n");
    HeaderPut(out, "#ifndef DVL_OS_CLOCK\n#define DVL_OS_CLOCK 1\n#endif\n#ifndef DVL_PROCESS_CLOCK\n"
                   "#define DVL_PROCESS_CLOCK 2\n#endif\n");
    HeaderPut(out, o->perfpro_process ? "#define DVL_CLOCK_KIND DVL_PROCESS_CLOCK\n\n"
                                      : "#define DVL_CLOCK_KIND DVL_OS_CLOCK\n\n");
  }
  if (o->set_names) {
    SetOptions definitions = setopt_load();
    for (counted_list* c = o->set_names; c; c = c->next) {
      std::string name(alpha_view(static_cast<alpha*>(c->key)));
      auto found = definitions.find(name);
      if (found != definitions.end())
        header_put(out, "\n" + found->second);
      else
        msg_warning(tr_text("User Warning", "there is no definition for -set argument %1", "%1: argument given to -set")
                        .arg(qs(name)));
    }
  }
  if (o->no_path) {
    HeaderPut(out, "\n#include \"TP.h\"\n\n");
  } else {
    const char* target = env_get("DVLTGT", true);
    header_put(out, "\n#include \"" + path_join(path_join(target, "lib"), "TP.h") + "\"\n\n");
  }
  if ((o->coverage & 0x600) && o->info)
    HeaderPut(out, "#ifndef _DVC_COND_END_1\n #error \"Incompatible release of dvc.h, please re-save your TDP using "
                   "the TDP Editor\"\n#endif\n\n");
  if (o->coverage) WriteCondConstTables(out);
  for (const fdc_file* f : fdc_files()) {
    std::string n = std::to_string(f->number);
    struct Table {
      const char* kind;
      uint32_t count;
    };
    const Table tables[] = {{"PROC", f->procs}, {"CALL", f->calls}, {"BLOC", f->blocks}, {"COND", f->branches}};
    std::string text;
    for (const Table& t : tables)
      if (t.count) text += std::string("_DVC_DECLARE_") + t.kind + "(" + n + "," + std::to_string(t.count) + ")\n";
    char numbers[64];
    std::snprintf(numbers, sizeof numbers, "0x%lXUL,0x%lXUL,", static_cast<unsigned long>(f->key),
                  static_cast<unsigned long>(f->checksum));
    text += "_DVC_DECLARE(" + n + "," + numbers;
    for (std::size_t i = 0; i < 4; ++i) {
      const Table& t = tables[i];
      if (t.count)
        text += std::to_string(t.count) + ",_DVC_TAB_" + t.kind + "(" + n + ")";
      else
        text += "0,0";
      text += i < 3 ? "," : ")\n\n";
    }
    header_put(out, text);
  }
  WriteTraceHeader(out);
}

void InstrFile(CNode* unit, Cc1Options* options) {
  SrcPos end_of_unit = unit ? unit->end : SrcPos{};
  fdc_set_temporary_mode();
  fdc_set_file_name(options->fdc_name);
  fdc_set_directory(options->fdc_dir);
  fdc_set_full_path_key(!options->no_full_path_key);
  fdc_set_instr_mark("#i5");
  trace_writer_setup(options);
  probe_state_start(options, unit);
  cond_tables_start();
  rik_free_all();
  trace_state_start();
  g_lines = 1;
  g_queued = 0;

  InstrTopLevel(unit);

  std::string temp;
  FILE* out = create_output(options, &temp);
  g_output = out;
  if (options->info) g_lines += version_banner_write(out, "/*", "*/");
  if (options->coverage || options->runtime) {
    WriteInstrHeader(out, end_of_unit);
    fdc_finish_all();
    trace_finish();
  }
  g_lines += modif_apply(options->src.c_str(), out, &probe_state().modifs, false);
  WriteMemproTrailer(out, g_lines, options->instr.c_str());
  bool written = std::fflush(out) == 0 && !std::ferror(out);
  g_output = nullptr;
  written = std::fclose(out) == 0 && written;
  if (!written)
    msg_fatal_error(tr_text("Fatal Error", "Cannot create instrumented file %1", "%1 : the instrumented file")
                        .arg(qs(options->instr)));

  discard_empty_descriptions(options, end_of_unit);
  trace_discard_empty(end_of_unit);
  if (options->duv)
    for (fdc_file* f : fdc_files())
      if (!f->discarded)
        rik_write_section(f, options->src.c_str(), options->coverage, options->metrics, options->comment);

  counted_list_free(inspected_globals_take());
  options->set_names = counted_list_free(options->set_names);
  valid_files_free();
  fdc_close_all();
  trace_close();
  // The instrumented file replaces the earlier one only once its sources'
  // metrics were read and its descriptions written: a source that cannot be
  // read, or a description that cannot be merged into, ends the run first.
  file_rename(temp.c_str(), options->instr.c_str());
  msg_untrack_temp(temp);
  refp_free_all();
  probe_state_free();
  cond_tables_free();
  rik_free_all();
  fdc_free_all();

  if (options->keep && end_of_unit.file && end_of_unit.dir)
    KeepInstrumentedFile(end_of_unit.file->text, end_of_unit.dir->text, options->instr.c_str());
}

void KeepInstrumentedFile(const char* name, const char* dir, const char* instr) {
  std::string kept = path_change_extension(path_join(dir, name).c_str(), ".aug");
  if (same_file(kept.c_str(), instr)) return;
  FILE* in = std::fopen(instr, "r");
  if (!in)
    msg_fatal_error(tr_text("Fatal Error", "Cannot copy instrumented file %1", "%1 : the instrumented file").arg(qs(instr)));
  std::string temp = kept + ".XXXXXX";
  int fd = mkstemp(temp.data());
  if (fd < 0) {
    msg_warning(tr_text("User Warning", "Cannot create the kept instrumented file %1, file will be created in current directory",
                        "%1 : the kept instrumented file")
                    .arg(qs(kept)));
    kept = path_change_extension(name, ".aug");
    if (same_file(kept.c_str(), instr)) {
      std::fclose(in);
      return;
    }
    temp = kept + ".XXXXXX";
    fd = mkstemp(temp.data());
    if (fd < 0)
      msg_fatal_error(tr_text("Fatal Error", "Cannot create the kept instrumented file %1", "%1 : the kept instrumented file")
                          .arg(qs(kept)));
  }
  msg_track_temp(temp);
  mode_t mask = umask(0);
  umask(mask);
  fchmod(fd, 0666 & ~mask);
  FILE* out = fdopen(fd, "w");
  file_copy_text(in, out);
  std::fclose(in);
  bool written = std::fflush(out) == 0 && !std::ferror(out);
  written = std::fclose(out) == 0 && written;
  if (!written)
    msg_fatal_error(tr_text("Fatal Error", "Cannot create the kept instrumented file %1", "%1 : the kept instrumented file")
                        .arg(qs(kept)));
  file_rename(temp.c_str(), kept.c_str());
  msg_untrack_temp(temp);
  msg_info(tr_text("User Info", "%1 is the kept instrumented file of %2")
               .arg(qs(relative_to_cwd(kept)), qs(relative_to_cwd(path_join(dir, name)))));
}
