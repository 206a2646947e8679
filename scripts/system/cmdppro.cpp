// The option table of the system-test script compilers and the values
// decoded from it.
#include "scripts/system/cmdppro.h"

#include "foundation/cmdline.h"
#include "scripts/system/messages.h"
#include "scripts/system/paths.h"

namespace {

CmdParameter text_value(const char* fr, const char* fr_accent, const char* en, int max,
                        char list = 'N', int min = 1)
{
  CmdParameter p;
  p.names = {fr, fr_accent, en};
  p.kind = 'C';
  p.list = list;
  p.minimum = min;
  p.maximum = max;
  return p;
}

CmdParameter p_scn = text_value("scn", "scn", "scn", 255);
CmdParameter p_interface =
    text_value("fichier_interface", "fichier_interface", "interface_file", 255, 'Y');
CmdParameter p_root = text_value("racine", "racine", "root", 255);

CmdParameter v_incl = text_value("liste_repertoires", "liste_r\xe9pertoires", "directory_list", 255, 'Y');
CmdParameter v_set = text_value("lettres", "lettres", "letters", 255);
CmdParameter v_define = text_value("option_compilation", "option_compilation", "compiler_option", 255, 'Y');
CmdParameter v_std_define = text_value("fichier", "fichier", "file", 255);
CmdParameter v_studio_log = text_value("fichier", "fichier", "file", 255);
CmdParameter v_scn = text_value("nom_scenario", "nom_sc\xe9nario", "scenario_name", 255, 'Y');
CmdParameter v_exscn = text_value("nom_exscenario", "nom_exsc\xe9nario", "exscenario_name", 255, 'Y');
CmdParameter v_family = text_value("nom_famille", "nom_famille", "family_name", 255, 'Y');
CmdParameter v_exfamily = text_value("nom_exfamille", "nom_exfamille", "exfamily_name", 255, 'Y');
CmdParameter v_instance = text_value("nom_instance", "nom_instance", "instance_name", 255);
CmdParameter v_restriction = text_value("restriction", "restriction", "restriction", 5);
CmdParameter v_probe = text_value("sonde", "sonde", "probe", 8);
CmdParameter v_allocation = text_value("allocation", "allocation", "allocation", 9);
CmdParameter v_thread = text_value("nom_routine", "nom_routine", "routine_name", 255, 'N', 0);
CmdParameter v_trace = text_value("trace", "trace", "trace", 8);
CmdParameter v_bufsize = text_value("taille_buffer", "taille_buffer", "buffer_size", 255);

CmdKeyword keyword(const char* w)
{
  CmdKeyword k;
  k.names = {w, w, w};
  return k;
}

CmdOption option(const char* name, CmdParameter* value, bool required = true)
{
  CmdOption o;
  o.names = {name, name, name};
  o.value = value;
  o.value_required = value && required;
  return o;
}

std::vector<CmdOption> make_options()
{
  std::vector<CmdOption> o;
  o.push_back(option("INCL", &v_incl));
  o.push_back(option("SET", &v_set));
  o.push_back(option("DEFINE", &v_define));
  o.push_back(option("STD_DEFINE", &v_std_define));
  o.push_back(option("STUDIO_LOG", &v_studio_log));
  o.push_back(option("SCN", &v_scn));
  o.push_back(option("EXSCN", &v_exscn));
  o.push_back(option("FAMILY", &v_family));
  o.push_back(option("EXFAMILY", &v_exfamily));
  o.push_back(option("INSTANCE", &v_instance));
  CmdOption restriction = option("RESTRICTION", &v_restriction);
  restriction.keywords = {keyword("KR"), keyword("ANSI")};
  restriction.default_keyword = 1;
  o.push_back(restriction);
  CmdOption fast = option("FAST", nullptr);
  fast.no_allowed = 1;
  fast.default_on = 1;
  o.push_back(fast);
  CmdOption probe = option("PROBE", &v_probe);
  probe.keywords = {keyword("DEFAULT"), keyword("CUSTOM")};
  probe.default_keyword = 1;
  o.push_back(probe);
  CmdOption log = option("LOG", nullptr);
  log.no_allowed = 1;
  log.default_on = 1;
  o.push_back(log);
  CmdOption allocation = option("ALLOCATION", &v_allocation, false);
  allocation.keywords = {keyword("STACK"), keyword("DYNAMIC")};
  allocation.default_keyword = 1;
  o.push_back(allocation);
  o.push_back(option("THREAD", &v_thread, false));
  o.push_back(option("NOTSHARED", nullptr));
  o.push_back(option("NOPATH", nullptr));
  o.push_back(option("NOCOMMENT", nullptr));
  o.push_back(option("SPVGEN", nullptr));
  CmdOption trace = option("TRACE", &v_trace);
  trace.keywords = {keyword("CIRCULAR"), keyword("SCN"), keyword("TIME"), keyword("ERROR")};
  trace.default_keyword = 1;
  o.push_back(trace);
  o.push_back(option("BUFSIZE", &v_bufsize));
  return o;
}

std::vector<CmdOption> g_options;

enum OptionIndex {
  O_INCL, O_SET, O_DEFINE, O_STD_DEFINE, O_STUDIO_LOG, O_SCN, O_EXSCN, O_FAMILY, O_EXFAMILY,
  O_INSTANCE, O_RESTRICTION, O_FAST, O_PROBE, O_LOG, O_ALLOCATION, O_THREAD, O_NOTSHARED,
  O_NOPATH, O_NOCOMMENT, O_SPVGEN, O_TRACE, O_BUFSIZE
};

std::string usage_text(int spelling)
{
  static const char* const fr[] = {
      "liste_repertoires", "lettres", "option_compilation", "fichier", "nom_scenario",
      "nom_exscenario", "nom_famille", "nom_exfamille", "nom_instance", "nom_routine",
      "taille_buffer", "fichier_interface", "racine"};
  static const char* const fr_accent[] = {
      "liste_r\xe9pertoires", "lettres", "option_compilation", "fichier", "nom_sc\xe9nario",
      "nom_exsc\xe9nario", "nom_famille", "nom_exfamille", "nom_instance", "nom_routine",
      "taille_buffer", "fichier_interface", "racine"};
  static const char* const en[] = {
      "directory_list", "letters", "compiler_option", "file", "scenario_name",
      "exscenario_name", "family_name", "exfamily_name", "instance_name", "routine_name",
      "buffer_size", "interface_file", "root"};
  const char* const* w = spelling == 0 ? fr : spelling == 1 ? fr_accent : en;
  auto s = [](const char* t) { return std::string(t); };
  std::string u = "\nUsage DVSPREPRO:\n";
  const std::string lines[] = {
      "<scn>", "<" + s(w[11]) + ">[," + w[11] + "]", "<" + s(w[12]) + ">",
      "[-INCL=<" + s(w[0]) + ">[," + w[0] + "]]", "[-SET=<" + s(w[1]) + ">]",
      "[-DEFINE=<" + s(w[2]) + ">[," + w[2] + "]]", "[-STD_DEFINE=<" + s(w[3]) + ">]",
      "[-STUDIO_LOG=<" + s(w[3]) + ">]", "[-SCN=<" + s(w[4]) + ">[," + w[4] + "]]",
      "[-EXSCN=<" + s(w[5]) + ">[," + w[5] + "]]", "[-FAMILY=<" + s(w[6]) + ">[," + w[6] + "]]",
      "[-EXFAMILY=<" + s(w[7]) + ">[," + w[7] + "]]", "[-INSTANCE=<" + s(w[8]) + ">]",
      "[-RESTRICTION=<ANSI|KR>]", "[-FAST|-NOFAST]", "[-PROBE=<CUSTOM|DEFAULT>]",
      "[-LOG|-NOLOG]", "[-ALLOCATION[=<DYNAMIC|STACK>]]", "[-THREAD[=<" + s(w[9]) + ">]]",
      "[-NOTSHARED]", "[-NOPATH]", "[-NOCOMMENT]", "[-SPVGEN]",
      "[-TRACE=<ERROR|TIME|SCN|CIRCULAR>]", "[-BUFSIZE=<" + s(w[10]) + ">]"};
  for (const std::string& l : lines)
    u += "\t" + l + "\n";
  return u;
}

std::string g_usage[3];

void install_rules();

CmdDescription& description()
{
  static CmdDescription d;
  return d;
}

void install_rules()
{
  auto& r = description().rules;
  r.clear();
  r.push_back({-CMD_OPTION, &g_options[O_ALLOCATION], CMD_OPTION, &g_options[O_NOTSHARED]});
  r.push_back({CMD_OPTION, &g_options[O_FAMILY], CMD_OPTION, &g_options[O_EXFAMILY]});
  r.push_back({CMD_OPTION, &g_options[O_SCN], CMD_OPTION, &g_options[O_EXSCN]});
}

struct Options {
  bool decoded = false;
  std::string script, root, thread = "<main>";
  std::vector<std::string> interfaces, includes, defines, families, exfamilies, scenarios,
      exscenarios;
  std::optional<std::string> std_define, studio_log, instance, filters;
  int restriction = 2, fast = 1, log = 1, allocation = 0, not_shared = 0, no_path = 0;
  int comment = 1, trace = 0, buffer = 10, probe = 0, spvgen = 0;
};

Options g;

const Options& decoded()
{
  if (!g.decoded)
    dvs_report(MSG_INTERNAL, "INITPBRLM", "", "");
  return g;
}

std::vector<std::string> values_of(CmdValue* v)
{
  std::vector<std::string> out;
  for (; v; v = v->next)
    out.push_back(v->text ? v->text : "");
  return out;
}

bool given(int index) { return g_options[std::size_t(index)].state == 1; }

std::vector<std::string> option_values(int index)
{
  return given(index) ? values_of(g_options[std::size_t(index)].value->values)
                      : std::vector<std::string>();
}

std::optional<std::string> option_text(int index)
{
  const auto v = option_values(index);
  return v.empty() ? std::nullopt : std::optional<std::string>(v.front());
}

// The chosen keyword of an option (1-based), 0 when absent.
int chosen_keyword(int index)
{
  if (!given(index))
    return 0;
  const auto& kws = g_options[std::size_t(index)].keywords;
  for (std::size_t k = 0; k < kws.size(); ++k)
    if (kws[k].chosen)
      return int(k) + 1;
  return g_options[std::size_t(index)].default_keyword;
}

std::string join(const std::vector<std::string>& list)
{
  std::string out;
  for (std::size_t i = 0; i < list.size(); ++i)
    out += (i ? "," : "") + list[i];
  return out;
}

std::string reduce(const std::string& path)
{
  return g.no_path ? path_base_name(path) : path;
}

}  // namespace

