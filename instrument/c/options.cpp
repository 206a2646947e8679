// Command line of dravocc1 and its set-options file.
#include "instrument/c/options.h"
#include "foundation/run_state.h"

#include "instrument/c/alpha.h"
#include "instrument/c/messages.h"
#include "foundation/syscalls.h"
#include "instrument/c/paths.h"

#include "foundation/cmdline.h"

#include <QRegularExpression>
#include <QString>

#include <cctype>
#include <cstdlib>
#include <cstring>

namespace {

[[maybe_unused]] const char ident[] = "@(#) Kolvane C instrumentor command line 7.0.0.1";

// ---- the declaration of the command line ----

CmdNames name(const char* english) {
  return CmdNames{english, nullptr, nullptr};
}

CmdParameter p_src{name("src"), 'C', 'N', 1, 1024};
CmdParameter p_instr{name("instr"), 'C', 'N', 1, 1024};
CmdParameter p_def{name("def"), 'C', 'N', 1, 1024};

CmdParameter v_proc{name("ret"), 'C', 'N', 1, 16};
CmdParameter v_block{name("block"), 'C', 'N', 1, 16};
CmdParameter v_cond{name("cond"), 'C', 'N', 1, 16};
CmdParameter v_comment{name("text"), 'C', 'N', 1, 65535};
CmdParameter v_dumpcalling{name("service"), 'C', 'Y', 1, 16384};
CmdParameter v_dumpincoming{name("service"), 'C', 'Y', 1, 16384};
CmdParameter v_dumpreturning{name("service"), 'C', 'Y', 1, 16384};
CmdParameter v_main{name("service"), 'C', 'N', 1, 1024};
CmdParameter v_rename{name("service"), 'C', 'Y', 1, 16384};
CmdParameter v_remove{name("service"), 'C', 'Y', 1, 16384};
CmdParameter v_excall{name("file"), 'C', 'N', 1, 1024};
CmdParameter v_file{name("file"), 'C', 'Y', 1, 16384};
CmdParameter v_exfile{name("file"), 'C', 'Y', 1, 16384};
CmdParameter v_unit{name("name"), 'C', 'Y', 1, 16384};
CmdParameter v_exunit{name("name"), 'C', 'Y', 1, 16384};
CmdParameter v_service{name("name"), 'C', 'Y', 1, 16384};
CmdParameter v_exservice{name("name"), 'C', 'Y', 1, 16384};
CmdParameter v_noinstrdir{name("directory"), 'C', 'Y', 1, 16384};
CmdParameter v_fdcname{name("file"), 'C', 'N', 1, 1024};
CmdParameter v_fdcdir{name("directory"), 'C', 'N', 1, 1024};
CmdParameter v_noinspect{name("variable"), 'C', 'Y', 1, 32768};
CmdParameter v_noinspectdir{name("directory"), 'C', 'Y', 1, 16384};
CmdParameter v_perfpro{name("kind"), 'C', 'N', 1, 16};
CmdParameter v_tallornlt{name("kind"), 'C', 'N', 1, 16};
CmdParameter v_tsfname{name("file"), 'C', 'N', 1, 1024};
CmdParameter v_tsfdir{name("directory"), 'C', 'N', 1, 1024};
CmdParameter v_set{name("name"), 'C', 'Y', 1, 16384};
CmdParameter v_studio_log{name("file"), 'C', 'N', 1, 1024};
CmdParameter v_class{name("class name"), 'C', 'Y', 1, 16384};
CmdParameter v_exclass{name("class name"), 'C', 'Y', 1, 16384};
CmdParameter v_instantiation{name("mode"), 'C', 'N', 1, 16};

// An option without value; with a value (optional or mandatory) and keywords.
CmdOption flag(const char* option, bool no_form = false) {
  return CmdOption{.names = name(option), .no_allowed = no_form ? 1 : 0};
}

CmdOption valued(const char* option, CmdParameter* value, bool required,
                 std::vector<const char*> keywords = {}) {
  CmdOption o{.names = name(option), .value_required = required ? 1 : 0, .value = value};
  for (const char* k : keywords) o.keywords.push_back(CmdKeyword{name(k)});
  return o;
}

CmdOption o_proc = valued("PROC", &v_proc, false, {"RET"});
CmdOption o_noproc = flag("NOPROC");
CmdOption o_call = flag("CALL", true);
CmdOption o_block = valued("BLOCK", &v_block, false, {"IMPLICIT", "DECISION", "LOGICAL"});
CmdOption o_noblock = flag("NOBLOCK");
CmdOption o_noternary = flag("NOTERNARY");
CmdOption o_cond = valued("COND", &v_cond, false, {"MODIFIED", "COMPOUND", "FORCEEVALUATION"});
CmdOption o_nocond = flag("NOCOND");
CmdOption o_compact = flag("COMPACT");
CmdOption o_count = flag("COUNT");
CmdOption o_comment = valued("COMMENT", &v_comment, true);
CmdOption o_keep = flag("KEEP");
CmdOption o_nopath = flag("NOPATH");
CmdOption o_nofullpathkey = flag("NOFULLPATHKEY");
CmdOption o_nocvi = flag("NOCVI");
CmdOption o_nosource = flag("NOSOURCE");
CmdOption o_metrics = flag("METRICS", true);
CmdOption o_noinfo = flag("NOINFO");
CmdOption o_dumpcalling = valued("DUMPCALLING", &v_dumpcalling, true);
CmdOption o_dumpincoming = valued("DUMPINCOMING", &v_dumpincoming, true);
CmdOption o_dumpreturning = valued("DUMPRETURNING", &v_dumpreturning, true);
CmdOption o_main = valued("MAIN", &v_main, true);
CmdOption o_rename = valued("RENAME", &v_rename, false);
CmdOption o_remove = valued("REMOVE", &v_remove, false);
CmdOption o_excall = valued("EXCALL", &v_excall, true);
CmdOption o_file = valued("FILE", &v_file, true);
CmdOption o_exfile = valued("EXFILE", &v_exfile, true);
CmdOption o_unit = valued("UNIT", &v_unit, true);
CmdOption o_exunit = valued("EXUNIT", &v_exunit, true);
CmdOption o_service = valued("SERVICE", &v_service, true);
CmdOption o_exservice = valued("EXSERVICE", &v_exservice, true);
CmdOption o_noinstrdir = valued("NOINSTRDIR", &v_noinstrdir, true);
CmdOption o_fdcname = valued("FDCNAME", &v_fdcname, true);
CmdOption o_fdcdir = valued("FDCDIR", &v_fdcdir, false);
CmdOption o_trace = flag("TRACE", true);
CmdOption o_before_return_expr = flag("BEFORE_RETURN_EXPR");
CmdOption o_mempro = flag("MEMPRO");
CmdOption o_scourellt = flag("SCOURELLT");
CmdOption o_noinspect = valued("NOINSPECT", &v_noinspect, false);
CmdOption o_noinspectdir = valued("NOINSPECTDIR", &v_noinspectdir, true);
CmdOption o_perfpro = valued("PERFPRO", &v_perfpro, false, {"OS", "PROCESS"});
CmdOption o_tallornlt = valued("TALLORNLT", &v_tallornlt, false, {"OS", "PROCESS"});
CmdOption o_tsfname = valued("TSFNAME", &v_tsfname, true);
CmdOption o_tsfdir = valued("TSFDIR", &v_tsfdir, false);
CmdOption o_nodline = flag("NODLINE");
CmdOption o_noinclude = flag("NOINCLUDE");
CmdOption o_set = valued("SET", &v_set, true);
CmdOption o_studio_log = valued("STUDIO_LOG", &v_studio_log, false);
CmdOption o_noinline = flag("NOINLINE");
CmdOption o_class = valued("CLASS", &v_class, true);
CmdOption o_exclass = valued("EXCLASS", &v_exclass, true);
CmdOption o_instantiationmode = valued("INSTANTIATIONMODE", &v_instantiation, true, {"ALL", "USED"});
CmdOption o_no_data_trace = flag("NO_DATA_TRACE");
CmdOption o_no_unnamed_trace = flag("NO_UNNAMED_TRACE");
CmdOption o_no_template_note = flag("NO_TEMPLATE_NOTE");

const char kUsage[] =
    "\nUsage dravocc1:\n"
    "\t<src>\n"
    "\t<instr>\n"
    "\t<def>\n"
    "\t[-PROC[=<RET>]]\n"
    "\t[-NOPROC]\n"
    "\t[-CALL|-NOCALL]\n"
    "\t[-BLOCK[=<IMPLICIT|DECISION|LOGICAL>]]\n"
    "\t[-NOBLOCK]\n"
    "\t[-NOTERNARY]\n"
    "\t[-COND[=<MODIFIED|COMPOUND|FORCEEVALUATION>]]\n"
    "\t[-NOCOND]\n"
    "\t[-COMPACT]\n"
    "\t[-COUNT]\n"
    "\t[-COMMENT=<text>]\n"
    "\t[-NOPATH]\n"
    "\t[-NOFULLPATHKEY]\n"
    "\t[-NOCVI]\n"
    "\t[-NOSOURCE]\n"
    "\t[-METRICS|-NOMETRICS]\n"
    "\t[-NOINFO]\n"
    "\t[-DUMPCALLING=<service>[,service]]\n"
    "\t[-DUMPINCOMING=<service>[,service]]\n"
    "\t[-DUMPRETURNING=<service>[,service]]\n"
    "\t[-MAIN=<service>]\n"
    "\t[-RENAME[=<service>][,service]]\n"
    "\t[-REMOVE[=<service>][,service]]\n"
    "\t[-EXCALL=<file>]\n"
    "\t[-FILE=<file>[,file]]\n"
    "\t[-EXFILE=<file>[,file]]\n"
    "\t[-UNIT=<name>[,name]]\n"
    "\t[-EXUNIT=<name>[,name]]\n"
    "\t[-NOINSTRDIR=<directory>[,directory]]\n"
    "\t[-FDCNAME=<file>]\n"
    "\t[-FDCDIR[=<directory>]]\n"
    "\t[-TRACE|-NOTRACE]\n"
    "\t[-BEFORE_RETURN_EXPR]\n"
    "\t[-MEMPRO]\n"
    "\t[-NOINSPECT[=<variable>][,variable]]\n"
    "\t[-NOINSPECTDIR=<directory>[,directory]]\n"
    "\t[-PERFPRO[=<OS|PROCESS>]]\n"
    "\t[-TSFNAME=<file>]\n"
    "\t[-TSFDIR[=<directory>]]\n"
    "\t[-NODLINE]\n"
    "\t[-NOINCLUDE]\n"
    "\t[-SET=<name>[,name]]\n"
    "Ignored options but accepted for compatibility:\n"
    "\t[-NOINLINE]\n"
    "\t[-CLASS=<class name>[,class name]]\n"
    "\t[-EXCLASS=<class name>[,class name]]\n"
    "\t[-INSTANTIATIONMODE=<ALL|USED>]\n"
    "\t[-NO_DATA_TRACE]\n"
    "\t[-NO_UNNAMED_TRACE]\n"
    "\t[-NO_TEMPLATE_NOTE]\n";

void install_rules();

CmdDescription g_description{
    .parameters = {&p_src, &p_instr, &p_def},
    .options = {&o_proc, &o_noproc, &o_call, &o_block, &o_noblock, &o_noternary, &o_cond, &o_nocond,
                &o_compact, &o_count, &o_comment, &o_keep, &o_nopath, &o_nofullpathkey, &o_nocvi,
                &o_nosource, &o_metrics, &o_noinfo, &o_dumpcalling, &o_dumpincoming, &o_dumpreturning,
                &o_main, &o_rename, &o_remove, &o_excall, &o_file, &o_exfile, &o_unit, &o_exunit,
                &o_service, &o_exservice, &o_noinstrdir, &o_fdcname, &o_fdcdir, &o_trace,
                &o_before_return_expr, &o_mempro, &o_scourellt, &o_noinspect, &o_noinspectdir,
                &o_perfpro, &o_tallornlt, &o_tsfname, &o_tsfdir, &o_nodline, &o_noinclude, &o_set,
                &o_studio_log, &o_noinline, &o_class, &o_exclass, &o_instantiationmode,
                &o_no_data_trace, &o_no_unnamed_trace, &o_no_template_note},
    .usage = {kUsage, kUsage, kUsage},
    .install_rules = install_rules,
    .bare_brand = true,
};

// What a decoding left in the declaration is put back before another run in
// the same process.
[[maybe_unused]] const int run_state_kept =
    run_state(p_src, p_instr, p_def, v_proc, v_block, v_cond, v_comment, v_dumpcalling, v_dumpincoming,
              v_dumpreturning, v_main, v_rename, v_remove, v_excall, v_file, v_exfile, v_unit, v_exunit,
              v_service, v_exservice, v_noinstrdir, v_fdcname, v_fdcdir, v_noinspect, v_noinspectdir,
              v_perfpro, v_tallornlt, v_tsfname, v_tsfdir, v_set, v_studio_log, v_class, v_exclass,
              v_instantiation, o_proc, o_noproc, o_call, o_block, o_noblock, o_noternary, o_cond, o_nocond,
              o_compact, o_count, o_comment, o_keep, o_nopath, o_nofullpathkey, o_nocvi, o_nosource, o_metrics,
              o_noinfo, o_dumpcalling, o_dumpincoming, o_dumpreturning, o_main, o_rename, o_remove, o_excall,
              o_file, o_exfile, o_unit, o_exunit, o_service, o_exservice, o_noinstrdir, o_fdcname, o_fdcdir,
              o_trace, o_before_return_expr, o_mempro, o_scourellt, o_noinspect, o_noinspectdir, o_perfpro,
              o_tallornlt, o_tsfname, o_tsfdir, o_nodline, o_noinclude, o_set, o_studio_log, o_noinline,
              o_class, o_exclass, o_instantiationmode, o_no_data_trace, o_no_unnamed_trace, o_no_template_note,
              g_description);

void install_rules() {
  auto pair = [](CmdOption& a, CmdOption& b) { return CmdExclusionRule{CMD_OPTION, &a, CMD_OPTION, &b}; };
  g_description.rules = {
      pair(o_tsfname, o_tsfdir), pair(o_fdcname, o_fdcdir), pair(o_service, o_exservice),
      pair(o_unit, o_exunit),    pair(o_file, o_exfile),    pair(o_compact, o_count),
      pair(o_cond, o_nocond),    pair(o_block, o_noblock),  pair(o_proc, o_noproc),
  };
}

// ---- reading the decoded command line ----

bool given(const CmdOption& o) {
  return o.state > 0;
}

// The values of an option (its descriptor's list), in order.
std::vector<const char*> values_of(const CmdOption& o) {
  std::vector<const char*> out;
  if (o.state > 0 && o.value)
    for (CmdValue* v = o.value->values; v; v = v->next) out.push_back(v->text);
  return out;
}

const char* value_of(const CmdOption& o) {
  auto values = values_of(o);
  return values.empty() ? nullptr : values.front();
}

QString qs(const char* s) {
  return QString::fromLocal8Bit(s ? s : "");
}

void user_warning(const char* text, const QString& arg = QString(), const char* comment = nullptr) {
  QString message = tr_text("User Warning", text, comment);
  msg_warning(arg.isNull() ? message : message.arg(arg));
}

bool user_error_no_analysis(const char* option, bool coverage_only) {
  msg_error(tr_text("User Error", coverage_only
                                      ? "Code Coverage is not selected, use of -%1 option is forbidden"
                                      : "No Code Coverage nor Runtime Tracing, Memory Profiling or Performance "
                                        "Profiling are selected, use of -%1 option is forbidden")
                .arg(QString::fromLatin1(option)));
  return false;
}

// The key under which a value of a list option is kept.
using KeyOf = std::string (*)(const char*);

std::string as_written(const char* value) {
  return value;
}

std::string lower_case(const char* value) {
  return QString::fromLatin1(value).toLower().toLatin1().toStdString();
}

// Interns the key of each value of an option, marks it and adds it to a list; a second
// occurrence warns with the key or with the value as written.
void mark_listed(const CmdOption& option, KeyOf key_of, uint32_t mark, counted_list** list,
                 const char* duplicate_text, const char* comment, bool warn_with_key) {
  for (const char* value : values_of(option)) {
    std::string key = key_of(value);
    alpha* a = alpha_intern(std::string_view(key));
    if (!a) continue;
    a->marks |= mark;
    if (counted_list_add(list, a) > 1)
      user_warning(duplicate_text, warn_with_key ? qs(key.c_str()) : qs(value), comment);
  }
}

void mark_names(const CmdOption& o, uint32_t mark) {
  for (const char* v : values_of(o))
    if (alpha* a = alpha_intern(v)) a->marks |= mark;
}

}  // namespace

