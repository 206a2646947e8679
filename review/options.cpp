// Command line of revscan, the front end's argument vector and the words
// the expanded vector may hold.
#include "review/options.h"

#include "review/revmsg.h"

#include "foundation/cmdline.h"

#include <cstdlib>
#include <cstring>
#include <functional>

int check_sys_include = 0;

namespace {

[[maybe_unused]] const char ident[] = "@(#) Kolvane code-review command line 1.0";

CmdNames name(const char* english) { return CmdNames{english, nullptr, nullptr}; }

CmdParameter p_src{name("src"), 'C', 'N', 1, 1024};
CmdParameter p_xob{name("xob"), 'C', 'N', 1, 1024};
CmdParameter p_def{name("def"), 'C', 'N', 1, 1024};
CmdParameter p_opp{name("opp"), 'C', 'N', 1, 1024};

CmdParameter v_rule{name("file"), 'C', 'Y', 1, 1024};
CmdParameter v_incl{name("directory"), 'C', 'Y', 1, 1024};
CmdParameter v_define{name("identifier"), 'C', 'Y', 1, 1024};
CmdParameter v_undef{name("identifier"), 'C', 'Y', 1, 1024};
CmdParameter v_std_incl{name("directory"), 'C', 'Y', 1, 1024};

CmdOption o_rule{name("RULE"), 1, &v_rule};
CmdOption o_incl{name("INCL"), 1, &v_incl};
CmdOption o_define{name("DEFINE"), 1, &v_define};
CmdOption o_undef{name("UNDEF"), 1, &v_undef};
CmdOption o_checksysinclude{name("CHECKSYSINCLUDE"), 0, nullptr};
CmdOption o_std_incl{name("STD_INCL"), 1, &v_std_incl};

const char kUsage[] =
    "\nUsage revscan :\n\t<src>\n\t<xob>\n\t<def>\n\t<opp>\n\t[-RULE=<file>]\n"
    "\t[-INCL=<directory>[,directory]]\n\t[-DEFINE=<identifier>[,identifier]]\n"
    "\t[-UNDEF=<identifier>[,identifier]]\n\t[-CHECKSYSINCLUDE]\n"
    "\t[-STD_INCL=<directory>[,directory]]\n";

CmdDescription& description() {
  static CmdDescription d = [] {
    CmdDescription c;
    c.parameters = {&p_src, &p_xob, &p_def, &p_opp};
    c.options = {&o_rule, &o_incl, &o_define, &o_undef, &o_checksysinclude, &o_std_incl};
    c.usage = CmdNames{kUsage, nullptr, nullptr};
    return c;
  }();
  return d;
}

std::vector<std::string> option_values(const char* option) {
  std::vector<std::string> values;
  const int index = cmd_option_state(option);
  if (index <= 0) return values;
  for (int n = 1;; ++n) {
    const CmdValue* v = cmd_option_value(index, n);
    if (!v) break;
    values.emplace_back(v->text);
  }
  return values;
}

std::string parameter_value(int i) {
  const CmdValue* v = cmd_parameter_value(i, 1);
  return v ? v->text : "";
}

// ---- words of the front-end vector ----

struct WordContext {
  FrontEndSettings& settings;
  std::string& error;
};

bool parse_number(const std::string& text, unsigned& value) {
  if (text.empty()) return false;
  unsigned long v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + unsigned(c - '0');
    if (v > 0xFFFFFFFFul) return false;
  }
  value = unsigned(v);
  return true;
}

bool add_severities(WordContext& w, const std::string& list, DiagSeverity severity) {
  std::size_t start = 0;
  while (start <= list.size()) {
    std::size_t end = list.find(',', start);
    if (end == std::string::npos) end = list.size();
    unsigned number = 0;
    if (!parse_number(list.substr(start, end - start), number)) {
      w.error = "invalid diagnostic number list \"" + list + "\"";
      return false;
    }
    w.settings.severities.emplace_back(number, severity);
    start = end + 1;
  }
  return true;
}

