// Options of dravopreproC: the run settings taken from the decoded command
// line, the command text, the language table and the script type table.
#include "scripts/c/options.h"

#include "foundation/cmdline.h"
#include "foundation/files.h"
#include "foundation/files_lists.h"
#include "foundation/files_settings.h"
#include "foundation/messages.h"
#include "foundation/system.h"
#include "foundation/textlib.h"
#include "scripts/c/analysis.h"
#include "scripts/engine/command_line.h"
#include "scripts/engine/run_state.h"
#include "scripts/engine/diag.h"
#include "scripts/engine/engine.h"
#include "scripts/engine/settings.h"
#include "scripts/engine/vocab.h"

#include <vector>

namespace {

const PtuLanguageEntry languages[] = {
    {"", "C", 3, {5, 0}, "PC/NT"},
    {"C", "C", 3, {5, 0}, "PC/NT"},
    {"CSQL", "CSQL", 3, {5, 0}, "PC/NT"},
};

// The file that receives the names of stubbed functions (-RENAME), or "".
std::string rename_file;
[[maybe_unused]] const int run_state = ptu_run_state(rename_file);

bool given(const char* name) { return cmd_option_state(name) > 0; }

std::vector<std::string> values(const char* name) { return ptu_option_values(name); }

std::string value(const char* name)
{
  const std::vector<std::string> all = values(name);
  return all.empty() ? std::string() : all.front();
}

std::string upper(std::string text)
{
  str_to_upper(text);
  return text;
}

// A value written in parentheses loses them.
std::string unbracket(const std::string& text)
{
  const std::size_t from = !text.empty() && text.front() == '(' ? 1 : 0;
  const std::size_t to = text.size() > from && text.back() == ')' ? text.size() - 1 : text.size();
  return text.substr(from, to - from);
}

std::string join(const std::vector<std::string>& items)
{
  std::string out;
  for (const std::string& item : items)
    out += (out.empty() ? "" : ",") + item;
  return out;
}

std::vector<std::string> names_of(const NameListNode* list)
{
  std::vector<std::string> out;
  name_list_foreach(list, [&out](const std::string& name) { out.push_back(name); });
  return out;
}

// The command text: pieces " /NAME" or " /NAME=value" after the parameters.
class CommandText {
public:
  explicit CommandText(const PtuSettings& s)
  {
    m_text = "dravoprepro " + s.script_param + " " + s.generated_param;
    if (!s.rio_directory.empty())
      m_text += " \"" + s.rio_directory + "\"";
  }
  // One piece when `on`: the option's name and, when it has one, its value.
  void add(bool on, const char* name, const std::string* value = nullptr)
  {
    if (on)
      m_text += std::string(" /") + name + (value != nullptr ? "=" + *value : "");
  }
  const std::string& text() const { return m_text; }

private:
  std::string m_text;
};

// A selection option: its values upper-cased and unbracketed into the
// sorted list of `selection`; the echoed values, empty when not given.
std::vector<std::string> select(const char* option, Selection& selection)
{
  std::vector<std::string> echoed;
  if (!given(option))
    return echoed;
  selection.given = true;
  for (const std::string& v : values(option)) {
    echoed.push_back(upper(unbracket(v)));
    name_list_insert(echoed.back(), selection.names);
  }
  return echoed;
}

// -STD_DEFINE, -RENAME, -SYMBTAB, -ADALINK, -STANDARD: kept where allowed,
// else the warning `code` with the option's name.
void file_option(const char* name, bool allowed, const char* code, std::string& kept)
{
  if (!given(name))
    return;
  if (allowed)
    kept = value(name);
  else
    ptu_warning(code, name);
}

}  // namespace

const std::string& ptuc_rename_file() { return rename_file; }

const PtuLanguageEntry* ptuc_languages(int& count)
{
  count = static_cast<int>(std::size(languages));
  return languages;
}