int cmdp_parse_command_line(int argc, const char* const* argv, std::string& command_text)
{
  g = Options();
  g_options = make_options();
  CmdDescription& d = description();
  d.parameters = {&p_scn, &p_interface, &p_root};
  for (CmdParameter* p : d.parameters)
    p->values = nullptr;
  d.options.clear();
  for (CmdOption& o : g_options)
    d.options.push_back(&o);
  for (int s = 0; s < 3; ++s)
    g_usage[s] = usage_text(s);
  d.usage = {g_usage[0].c_str(), g_usage[1].c_str(), g_usage[2].c_str()};
  d.install_rules = install_rules;
  cmd_set_description(d);
  if (cmd_decode_arguments(argc, argv) != 0)
    return 0;

  g.no_path = given(O_NOPATH) ? 1 : 0;
  g.script = reduce(values_of(p_scn.values).front());
  for (const std::string& f : values_of(p_interface.values))
    g.interfaces.push_back(reduce(f));
  g.root = reduce(values_of(p_root.values).front());
  g.includes = option_values(O_INCL);
  g.defines = option_values(O_DEFINE);
  g.families = option_values(O_FAMILY);
  g.exfamilies = option_values(O_EXFAMILY);
  g.scenarios = option_values(O_SCN);
  g.exscenarios = option_values(O_EXSCN);
  g.filters = option_text(O_SET);
  g.std_define = option_text(O_STD_DEFINE);
  g.studio_log = option_text(O_STUDIO_LOG);
  g.instance = option_text(O_INSTANCE);
  const int restriction = chosen_keyword(O_RESTRICTION);
  g.restriction = restriction == 0 ? 2 : restriction == 1 ? 0 : 1;
  g.fast = g_options[O_FAST].state == 1 ? 1 : 0;
  g.log = g_options[O_LOG].state == 1 ? 1 : 0;
  g.allocation = chosen_keyword(O_ALLOCATION);
  if (given(O_THREAD)) {
    const auto routine = option_text(O_THREAD);
    g.thread = routine && !routine->empty() ? *routine : "<start>";
  }
  g.not_shared = given(O_NOTSHARED) ? 1 : 0;
  g.comment = given(O_NOCOMMENT) ? 0 : 1;
  static const int trace_levels[] = {0, 50, 10, 20, 5};
  g.trace = trace_levels[chosen_keyword(O_TRACE)];
  g.probe = chosen_keyword(O_PROBE);
  g.spvgen = given(O_SPVGEN) ? 1 : 0;
  if (const auto size = option_text(O_BUFSIZE)) {
    if (size->find_first_not_of("0123456789") != std::string::npos)
      dvs_report(MSG_FATAL, "BADBSZVAL", "", "");
    // Long digit strings saturate rather than wrap.
    const long long value = size->size() > 9 ? 999999999LL : std::stoll(*size);
    g.buffer = value == 0 ? 10 : int(value);
  }
  g.decoded = true;

  std::string t = argv[0];
  t += " " + g.script + " " + join(g.interfaces) + " " + g.root;
  auto item = [&t](bool present, const std::string& text) {
    if (present)
      t += " -" + text;
  };
  item(given(O_INCL), "INCL=" + join(g.includes));
  item(g.filters.has_value(), "SET=" + g.filters.value_or(""));
  item(given(O_DEFINE), "DEFINE=" + join(g.defines));
  item(g.std_define.has_value(), "STD_DEFINE=" + g.std_define.value_or(""));
  item(g.studio_log.has_value(), "STUDIO_LOG=" + g.studio_log.value_or(""));
  item(given(O_FAMILY), "FAMILY=" + join(g.families));
  item(given(O_EXFAMILY), "EXFAMILY=" + join(g.exfamilies));
  item(given(O_SCN), "SCN=" + join(g.scenarios));
  item(g.instance.has_value(), "INSTANCE=" + g.instance.value_or(""));
  item(given(O_EXSCN), "EXSCN=" + join(g.exscenarios));
  item(g.spvgen, "SPVGEN");
  item(g.restriction != 2, g.restriction == 1 ? "RESTRICTION=ANSI" : "RESTRICTION=KR");
  item(true, g.fast ? "FAST" : "NOFAST");
  item(g.probe != 0, g.probe == 1 ? "PROBE=DEFAULT" : "PROBE=CUSTOM");
  static const char* const traces[] = {"", "TRACE=CIRCULAR", "TRACE=SCN", "TRACE=TIME", "TRACE=ERROR"};
  item(g.trace != 0, traces[chosen_keyword(O_TRACE)]);
  item(given(O_BUFSIZE), "BUFSIZE=" + std::to_string(g.buffer));
  item(true, g.log ? "LOG" : "NOLOG");
  item(g.allocation != 0, g.allocation == 1 ? "ALLOCATION=STACK" : "ALLOCATION=DYNAMIC");
  item(given(O_THREAD), "THREAD=" + g.thread);
  item(g.not_shared, "NOTSHARED");
  item(!g.comment, "NOCOMMENT");
  command_text = t;
  return 1;
}