using WordAction = std::function<bool(WordContext&, const std::string&)>;

// One word of the table: its spelling, whether it takes a value (written
// after "=" or as the next word) and what it does.
struct FrontEndWord {
  const char* word;
  bool takes_value;
  WordAction action;
};

const std::vector<FrontEndWord>& word_table() {
  static const std::vector<FrontEndWord> table = {
      {"--c", false, [](WordContext& w, const std::string&) { w.settings.cplusplus = false; return true; }},
      {"--c++", false, [](WordContext& w, const std::string&) { w.settings.cplusplus = true; return true; }},
      {"--cpp", false, [](WordContext& w, const std::string&) { w.settings.cplusplus = true; return true; }},
      {"--gcc", false, [](WordContext& w, const std::string&) { w.settings.gnu_mode = true; return true; }},
      {"--g++", false, [](WordContext& w, const std::string&) {
         w.settings.gnu_mode = true;
         w.settings.cplusplus = true;
         return true;
       }},
      {"--std", true, [](WordContext& w, const std::string& v) { w.settings.standard = v; return true; }},
      {"--target", true, [](WordContext& w, const std::string& v) { w.settings.target = v; return true; }},
      {"--preinclude", true, [](WordContext& w, const std::string& v) { w.settings.preincludes.push_back(v); return true; }},
      {"--define_macro", true, [](WordContext& w, const std::string& v) { w.settings.macros.emplace_back(true, v); return true; }},
      {"--undefine_macro", true, [](WordContext& w, const std::string& v) { w.settings.macros.emplace_back(false, v); return true; }},
      {"--include_directory", true, [](WordContext& w, const std::string& v) { w.settings.include_dirs.push_back(v); return true; }},
      {"--sys_include", true, [](WordContext& w, const std::string& v) { w.settings.system_dirs.push_back(v); return true; }},
      {"--crc_sys_include", true, [](WordContext& w, const std::string& v) { w.settings.system_dirs.push_back(v); return true; }},
      {"--diag_suppress", true, [](WordContext& w, const std::string& v) { return add_severities(w, v, DiagSeverity::suppress); }},
      {"--diag_remark", true, [](WordContext& w, const std::string& v) { return add_severities(w, v, DiagSeverity::remark); }},
      {"--diag_warning", true, [](WordContext& w, const std::string& v) { return add_severities(w, v, DiagSeverity::warning); }},
      {"--diag_error", true, [](WordContext& w, const std::string& v) { return add_severities(w, v, DiagSeverity::error); }},
      {"--no_warnings", false, [](WordContext& w, const std::string&) { w.settings.no_warnings = true; return true; }},
      {"--display_error_number", false, [](WordContext&, const std::string&) { return true; }},
      {"--clang", true, [](WordContext& w, const std::string& v) { w.settings.clang_args.push_back(v); return true; }},
  };
  return table;
}

// The short forms "-Dname", "-Uname", "-Idir" (value glued or as the next word) and "-w".
bool short_form(WordContext& w, const std::vector<std::string>& words, std::size_t& i) {
  const std::string& word = words[i];
  if (word == "-w") {
    w.settings.no_warnings = true;
    return true;
  }
  if (word.size() < 2 || (word[1] != 'D' && word[1] != 'U' && word[1] != 'I')) {
    w.error = "unrecognized option \"" + word + "\"";
    return false;
  }
  std::string value = word.substr(2);
  if (value.empty()) {
    if (i + 1 >= words.size()) {
      w.error = "option \"" + word + "\" requires an argument";
      return false;
    }
    value = words[++i];
  }
  if (word[1] == 'I')
    w.settings.include_dirs.push_back(value);
  else
    w.settings.macros.emplace_back(word[1] == 'D', value);
  return true;
}

}  // namespace

