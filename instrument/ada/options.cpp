// Command line of dravoada, its settings, the language and the link files.
#include "instrument/ada/options.h"

#include "instrument/c/messages.h"
#include "analysis/ada/fe.h"
#include "foundation/cmdline.h"

#include <QString>

#include <cstdlib>
#include <cstring>

namespace {

AdaSettings g_settings;
bool g_started = false;

CmdNames name(const char* english) {
  return CmdNames{english, nullptr, nullptr};
}

CmdParameter p_src{name("src"), 'C', 'N', 1, 1024};
CmdParameter p_instr{name("instr"), 'C', 'N', 1, 1024};
CmdParameter v_proc{name("proc type"), 'C', 'N', 1, 1024};
CmdParameter v_block{name("block type"), 'C', 'N', 1, 1024};
CmdParameter v_cond{name("cond type"), 'C', 'N', 1, 1024};
CmdParameter v_link{name("link"), 'C', 'Y', 1, 1024};
CmdParameter v_stdlink{name("stdlink"), 'C', 'N', 1, 1024};
CmdParameter v_restriction{name("restric type"), 'C', 'N', 1, 1024};
CmdParameter v_dumpincoming{name("unit"), 'C', 'Y', 1, 16384};
CmdParameter v_dumpreturning{name("unit"), 'C', 'Y', 1, 16384};
CmdParameter v_unit{name("unit"), 'C', 'Y', 1, 16384};
CmdParameter v_exunit{name("unit"), 'C', 'Y', 1, 16384};
CmdParameter v_main{name("main"), 'C', 'Y', 1, 16384};
CmdParameter v_fdcdir{name("directory"), 'C', 'N', 1, 1024};
CmdParameter v_fdcname{name("file"), 'C', 'N', 1, 1024};
CmdParameter v_genname{name("gename type"), 'C', 'N', 1, 1024};
CmdParameter v_username{name("username"), 'C', 'N', 1, 1024};
CmdParameter v_prefix{name("prefix"), 'C', 'N', 1, 1024};
CmdParameter v_instrumentation{name("instrumentation type"), 'C', 'N', 1, 1024};
CmdParameter v_studio_log{name("log-file"), 'C', 'N', 1, 1024};
CmdParameter v_excall{name("unit"), 'C', 'Y', 1, 8192};
CmdParameter v_inject{name("unit"), 'C', 'Y', 1, 16384};
CmdParameter v_nameinject{name("name"), 'C', 'N', 1, 1024};

CmdOption flag(const char* option, bool no_form = false) {
  return CmdOption{.names = name(option), .no_allowed = no_form ? 1 : 0};
}

CmdOption valued(const char* option, CmdParameter* value, bool required, std::vector<const char*> keywords = {}) {
  CmdOption o{.names = name(option), .value_required = required ? 1 : 0, .value = value};
  for (const char* k : keywords) o.keywords.push_back(CmdKeyword{name(k)});
  return o;
}

CmdOption o_proc = valued("PROC", &v_proc, false, {"RET"});
CmdOption o_noproc = flag("NOPROC");
CmdOption o_block = valued("BLOCK", &v_block, false, {"IMPLICIT", "DECISION", "LOGICAL", "ATC"});
CmdOption o_noblock = flag("NOBLOCK");
CmdOption o_call = flag("CALL");
CmdOption o_nocall = flag("NOCALL");
CmdOption o_cond = valued("COND", &v_cond, false, {"COMPOUND", "MODIFIED", "FORCEEVALUATION"});
CmdOption o_nocond = flag("NOCOND");
CmdOption o_link = valued("LINK", &v_link, true);
CmdOption o_stdlink = valued("STDLINK", &v_stdlink, true);
CmdOption o_specification = flag("SPECIFICATION");
CmdOption o_nofullpathkey = flag("NOFULLPATHKEY");
CmdOption o_nocvi = flag("NOCVI");
CmdOption o_metrics = flag("METRICS", true);
CmdOption o_noinfo = flag("NOINFO");
CmdOption o_restriction = valued("RESTRICTION", &v_restriction, true, {"CSMART", "NOEXCEPTION", "NOGENERIC"});
CmdOption o_dumpincoming = valued("DUMPINCOMING", &v_dumpincoming, true);
CmdOption o_dumpreturning = valued("DUMPRETURNING", &v_dumpreturning, true);
CmdOption o_unit = valued("UNIT", &v_unit, true);
CmdOption o_exunit = valued("EXUNIT", &v_exunit, true);
CmdOption o_main = valued("MAIN", &v_main, true);
CmdOption o_fdcdir = valued("FDCDIR", &v_fdcdir, false);
CmdOption o_fdcname = valued("FDCNAME", &v_fdcname, true);
CmdOption o_generatedname = valued("GENERATEDNAME", &v_genname, true, {"CHECKSUM", "FILENAME"});
CmdOption o_username = valued("USERNAME", &v_username, true);
CmdOption o_prefix = valued("PREFIX", &v_prefix, true);
CmdOption o_ada83 = flag("ADA83");
CmdOption o_ada95 = flag("ADA95");
CmdOption o_instrumentation = valued("INSTRUMENTATION", &v_instrumentation, true, {"INLINE", "COUNT", "FLOW"});
CmdOption o_studio_log = valued("STUDIO_LOG", &v_studio_log, false);
CmdOption o_excall = valued("EXCALL", &v_excall, true);
CmdOption o_inject = valued("INJECT", &v_inject, true);
CmdOption o_nameinject = valued("NAMEINJECT", &v_nameinject, true);
CmdOption o_init_unsupported = flag("INIT_UNSUPPORTED");

const char kUsage[] =
    "\nUsage dravoada:\n\t<src>\n\t<instr>\n\t[-PROC[=<RET>]]\n\t[-NOPROC]\n"
    "\t[-BLOCK[=<IMPLICIT|DECISION|LOGICAL|ATC>]]\n\t[-NOBLOCK]\n\t[-CALL]\n\t[-NOCALL]\n"
    "\t[-COND[=<COMPOUND|MODIFIED|FORCEEVALUATION>]]\n\t[-NOCOND]\n\t[-LINK=<link>[,link]]\n"
    "\t[-STDLINK=<stdlink>]\n\t[-SPECIFICATION]\n\t[-NOFULLPATHKEY]\n\t[-NOCVI]\n\t[-METRICS|-NOMETRICS]\n"
    "\t[-NOINFO]\n\t[-RESTRICTION=<CSMART|NOEXCEPTION|NOGENERIC>]\n\t[-DUMPINCOMING=<unit>[,unit]]\n"
    "\t[-DUMPRETURNING=<unit>[,unit]]\n\t[-UNIT=<unit>[,unit]]\n\t[-EXUNIT=<unit>[,unit]]\n"
    "\t[-MAIN=<main>[,main]]\n\t[-FDCDIR[=<directory>]]\n\t[-FDCNAME=<file>]\n"
    "\t[-GENERATEDNAME=<CHECKSUM|FILENAME>]\n\t[-USERNAME=<username>]\n\t[-PREFIX=<prefix>]\n\t[-ADA83]\n"
    "\t[-ADA95]\n\t[-INSTRUMENTATION=<INLINE|COUNT|FLOW>]\n\t[-STUDIO_LOG[=<log-file>]]\n"
    "\t[-EXCALL=<unit>[,unit]]\n\t[-INJECT=<unit>[,unit]]\n\t[-NAMEINJECT=<name>]\n\t[-INIT_UNSUPPORTED]\n";

void install_rules();

CmdDescription g_description{
    .parameters = {&p_src, &p_instr},
    .options = {&o_proc, &o_noproc, &o_block, &o_noblock, &o_call, &o_nocall, &o_cond, &o_nocond, &o_link,
                &o_stdlink, &o_specification, &o_nofullpathkey, &o_nocvi, &o_metrics, &o_noinfo, &o_restriction,
                &o_dumpincoming, &o_dumpreturning, &o_unit, &o_exunit, &o_main, &o_fdcdir, &o_fdcname,
                &o_generatedname, &o_username, &o_prefix, &o_ada83, &o_ada95, &o_instrumentation, &o_studio_log,
                &o_excall, &o_inject, &o_nameinject, &o_init_unsupported},
    .usage = {kUsage, kUsage, kUsage},
    .install_rules = install_rules,
    .bare_brand = true,
};

void install_rules() {
  auto pair = [](CmdOption& a, CmdOption& b) { return CmdExclusionRule{CMD_OPTION, &a, CMD_OPTION, &b}; };
  g_description.rules = {pair(o_proc, o_noproc),   pair(o_block, o_noblock),           pair(o_call, o_nocall),
                         pair(o_cond, o_nocond),   pair(o_unit, o_exunit),             pair(o_generatedname, o_username),
                         pair(o_ada83, o_ada95),   pair(o_fdcname, o_fdcdir)};
}

bool given(const CmdOption& o) {
  return o.state > 0;
}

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

// The keyword chosen for an option (its table spelling), or empty.
std::string keyword_of(const CmdOption& o) {
  if (!given(o)) return {};
  for (const CmdKeyword& k : o.keywords)
    if (k.chosen) return k.names[0];
  const char* v = value_of(o);
  return v ? str_dup_upper(v) : std::string();
}

UnitList unit_list_from_option(const CmdOption& o) {
  UnitList list;
  for (const char* v : values_of(o)) list.push_back(UnitName{str_dup_upper(v), 0});
  return list;
}

[[noreturn]] void fatal(const char* text) {
  msg_fatal_error(tr_text("Fatal Error", text));
}

void check_started() {
  if (!g_started) msg_internal_error(tr_text("Internal Error", "Cmdarg module not initialized.\n"));
}

}  // namespace