std::string file_option_key(const char* value) {
  alpha *file, *dir;
  file_name_keys_cached(value, &file, &dir);
  return path_join(alpha_view(dir), alpha_view(file));
}

std::string directory_option_key(const char* value) {
  // A final "." names the directory itself: read it as the directory followed by a separator.
  std::string text(value);
  if (text == ".") text = "./";
  else if (text.size() >= 2 && text.back() == '.' && (text[text.size() - 2] == '/' || text[text.size() - 2] == '\\'))
    text.pop_back();
  alpha *file, *dir;
  file_name_keys_cached(text.c_str(), &file, &dir);
  std::string key(alpha_view(dir));
  if (!file || alpha_view(file) == ".") {
    if (key.size() > 1 && key.back() == PATH_SEPARATOR) key.pop_back();
    return key;
  }
  return key + std::string(alpha_view(file));
}

bool cc1_parse_options(int argc, char** argv, Cc1Options* o) {
  cmd_set_description(g_description);
  if (cmd_expand_response_files(argc, argv) != 0) return false;
  if (cmd_decode_arguments(argc, argv) != 0) return false;

  o->src = cmd_parameter_value(1, 1)->text;
  o->instr = cmd_parameter_value(2, 1)->text;
  const char* target = env_get("DVLTGT", true);
  const char* def = cmd_parameter_value(3, 1)->text;
  if (path_basename(def).size() != std::strlen(def))
    msg_fatal_error(tr_text("Fatal Error", "path is forbidden for parameter <def> %1", "%1 is the parameter").arg(qs(def)));
  o->def_file = path_join(path_join(target, "ana"), def);

  o->no_path = given(o_nopath);
  o->no_full_path_key = given(o_nofullpathkey);

  if (given(o_trace)) o->trace = o->runtime = 1;
  if (given(o_before_return_expr)) {
    if (o->trace)
      o->before_return_expr = 1;
    else
      user_warning("If Trace option is not selected, -BEFORE_RETURN_EXPR will be ignored");
  }
  if (given(o_scourellt))
    user_warning("Command-line:\n -scourellt option is deprecated; please use -mempro option instead");
  if (given(o_mempro) || given(o_scourellt)) o->mempro = o->runtime = 1;

  if (given(o_noinspect)) {
    mark_names(o_noinspect, MARK_NO_INSPECT);
    if (values_of(o_noinspect).empty()) o->no_inspect_all = 1;
  }
  if (given(o_noinspectdir)) {
    mark_listed(o_noinspectdir, directory_option_key, MARK_NO_INSPECT_DIR, &o->noinspect_dirs,
                "A directory appears twice in -NOINSPECTDIR list : %1", "%1 : the directory", false);
  }
  if (given(o_tallornlt))
    user_warning("Command-line:\n -tallornlt option is deprecated; please use -perfpro option instead");
  for (const CmdOption* perf : {&o_perfpro, &o_tallornlt}) {
    if (!given(*perf)) continue;
    o->perfpro = o->runtime = 1;
    if (const char* kind = value_of(*perf); kind && std::strcmp(kind, "PROCESS") == 0) o->perfpro_process = 1;
  }

  bool renaming = given(o_rename) || given(o_remove);
  if (given(o_proc) || given(o_call) || given(o_block) || given(o_cond) || o->trace || o->mempro || o->perfpro ||
      renaming) {
    uint16_t mask = 0;
    if (given(o_proc)) mask |= value_of(o_proc) ? (COV_PR | COV_RE) : COV_PR;
    if (given(o_call)) mask |= COV_AP;
    if (given(o_block)) {
      const char* kind = value_of(o_block);
      mask |= !kind ? COV_BS : std::strcmp(kind, "LOGICAL") == 0 ? (COV_BS | COV_BI | COV_BL) : (COV_BS | COV_BI);
    }
    if (given(o_cond)) {
      const char* kind = value_of(o_cond);
      mask |= !kind ? COV_CO : std::strcmp(kind, "FORCEEVALUATION") == 0 ? (COV_CO | COV_CC | COV_CF) : (COV_CO | COV_CC);
    }
    o->coverage = mask;
  } else {
    o->coverage = COV_PR | COV_BS | COV_BI;
    if (given(o_noproc)) o->coverage &= static_cast<uint16_t>(~COV_PR);
    if (given(o_noblock)) o->coverage &= static_cast<uint16_t>(~(COV_BS | COV_BI));
  }
  if (o->coverage == 0 && !o->trace && !o->mempro && !o->perfpro && !renaming)
    msg_fatal_error(tr_text("Fatal Error", "No Code Coverage nor Runtime Tracing, Memory or Performance Profiling specified"));

  if (!given(o_noternary)) {
    if (o->coverage & COV_BS) o->coverage |= COV_BT;
  } else if (!(o->coverage & COV_BS)) {
    user_warning("If block coverage is not selected, -NOTERNARY will be ignored");
  }

  if (given(o_compact)) {
    if (o->coverage == 0) return user_error_no_analysis("COMPACT", true);
    o->compact = 1;
  }
  if (given(o_count)) {
    if (o->coverage == 0) return user_error_no_analysis("COUNT", true);
    o->count = 1;
  }

  if (given(o_comment)) o->comment = alpha_intern(value_of(o_comment));
  if (given(o_keep)) o->keep = 1;

  if (o->coverage != 0) {
    o->duv = !given(o_nocvi);
    o->metrics = given(o_metrics);
    o->source = !given(o_nosource);
  }
  o->info = given(o_noinfo) ? 0 : 1;

  mark_names(o_rename, MARK_RENAME);
  mark_names(o_remove, MARK_REMOVE);

  if (given(o_excall)) {
    if (o->coverage & COV_AP)
      excall_file_read(value_of(o_excall));
    else
      user_warning("If call coverage is not selected, -EXCALL will be ignored");
  }

  mark_names(o_dumpcalling, MARK_DUMP_CALLING);
  mark_names(o_dumpincoming, MARK_DUMP_INCOMING);
  mark_names(o_dumpreturning, MARK_DUMP_RETURNING);
  if (given(o_main)) o->main_name = alpha_intern(value_of(o_main));

  if (given(o_file)) {
    o->scope &= static_cast<uint8_t>(~1u);
    mark_listed(o_file, file_option_key, MARK_SELECTED_FILE, &o->files, "A file appears twice in -FILE list : %1",
                "%1 : the file", true);
  }
  if (given(o_exfile)) {
    mark_listed(o_exfile, file_option_key, MARK_EXCLUDED_FILE, &o->exfiles, "A file appears twice in -EXFILE list : %1",
                "%1 : the file", true);
  }

  bool analysis = o->coverage != 0 || o->trace || o->mempro || o->perfpro;
  if (given(o_noinclude)) {
    if (!analysis) return user_error_no_analysis("NOINCLUDE", false);
    o->no_include = 1;
  }

  // -SERVICE and -EXSERVICE are the former spellings of -UNIT and -EXUNIT.
  struct UnitOption {
    const CmdOption& option;
    const char* name;
    bool excluded;
    const char* deprecation;
  };
  const UnitOption unit_options[] = {
      {o_unit, "UNIT", false, nullptr},
      {o_exunit, "EXUNIT", true, nullptr},
      {o_service, "SERVICE", false, "Command-line:\n  -service option is deprecated; please use -unit option instead"},
      {o_exservice, "EXSERVICE", true, "Command-line:\n  -exservice option is deprecated; please use -exunit option instead"},
  };
  for (const UnitOption& u : unit_options) {
    if (!given(u.option)) continue;
    if (u.deprecation) user_warning(u.deprecation);
    if (!analysis) return user_error_no_analysis(u.name, false);
    if (!u.excluded) o->scope &= static_cast<uint8_t>(~2u);
    mark_listed(u.option, as_written, u.excluded ? MARK_EXCLUDED : MARK_SELECTED_UNIT,
                u.excluded ? &o->exunits : &o->units,
                u.excluded ? "A unit appears twice in -EXUNIT list : %1" : "A unit appears twice in -UNIT list : %1",
                "%1 : the unit", false);
  }

  if (given(o_noinstrdir)) {
    mark_listed(o_noinstrdir, directory_option_key, MARK_EXCLUDED, &o->noinstr_dirs, "A directory appears twice in -NOINSTRDIR list : %1",
                "%1 : the directory", false);
  }

  if (given(o_fdcname)) o->fdc_name = value_of(o_fdcname);
  if (given(o_fdcdir)) o->fdc_dir = value_of(o_fdcdir) ? std::optional<std::string>(value_of(o_fdcdir)) : std::nullopt;
  if (given(o_tsfname)) o->tsf_name = value_of(o_tsfname);
  if (given(o_tsfdir)) o->tsf_dir = value_of(o_tsfdir) ? std::optional<std::string>(value_of(o_tsfdir)) : std::nullopt;
  if (given(o_nodline)) o->no_dline = 1;

  if (given(o_set)) {
    mark_listed(o_set, lower_case, 0, &o->set_names, "A name appears twice in -SET list : %1", "%1 : the name", false);
  }

  if (given(o_studio_log)) {
    // Given without a file name, there is no studio log.
    if (const char* log = value_of(o_studio_log)) log_open_studio_log(log);
  }
  return true;
}

