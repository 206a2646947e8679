// The run of revlink: names and translations, the command line, the rule
// configuration, the object files, the link checks and the output, written
// beside its target and renamed when complete.
#include "review/linkrun.h"

#include "review/linkout.h"
#include "review/revmsg.h"
#include "review/ruleconf.h"
#include "review/rules.h"
#include "review/xobread.h"

#include "foundation/cmdline.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <filesystem>
#include <new>

namespace {

[[maybe_unused]] const char ident[] = "@(#) Kolvane code-review linker revlink 1.0";

// The no-break space in UTF-8.
constexpr std::string_view kNoBreakSpace = "\xC2\xA0";
constexpr std::size_t kLongestValue = 1024;

CmdNames name(const char* english) { return CmdNames{english, nullptr, nullptr}; }

// The object files: several words, each maybe several values; a value's
// length is checked once the word is split.
CmdParameter p_xob{name("xob"), 'C', 'Y', 1, INT_MAX};
CmdParameter v_crc{name("file"), 'C', 'N', 1, 1024};
CmdParameter v_xref{name("file"), 'C', 'N', 1, 1024};
CmdParameter v_rule{name("file"), 'C', 'N', 1, 1024};

CmdOption o_crc{name("CRC"), 1, &v_crc};
CmdOption o_xref{name("XREF"), 1, &v_xref};
CmdOption o_rule{name("RULE"), 1, &v_rule};
CmdOption o_test{name("TEST"), 0, nullptr};

const char kUsage[] = "\nUsage revlink :\n\t<xob>[\xC2\xA0xob]\n\t[-CRC=<file>]\n\t[-XREF=<file>]\n"
                      "\t[-RULE=<file>]\n\t[-TEST]\n";

CmdDescription& description();

void revlink_init_options() {
  description().rules = {CmdExclusionRule{CMD_OPTION, &o_crc, CMD_OPTION, &o_xref}};
}

CmdDescription& description() {
  static CmdDescription d = [] {
    CmdDescription c;
    // Values are split by the linker itself, at the no-break space character.
    c.list_separator = '\x1f';
    c.parameters = {&p_xob};
    c.options = {&o_crc, &o_xref, &o_rule, &o_test};
    c.usage = CmdNames{kUsage, nullptr, nullptr};
    c.install_rules = revlink_init_options;
    return c;
  }();
  return d;
}

std::optional<std::string> option_value(const char* option) {
  const int index = cmd_option_state(option);
  if (index <= 0) return std::nullopt;
  const CmdValue* v = cmd_option_value(index, 1);
  return v && v->text ? std::optional<std::string>(v->text) : std::nullopt;
}

OutputFile* g_output = nullptr;

// A fatal end leaves no temporary behind and the earlier output as it was.
void remove_output() {
  if (g_output) g_output->abandon();
}

void no_memory() {
  std::set_new_handler(nullptr);
  msg_fatal("Fatal Error", "No memory left", "program failed on memory allocation");
}

bool same_file(const std::string& a, const std::string& b) {
  if (a == b) return true;
  std::error_code error;
  return std::filesystem::equivalent(a, b, error) && !error;
}

// An output must not replace a source, a header or one of the run's inputs.
void check_output(const std::string& path, const RevlinkSettings& s) {
  if (is_source_extension(path))
    msg_fatal("Fatal Error", "report file can't be a C or C++ source file ", nullptr);
  for (const std::string& input : s.objects)
    if (same_file(path, input)) msg_fatal("Fatal Error", "report file can't be an input file %1", nullptr, {path});
  if (s.rule && same_file(path, *s.rule))
    msg_fatal("Fatal Error", "report file can't be an input file %1", nullptr, {path});
}

}  // namespace