AdaSettings& ada_settings() {
  return g_settings;
}

void cmdarg_init() {
  if (g_started) msg_internal_error(tr_text("Internal Error", "module cmdarg initialised more than once."));
  g_started = true;
  g_settings = AdaSettings();
}

void lang_resolve() {
  AdaSettings& s = g_settings;
  s.ada83 = false;
  const char* env = std::getenv("DRAVOCOV_ADA");
  if (env && *env) {
    std::string upper = str_dup_upper(env);
    if (upper == "ADA83") {
      s.ada83 = true;
    } else if (upper != "ADA95") {
      msg_warning(tr_text("User Warning", "Unknown value for DRAVOCOV_ADA \"%1\", using \"Ada95\"")
                      .arg(QString::fromLocal8Bit(env)));
    }
  }
  if (s.ada83_asked) s.ada83 = true;
  else if (s.ada95_asked) s.ada83 = false;
}

void link_list_add(const std::string& path) {
  for (const std::string& p : g_settings.link_files)
    if (p == path) return;
  g_settings.link_files.push_back(path);
}

void link_list_build(const char* stdlink, const std::vector<std::string>& links) {
  g_settings.link_files.clear();
  if (stdlink) {
    link_list_add(stdlink);
  } else if (const char* target = std::getenv("DVLTGT"); target && *target) {
    // The port directory holds its link files under ana/.
    std::string path = std::string(target) + "/ana/" + (g_settings.ada83 ? "ada83.alk" : "ada95.alk");
    if (std::FILE* f = std::fopen(path.c_str(), "r")) {
      std::fclose(f);
      link_list_add(path);
    }
  }
  if (const char* env = std::getenv("DRAVOCOV_ADALINK"); env && *env) {
    std::string value = env;
    std::size_t start = 0;
    while (start <= value.size()) {
      std::size_t end = value.find(';', start);
      if (end == std::string::npos) end = value.size();
      if (end > start) link_list_add(value.substr(start, end - start));
      start = end + 1;
    }
  }
  for (const std::string& l : links) link_list_add(l);
}