void cc1_free_options(Cc1Options* o) {
  o->files = counted_list_free(o->files);
  o->exfiles = counted_list_free(o->exfiles);
  o->units = counted_list_free(o->units);
  o->exunits = counted_list_free(o->exunits);
  o->noinstr_dirs = counted_list_free(o->noinstr_dirs);
  o->noinspect_dirs = counted_list_free(o->noinspect_dirs);
  o->def_file.clear();
  cmd_free_all();
}

void excall_file_read(const char* path) {
  FILE* in = std::fopen(path, "r");
  if (!in)
    msg_fatal_error(tr_text("Fatal Error", "Cannot open -EXCALL file %1", "%1 is the file name").arg(qs(path)));
  auto name_start = [](int c) { return std::isalnum(c) || c == '_'; };
  auto name_char = [](int c) { return std::isalnum(c) || c == '_' || c == '$'; };
  for (;;) {
    int c;
    while ((c = std::fgetc(in)) != EOF && !name_start(c)) {
    }
    if (c == EOF) break;
    // Names are cut at 1023 characters; the rest of a longer run is skipped.
    std::string word;
    for (; c != EOF && name_char(c); c = std::fgetc(in))
      if (word.size() < 1023) word += static_cast<char>(c);
    if (c != EOF) std::ungetc(c, in);
    alpha_intern(std::string_view(word))->marks |= MARK_EXCLUDED_CALL;
  }
  std::fclose(in);
}