void cmdp_reset() { g = Options(); }

const std::string& cmdp_get_script_file() { return decoded().script; }
const std::vector<std::string>& cmdp_get_interface_files() { return decoded().interfaces; }
const std::string& cmdp_get_root_name() { return decoded().root; }
const std::vector<std::string>& cmdp_get_include_dirs() { return decoded().includes; }
const std::vector<std::string>& cmdp_get_defines() { return decoded().defines; }
const std::optional<std::string>& cmdp_get_std_define() { return decoded().std_define; }
const std::vector<std::string>& cmdp_get_families() { return decoded().families; }
const std::vector<std::string>& cmdp_get_excluded_families() { return decoded().exfamilies; }
const std::vector<std::string>& cmdp_get_scenarios() { return decoded().scenarios; }
const std::vector<std::string>& cmdp_get_excluded_scenarios() { return decoded().exscenarios; }
const std::optional<std::string>& cmdp_get_instance() { return decoded().instance; }
const std::optional<std::string>& cmdp_get_filters() { return decoded().filters; }
const std::optional<std::string>& cmdp_get_studio_log() { return decoded().studio_log; }
int cmdp_get_restriction() { return decoded().restriction; }
int cmdp_get_fast() { return decoded().fast; }
int cmdp_get_log() { return decoded().log; }
int cmdp_get_allocation() { return decoded().allocation; }
const std::string& cmdp_get_thread() { return decoded().thread; }
int cmdp_get_not_shared() { return decoded().not_shared; }
int cmdp_get_no_path() { return decoded().no_path; }
int cmdp_get_comment() { return decoded().comment; }
int cmdp_get_trace_level() { return decoded().trace; }
int cmdp_get_buffer_size() { return decoded().buffer; }
int cmdp_get_probe() { return decoded().probe; }
int cmdp_get_spvgen() { return decoded().spvgen; }