const PtuLanguageEntry& ptuc_select_language(const char* value_text)
{
  if (value_text == nullptr)
    return languages[0];
  const std::string wanted = upper(value_text);
  const PtuLanguageEntry* best = nullptr;
  for (const PtuLanguageEntry& e : languages) {
    const std::string name = e.match;
    if (name.empty())
      continue;
    if (wanted == name)
      return e;
    if (wanted.compare(0, name.size(), name) == 0 &&
        (best == nullptr || name.size() > std::string(best->match).size()))
      best = &e;
  }
  if (best == nullptr)
    ptu_fatal("LANGINCON", wanted);
  return *best;
}

void ptuc_analyse_options(int argc, char** argv)
{
  PtuSettings& s = ptu_settings();
  ptu_decode_command_line(argc, argv);

  const std::string language = value("LANGUAGE");
  const PtuLanguageEntry& entry = ptuc_select_language(given("LANGUAGE") ? language.c_str() : nullptr);
  s.language_index = entry.index;
  s.language_name = entry.display;
  s.secondary_codes[0] = entry.secondary[0];
  s.secondary_codes[1] = entry.secondary[1];
  s.database = s.language_name == "CSQL";

  s.version = upper(value("VERSION"));
  s.target = given("TARGET") ? upper(value("TARGET")) : std::string(entry.default_target);
  if (given("CLASS"))
    ptu_warning("OPCLASSIMP", "");
  s.dbms = given("DBMS") ? value("DBMS") : "oracle";
  str_to_lower(s.dbms);
  if (!s.database && given("DBMS")) {
    ptu_warning("OPSGBDINP", "");
  } else {
    tool_settings().dbms_name = s.dbms;
    dbms_exe_path(s.dbms.c_str());
  }
  s.dbms_given = s.database;

  ptu_read_common_options();
  s.analysed = !given("NOANALYZE");
  s.command = value("COMMAND");

  file_option("STD_DEFINE", s.analysed, "OPTCETCPP", s.std_define);
  rename_file.clear();
  file_option("RENAME", s.analysed, "OPTCETANA", rename_file);
  file_option("SYMBTAB", s.analysed, "OPTIONANA", s.symbtab);
  file_option("ADALINK", s.analysed, "OPTIONANA", s.adalink);
  file_option("STANDARD", s.analysed, "OPTIONANA", s.standard);

  // The list options, each echoed with its own values.
  std::vector<std::pair<const char*, std::vector<std::string>>> lists;
  auto echo = [&lists](const char* name, std::vector<std::string> items) {
    if (given(name))
      lists.emplace_back(name, std::move(items));
  };
  echo("OPERATION", select("OPERATION", s.services));
  echo("SERVICE", select("SERVICE", s.services));
  echo("TEST", select("TEST", s.tests));
  echo("FAMILY", select("FAMILY", s.families));
  echo("EXOPERATION", select("EXOPERATION", s.exservices));
  echo("EXSERVICE", select("EXSERVICE", s.exservices));
  echo("EXTEST", select("EXTEST", s.extests));
  echo("EXFAMILY", select("EXFAMILY", s.exfamilies));
  std::vector<std::string> directories;
  for (const std::string& v : values("INCL")) {
    if (dir_check(v.c_str()) == 0) {
      s.include_dirs.push_back(v);
      directories.push_back(v);
    }
  }
  echo("INCL", directories);
  for (const std::string& v : values("DEFINE"))
    name_list_insert(s.analysed ? v : upper(v), s.defines);
  echo("DEFINE", names_of(s.defines));
  NameListNode* restrictions = nullptr;
  for (const std::string& v : values("RESTRICTION"))
    name_list_insert(upper(v), restrictions);
  static const char* const restriction_names[8] = {"NOEXCEP", "NOIMAGE",  "KR",    "ANSI",
                                                   "NOSQLSAV", "SEPAR", "NOALLOC", "NOPOS"};
  name_list_foreach(restrictions, [&s](const std::string& n) {
    for (int i = 0; i < 8; ++i)
      if (n == restriction_names[i])
        s.restrictions[i] = true;
  });
  echo("RESTRICTION", names_of(restrictions));
  name_list_free(restrictions);

  // K&R and ANSI together: K&R goes; without K&R the preprocessor is ANSI.
  if (s.restrictions[R_KR] && s.restrictions[R_ANSI]) {
    ptu_warning("CMDERREUR", i18n_translate("Warning Parameter", "improper RESTR=KR option"));
    s.restrictions[R_KR] = false;
  }
  s.restrictions[R_ANSI] = !s.restrictions[R_KR];

  static const char* const systems[5] = {"UNIX", "OS2", "DOS", "VMS", "NT"};
  s.syscomp = 4;
  bool syscomp_echoed = false;
  for (int i = 0; given("SYSCOMP") && i < 5; ++i) {
    if (value("SYSCOMP") == systems[i]) {
      s.syscomp = i;
      s.syscomp_keyword = systems[i];
      syscomp_echoed = true;
    }
  }
  // The auxiliary file keeps the harness's directory for NT only.
  s.syscomp_matched = s.syscomp != 4;

  ptu_read_trace_levels();

  CommandText e(s);
  e.add(true, "LANGUAGE", &s.language_name);
  e.add(!s.version.empty(), "VERSION", &s.version);
  e.add(true, "TARGET", &s.target);
  e.add(s.subsystem, "SUB_SYSTEM");
  e.add(s.source_given, "SOURCE", &s.source_file);
  e.add(!s.strver.empty(), "STRVER", &s.strver);
  e.add(s.fast, "FAST");
  e.add(s.compress, "COMPRESS");
  e.add(s.expand, "EXPAND");
  for (const auto& [name, items] : lists) {
    const std::string joined = join(items);
    e.add(true, name, &joined);
  }
  e.add(syscomp_echoed, "SYSCOMP", &s.syscomp_keyword);
  e.add(s.no_simulation, "NOSIMULATION");
  e.add(s.no_edit, "NOEDIT");
  e.add(s.database, "DBMS", &s.dbms);
  e.add(s.learn, "LEARN");
  e.add(s.data_given, "DATA", &s.data_file);
  e.add(!s.analysed, "NOANALYZE");
  e.add(!s.std_define.empty(), "STD_DEFINE", &s.std_define);
  e.add(!s.symbtab.empty(), "SYMBTAB", &s.symbtab);
  e.add(!s.standard.empty(), "STANDARD", &s.standard);
  e.add(!s.adalink.empty(), "ADALINK", &s.adalink);
  s.command_echo = e.text();
}