void link_files_register() {
  if (g_settings.link_files.empty())
    fatal("Ada link file not found.\n Please set DRAVOCOV_ADALINK or use the -LINK command line option;\n check if "
          "DVLTGT is set correctly.");
  for (const std::string& path : g_settings.link_files) link_file_add(path.c_str(), 4);
}

void cmdarg_decode(int argc, char** argv) {
  check_started();
  AdaSettings& s = g_settings;
  cmd_set_description(g_description);
  if (cmd_expand_response_files(argc, argv) != 0) fatal("Please, check @<file> in command line.");
  if (cmd_decode_arguments(argc, argv) != 0) fatal("Please, check your command line");
  s.source = cmd_parameter_value(1, 1)->text;
  s.instrumented = cmd_parameter_value(2, 1)->text;
  if (s.source == s.instrumented) fatal("Source and instrumented files cannot have the same name.");

  if (given(o_fdcdir)) {
    s.fdcdir_given = true;
    if (const char* d = value_of(o_fdcdir)) {
      s.fdcdir_has_value = true;
      s.fdcdir = d;
    }
  }
  if (given(o_fdcname)) {
    s.fdcname_given = true;
    s.fdcname = value_of(o_fdcname);
  }

  uint16_t& m = s.mask;
  bool noproc = false, noblock = false;
  if (given(o_proc)) {
    if (keyword_of(o_proc) == "RET") m |= 0x0003;
    else m = static_cast<uint16_t>((m & ~0x0003) | 0x0001);
  }
  if (given(o_noproc)) {
    m &= static_cast<uint16_t>(~0x0003);
    noproc = true;
  }
  if (given(o_block)) {
    std::string k = keyword_of(o_block);
    uint16_t bits = k == "IMPLICIT" || k == "DECISION" ? 0x0028 : k == "LOGICAL" ? 0x0068 : k == "ATC" ? 0x00E8 : 0x0008;
    m = static_cast<uint16_t>((m & ~0x00F8) | bits);
  }
  if (given(o_noblock)) {
    m &= static_cast<uint16_t>(~0x00F8);
    noblock = true;
  }
  if (given(o_call)) m |= 0x0004;
  if (given(o_nocall)) m &= static_cast<uint16_t>(~0x0004);
  if (given(o_cond)) {
    std::string k = keyword_of(o_cond);
    uint16_t bits = k == "COMPOUND" || k == "MODIFIED" ? 0x0700 : k == "FORCEEVALUATION" ? 0x0F00 : 0x0100;
    if (k == "FORCEEVALUATION") s.forced = true;
    m = static_cast<uint16_t>((m & ~0x0F00) | bits);
  }
  if (given(o_nocond)) m &= static_cast<uint16_t>(~0x0F00);

  if (given(o_restriction)) {
    std::string k = keyword_of(o_restriction);
    if (k == "NOEXCEPTION") s.no_exception = true;
    else if (k == "NOGENERIC") s.generic_restriction = true;
    else s.csmart = true;
  }
  s.no_full_path_key = given(o_nofullpathkey);
  s.no_cvi = given(o_nocvi);
  s.no_info = given(o_noinfo);
  if (given(o_metrics)) s.no_metrics = false;

  s.dump_incoming = unit_list_from_option(o_dumpincoming);
  s.dump_returning = unit_list_from_option(o_dumpreturning);
  s.units = unit_list_from_option(o_unit);
  s.excluded_units = unit_list_from_option(o_exunit);
  s.excluded_calls = unit_list_from_option(o_excall);
  s.mains = unit_list_from_option(o_main);

  if (given(o_generatedname)) {
    s.repository_kind = keyword_of(o_generatedname) == "CHECKSUM" ? 1 : 2;
    s.repository_given = true;
  }
  if (given(o_username)) {
    s.repository_kind = 0;
    s.user_name = value_of(o_username);
    s.repository_given = true;
  }
  if (given(o_prefix)) s.prefix = value_of(o_prefix);

  s.ada83_asked = given(o_ada83);
  s.ada95_asked = given(o_ada95);
  lang_resolve();
  std::vector<std::string> links;
  for (const char* l : values_of(o_link)) links.push_back(l);
  link_list_build(value_of(o_stdlink), links);

  s.inject = unit_list_from_option(o_inject);
  if (!s.inject.empty()) m |= 0x1000;
  if (given(o_nameinject)) s.inject_name = value_of(o_nameinject);

  if (m == 0) {
    m = 0x0029;
    if (noproc) m &= static_cast<uint16_t>(~0x0003);
    if (noblock) m &= static_cast<uint16_t>(~0x00F8);
  }
  s.specification = given(o_specification);
  if (given(o_instrumentation)) {
    std::string k = keyword_of(o_instrumentation);
    s.generation = k == "INLINE" ? GEN_INLINE : k == "FLOW" ? GEN_FLOW : GEN_COUNT;
  }
  if (given(o_studio_log)) {
    log_open_studio_log(value_of(o_studio_log));
    s.studio = true;
  }
  s.init_unsupported = given(o_init_unsupported);

  if (m == 0) fatal("No coverage type requested; check command line and restart");
  if (s.specification && s.repository_given && (m & 0x0100))
    fatal("Conditions in specification part cannot be done using non default generated repository name");
  if (s.init_unsupported && (m & 0x0004)) fatal("-CALL cannot be used with -INIT_UNSUPPORTED");
  if (s.init_unsupported && s.generation == GEN_INLINE) fatal("-INSTR=INLINE cannot be used with -INIT_UNSUPPORTED");
}

void cmdarg_report_unmatched() {
  check_started();
  const std::pair<const UnitList*, const char*> lists[] = {
      {&g_settings.units, "Option -unit : "},
      {&g_settings.excluded_units, "Option -exunit : "},
      {&g_settings.mains, "Option -main : "},
      {&g_settings.dump_incoming, "Option -dumpIncoming : "},
      {&g_settings.dump_returning, "Option -dumpReturning : "}};
  for (const auto& [list, prefix] : lists)
    for (const UnitName& u : *list)
      if (!(u.flags & 1))
        msg_warning(QString("%1%2").arg(tr_text("User Warning", prefix), QString::fromLocal8Bit(u.name.c_str())) +
                    tr_text("User Warning", " not found"));
}

void cmdarg_end() {
  check_started();
  g_settings = AdaSettings();
  cmd_free_all();
  g_started = false;
}