std::vector<std::string> revlink_split_word(std::string_view word) {
  std::vector<std::string> values;
  std::size_t start = 0;
  for (std::size_t at; (at = word.find(kNoBreakSpace, start)) != std::string_view::npos;
       start = at + kNoBreakSpace.size())
    values.emplace_back(word.substr(start, at - start));
  values.emplace_back(word.substr(start));
  values.erase(std::remove(values.begin(), values.end(), std::string()), values.end());
  return values;
}

bool is_source_extension(std::string_view path) {
  const std::size_t slash = path.find_last_of("/\\:");
  const std::string_view base = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const std::size_t dot = base.rfind('.');
  if (dot == std::string_view::npos) return false;
  std::string ext(base.substr(dot + 1));
  for (char& c : ext) c = char(std::tolower(static_cast<unsigned char>(c)));
  static const char* const extensions[] = {"c", "cc", "cp", "cpp", "cxx", "c++", "h", "hh", "hp", "hpp",
                                           "hxx", "h++", "i", "ii", "inl", "ipp", "tcc", "tpp", "txx"};
  return std::any_of(std::begin(extensions), std::end(extensions), [&](const char* e) { return ext == e; });
}

bool revlink_parse_args(int argc, char** argv, RevlinkSettings& settings) {
  settings = RevlinkSettings{};
  cmd_set_description(description());
  if (cmd_expand_response_files(argc, argv) != 0 || cmd_decode_arguments(argc, argv) != 0) return false;
  for (int n = 1;; ++n) {
    const CmdValue* v = cmd_parameter_value(1, n);
    if (!v) break;
    for (std::string& value : revlink_split_word(v->text ? v->text : "")) {
      if (value.size() > kLongestValue) {
        cmd_error_by_number(3, value.c_str());
        return false;
      }
      settings.objects.push_back(std::move(value));
    }
  }
  if (settings.objects.empty()) {
    cmd_error_by_number(12, "xob");
    return false;
  }
  settings.report = option_value("CRC");
  if (!settings.report) {
    settings.xref = option_value("XREF");
    if (!settings.xref) cmd_error_by_number(9, "CRC");
  }
  settings.rule = option_value("RULE");
  settings.test = cmd_option_state("TEST") > 0;
  return true;
}

int revlink_main(int argc, char** argv) {
  msg_set_names("Kolvane", "revlink");
  msg_init(argc, argv, {"common_", "cab_", "kolvident_"});
  msg_set_exit_hook(remove_output);
  std::set_new_handler(no_memory);

  RevlinkSettings s;
  if (!revlink_parse_args(argc, argv, s) || (!s.report && !s.xref))
    msg_fatal("Fatal Error", "Error(s) in command line", nullptr);
  const std::string output = s.report ? *s.report : *s.xref;
  check_output(output, s);

  if (s.rule && read_rule_config(*s.rule) == RuleConfigStatus::cannot_open)
    msg_fatal("Fatal Error", "Cannot open config file %1", nullptr, {*s.rule});
  rule_apply_default_params();

  OutputFile out;
  if (!out.open(output)) msg_fatal("Fatal Error", "Cannot open report file %1", nullptr, {output});
  g_output = &out;
  ReportWriter report;
  if (s.report) {
    report.out = &out;
    xrd_open(report, *s.report);
  }

  LinkModel& model = link_model();
  model.test_switch = s.test;
  for (const std::string& object : s.objects)
    if (xob_read_file(object, s.report ? &report : nullptr) == XobReadStatus::cannot_open)
      msg_fatal("Fatal Error", "Cannot open xob file %1", nullptr, {object});

  for (XobNode* object : model.objects) calltree_walk(object);
  if (!s.test) {
    check_undefined_declarations();
    for (XobNode* object : model.objects) tree_visit(object, check_not_called);
  }

  if (s.report)
    report_generate(report, *s.report, s.rule, time_text());
  else
    xref_write(out);
  g_output = nullptr;
  if (!out.commit()) msg_fatal("Fatal Error", "Cannot write report file %1", nullptr, {output});
  cmd_free_all();
  msg_finish();
  return 0;
}