const ScriptTypeEntry* ptuc_find_script_type(const std::string& name)
{
  // The engine's script types, but for long double, which C scripts do not have.
  const ScriptTypeEntry* entry = ptu_lookup_script_type_word(name);
  return entry != nullptr && name == entry->word && std::string(entry->word) != "longdouble"
             ? entry
             : nullptr;
}

int ptuc_lookup_script_type(std::string& type_text, std::string& family, int& value_class,
                            int& format, bool check, int& size)
{
  std::string text;
  str_strip_blanks(type_text, text, 0, 1);
  int suffix_size = 0;
  int suffix_format = FMT_DECIMAL_DEF;
  const int result = str_parse_display_format(text, suffix_format, suffix_size);
  text = text.substr(0, text.find('#'));

  std::string name = text;
  std::string argument;
  const std::size_t open = text.find('(');
  const std::size_t close = text.rfind(')');
  const bool has_argument = open != std::string::npos && close != std::string::npos && close > open;
  if (has_argument) {
    str_trim(text.substr(open + 1, close - open - 1), argument);
    name = text.substr(0, open);
    if (ptu_settings().analysed) {
      std::string out;
      ptu_preprocess_text(argument, ptu_current_line(), true, out);
      if (!out.empty())
        argument = ptu_flatten_cpp_text(out);
    }
  }
  const ScriptTypeEntry* entry = ptuc_find_script_type(name);
  if (entry == nullptr)
    return 0;
  int outcome = result;
  if (has_argument) {
    type_text = argument;
  } else {
    type_text = entry->cpp_type;
    if (check && entry->needs_name) {
      ptu_error("ENUTYPABS", name);
      outcome = 0;
    }
  }
  value_class = entry->type_class;
  family = entry->french;
  format = suffix_format;
  size = suffix_size != 0 ? suffix_size : entry->default_size;
  if (value_class == 6 && format == FMT_DECIMAL_DEF)
    format = FMT_HEXA;
  return outcome;
}