FILE* setopt_open_file() {
  const char* root = std::getenv("KOLVANEDIR");
  if (!root || !*root) {
    std::fputs("Fatal Error: please setup KOLVANEDIR environment variable.\n", stderr);
    cst_exit(1);
  }
  std::string path = path_join(path_join(root, "lib"), "cc1_ccp_set.opt");
  QByteArray local = QString::fromLocal8Bit(path.c_str()).toLocal8Bit();
  if (!file_exists(path.c_str())) {
    std::fprintf(stderr, "Installation Error: set options file doesn't exist: '%s'\n", local.constData());
    cst_exit(1);
  }
  FILE* in = std::fopen(path.c_str(), "r");
  if (!in) {
    std::fprintf(stderr, "Installation Error: set options file cannot be open: '%s'\n", local.constData());
    cst_exit(1);
  }
  return in;
}

SetOptions setopt_read(FILE* in) {
  static const QRegularExpression line_form(QStringLiteral("^\\b([A-Za-z0-9_]+)\\b([^\\r\\n]+)\\r?\\n$"));
  SetOptions table;
  std::string buffer(16385, '\0');
  while (std::fgets(buffer.data(), static_cast<int>(buffer.size()), in)) {
    QString line = QString::fromLatin1(buffer.c_str());
    QRegularExpressionMatch m = line_form.match(line);
    if (!m.hasMatch()) continue;
    table[m.captured(1).toLower().toLatin1().toStdString()] = m.captured(2).simplified().toLatin1().toStdString();
  }
  return table;
}

SetOptions setopt_load() {
  FILE* in = setopt_open_file();
  SetOptions table = setopt_read(in);
  std::fclose(in);
  return table;
}