const char* review_usage() { return kUsage; }

bool is_plain_file_name(const std::string& name) {
  return name.find_first_of("/:\\") == std::string::npos;
}

CommandLineStatus review_decode_command_line(int argc, char** argv, ReviewOptions& options) {
  options = ReviewOptions{};
  cmd_set_description(description());
  if (cmd_expand_response_files(argc, argv) != 0 || cmd_decode_arguments(argc, argv) != 0)
    return CommandLineStatus::decoder_failed;
  options.source = parameter_value(1);
  options.object = parameter_value(2);
  const std::string analysis_dir = path_join(env_required("DVLTGT", true), "ana");
  const std::string def = parameter_value(3);
  if (!is_plain_file_name(def)) {
    options.definitions = def;
    return CommandLineStatus::definitions_path;
  }
  options.definitions = path_join(analysis_dir, def);
  const std::string opp = parameter_value(4);
  if (!is_plain_file_name(opp)) {
    options.analysis_options = opp;
    return CommandLineStatus::options_path;
  }
  options.analysis_options = path_join(analysis_dir, opp);
  const std::vector<std::string> rule = option_values("RULE");
  if (!rule.empty()) options.rule_file = rule.front();
  options.include_dirs = option_values("INCL");
  options.defines = option_values("DEFINE");
  options.undefines = option_values("UNDEF");
  options.std_include_dirs = option_values("STD_INCL");
  options.check_sys_include = cmd_option_state("CHECKSYSINCLUDE") > 0;
  check_sys_include = options.check_sys_include ? 1 : 0;
  return CommandLineStatus::decoded;
}

std::vector<std::string> front_end_vector(const ReviewOptions& options) {
  std::vector<std::string> words = {"revscan", "--c", "-DNEED_CRC_DEFS", "-DNEED_PREPRO_DEFS",
                                    "-D_DVL_PREPRO_ONLY", "--preinclude", options.definitions};
  auto add = [&](const char* word, const std::vector<std::string>& values) {
    for (const std::string& v : values) {
      words.emplace_back(word);
      words.push_back(v);
    }
  };
  add("--include_directory", options.include_dirs);
  add("--define_macro", options.defines);
  add("--undefine_macro", options.undefines);
  add("--crc_sys_include", options.std_include_dirs);
  words.push_back("@" + options.analysis_options);
  words.push_back(options.source);
  return words;
}

bool decode_front_end_words(const std::vector<std::string>& words, FrontEndSettings& settings,
                            std::string& error) {
  WordContext w{settings, error};
  bool have_source = false;
  for (std::size_t i = 1; i < words.size(); ++i) {
    const std::string& word = words[i];
    if (word.empty()) continue;
    if (word[0] != '-') {
      if (have_source) {
        error = "more than one source file: \"" + settings.source + "\" and \"" + word + "\"";
        return false;
      }
      settings.source = word;
      have_source = true;
      continue;
    }
    if (word.rfind("--", 0) != 0) {
      if (!short_form(w, words, i)) return false;
      continue;
    }
    const std::size_t equal = word.find('=');
    const std::string key = word.substr(0, equal);
    const FrontEndWord* found = nullptr;
    for (const FrontEndWord& entry : word_table())
      if (key == entry.word) found = &entry;
    if (!found) {
      error = "unrecognized option \"" + word + "\"";
      return false;
    }
    std::string value;
    if (found->takes_value) {
      if (equal != std::string::npos) {
        value = word.substr(equal + 1);
      } else if (i + 1 < words.size()) {
        value = words[++i];
      } else {
        error = "option \"" + word + "\" requires an argument";
        return false;
      }
    } else if (equal != std::string::npos) {
      error = "option \"" + key + "\" takes no argument";
      return false;
    }
    if (!found->action(w, value)) return false;
  }
  if (!have_source) {
    error = "no source file";
    return false;
  }
  return true;
}
