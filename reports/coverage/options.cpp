// Command line of dravocov: the decoder's tables, the consistency rules that
// drop an option with a warning, and the options record.
#include "reports/coverage/options.h"

#include "reports/coverage/covmsg.h"

#include "foundation/cmdline.h"
#include "instrument/c/alpha.h"
#include "instrument/c/paths.h"

#include <QDir>
#include <QFileInfo>

#include <cstring>

namespace {

[[maybe_unused]] const char ident[] = "@(#) Kolvane coverage report command line 7.0.0.1";

CmdNames name(const char* english) {
  return CmdNames{english, nullptr, nullptr};
}

CmdParameter p_file{name("file"), 'C', 'Y', 1, 1024};

CmdParameter v_proc{name("proc type"), 'C', 'N', 1, 1024};
CmdParameter v_block{name("block type"), 'C', 'N', 1, 1024};
CmdParameter v_cond{name("cond type"), 'C', 'N', 1, 1024};
CmdParameter v_output{name("file"), 'C', 'N', 1, 1024};
CmdParameter v_listing{name("directory"), 'C', 'N', 1, 1024};
CmdParameter v_clean{name("newtiofile"), 'C', 'N', 1, 8192};
CmdParameter v_branch{name("branch type"), 'C', 'N', 1, 1024};
CmdParameter v_summary{name("summary type"), 'C', 'N', 1, 1024};
CmdParameter v_file{name("file"), 'C', 'Y', 1, 8192};
CmdParameter v_exfile{name("file"), 'C', 'Y', 1, 8192};
CmdParameter v_service{name("name"), 'C', 'Y', 1, 8192};
CmdParameter v_exservice{name("name"), 'C', 'Y', 1, 8192};
CmdParameter v_test{name("test"), 'C', 'Y', 1, 8192};
CmdParameter v_extest{name("test"), 'C', 'Y', 1, 8192};
CmdParameter v_cio{name("file"), 'C', 'N', 1, 1024};
CmdParameter v_flow{name("file"), 'C', 'N', 1, 1024};

CmdOption flag(const char* option, bool no_form = false, bool default_on = false) {
  return CmdOption{.names = name(option), .no_allowed = no_form ? 1 : 0, .default_on = default_on ? 1 : 0};
}

CmdOption valued(const char* option, CmdParameter* value, bool required, std::vector<const char*> keywords = {}) {
  CmdOption o{.names = name(option), .value_required = required ? 1 : 0, .value = value};
  for (const char* k : keywords) o.keywords.push_back(CmdKeyword{name(k)});
  return o;
}

CmdOption o_proc = valued("PROC", &v_proc, false, {"RET"});
CmdOption o_noproc = flag("NOPROC");
CmdOption o_call = flag("CALL", true);
CmdOption o_block = valued("BLOCK", &v_block, false, {"IMPLICIT", "DECISION", "LOGICAL", "ATC"});
CmdOption o_noblock = flag("NOBLOCK");
CmdOption o_cond = valued("COND", &v_cond, false, {"MODIFIED", "COMPOUND"});
CmdOption o_nocond = flag("NOCOND");
CmdOption o_output = valued("OUTPUT", &v_output, true);
CmdOption o_listing = valued("LISTING", &v_listing, false);
CmdOption o_global = flag("GLOBAL", true, true);
CmdOption o_clean = valued("CLEAN", &v_clean, true);
CmdOption o_mergetests = flag("MERGETESTS");
CmdOption o_branch = valued("BRANCH", &v_branch, true, {"NOCOV", "COV"});
CmdOption o_summary = valued("SUMMARY", &v_summary, true, {"SERVICE", "FILE", "CONCLUSION"});
CmdOption o_file = valued("FILE", &v_file, true);
CmdOption o_exfile = valued("EXFILE", &v_exfile, true);
CmdOption o_service = valued("SERVICE", &v_service, true);
CmdOption o_exservice = valued("EXSERVICE", &v_exservice, true);
CmdOption o_test = valued("TEST", &v_test, true);
CmdOption o_extest = valued("EXTEST", &v_extest, true);
CmdOption o_cio = valued("CIO", &v_cio, true);
CmdOption o_flow = valued("FLOW", &v_flow, true);

const char kUsage[] =
    "\nUsage dravocov:\n"
    "\t<file>[,file]\n"
    "\t[-PROC[=<RET>]]\n"
    "\t[-NOPROC]\n"
    "\t[-CALL|-NOCALL]\n"
    "\t[-BLOCK[=<IMPLICIT|DECISION|LOGICAL|ATC>]]\n"
    "\t[-NOBLOCK]\n"
    "\t[-COND[=<MODIFIED|COMPOUND>]]\n"
    "\t[-NOCOND]\n"
    "\t[-OUTPUT=<file>]\n"
    "\t[-LISTING[=<directory>]]\n"
    "\t[-GLOBAL|-NOGLOBAL]\n"
    "\t[-CLEAN=<newtiofile>]\n"
    "\t[-MERGETESTS]\n"
    "\t[-BRANCH=<NOCOV|COV>]\n"
    "\t[-SUMMARY=<SERVICE|FILE|CONCLUSION>]\n"
    "\t[-FILE=<file>[,file]]\n"
    "\t[-EXFILE=<file>[,file]]\n"
    "\t[-SERVICE=<name>[,name]]\n"
    "\t[-EXSERVICE=<name>[,name]]\n"
    "\t[-TEST=<test>[,test]]\n"
    "\t[-EXTEST=<test>[,test]]\n"
    "\t[-CIO=<file>]\n";

void cov_init_option_table();

CmdDescription g_description{
    .parameters = {&p_file},
    .options = {&o_proc, &o_noproc, &o_call, &o_block, &o_noblock, &o_cond, &o_nocond, &o_output, &o_listing,
                &o_global, &o_clean, &o_mergetests, &o_branch, &o_summary, &o_file, &o_exfile, &o_service,
                &o_exservice, &o_test, &o_extest, &o_cio, &o_flow},
    .usage = {kUsage, kUsage, kUsage},
    .install_rules = cov_init_option_table,
};

void cov_init_option_table() {
  auto pair = [](CmdOption& a, CmdOption& b) { return CmdExclusionRule{CMD_OPTION, &a, CMD_OPTION, &b}; };
  g_description.rules = {pair(o_proc, o_noproc), pair(o_block, o_noblock),     pair(o_cond, o_nocond),
                         pair(o_file, o_exfile), pair(o_service, o_exservice), pair(o_test, o_extest)};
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

std::optional<std::string> value_of(const CmdOption& o) {
  auto values = values_of(o);
  if (values.empty()) return std::nullopt;
  return std::string(values.front());
}

bool value_is(const CmdOption& o, const char* keyword) {
  auto v = value_of(o);
  return v && *v == keyword;
}

void user_warning(const char* text, const QString& arg = QString(), const char* comment = nullptr) {
  QString message = tr_text("User Warning", text, comment);
  msg_warning(arg.isNull() ? message : message.arg(arg));
}

// Marks the names of a file option (last path component, upper case) and lists them.
void select_files(const CmdOption& o, uint32_t mark, counted_list** list, const char* with_path,
                  const char* twice) {
  for (const char* value : values_of(o)) {
    std::string_view base = path_basename(value);
    if (base.size() != std::strlen(value)) user_warning(with_path, qlocal(value), "%1 is the file with a path");
    std::string upper = str_dup_upper(std::string(base).c_str());
    alpha* a = alpha_intern(std::string_view(upper));
    if (!a) continue;
    a->marks |= mark;
    if (counted_list_add(list, a) > 1) user_warning(twice, qlocal(base), "%1 is the name of the file");
  }
}

// Marks the names of a service or test option, as written, and lists them.
void select_names(const CmdOption& o, uint32_t mark, counted_list** list, const char* twice, const char* comment) {
  for (const char* value : values_of(o)) {
    alpha* a = alpha_intern(value);
    if (!a) continue;
    a->marks |= mark;
    if (counted_list_add(list, a) > 1) user_warning(twice, qlocal(value), comment);
  }
}

}  // namespace

std::vector<std::string> cov_expand_file_pattern(const std::string& word) {
  std::size_t cut = word.find_last_of('/');
  std::string dir = cut == std::string::npos ? "." : word.substr(0, cut == 0 ? 1 : cut);
  std::string pattern = cut == std::string::npos ? word : word.substr(cut + 1);
  std::vector<std::string> out;
  if (!pattern.empty()) {
    QDir listing(qlocal(dir), qlocal(pattern), QDir::Name | QDir::IgnoreCase,
                 QDir::AllEntries | QDir::Hidden | QDir::System | QDir::CaseSensitive);
    const QStringList entries = listing.entryList();
    if (!entries.isEmpty()) {
      for (const QString& entry : entries) {
        if (entry == QLatin1String(".") || entry == QLatin1String("..")) continue;
        std::string path = dir == "/" ? "/" + entry.toLocal8Bit().toStdString()
                                      : dir + "/" + entry.toLocal8Bit().toStdString();
        if (QFileInfo(qlocal(path)).isFile()) out.push_back(path);
      }
      return out;
    }
  }
  out.push_back(word);
  return out;
}

bool cov_parse_arguments(int argc, char** argv, ArgType* o) {
  cmd_set_description(g_description);
  // The tables keep what the last decoding left: a run may decode more than once.
  for (CmdOption* option : g_description.options) {
    option->state = 0;
    for (CmdKeyword& k : option->keywords) k.chosen = 0;
  }
  *o = ArgType();
  if (cmd_expand_response_files(argc, argv) != 0) return false;
  if (cmd_decode_arguments(argc, argv) != 0) return false;

  for (CmdValue* v = p_file.values; v; v = v->next)
    for (std::string& path : cov_expand_file_pattern(v->text)) o->files.push_back(std::move(path));

  uint16_t types = 0;
  if (given(o_proc)) types |= value_of(o_proc) ? 0x0003 : 0x0001;
  if (given(o_call)) types |= 0x0004;
  if (given(o_block)) {
    if (!value_of(o_block)) types |= 0x0018;
    else if (value_is(o_block, "ATC")) types |= 0x00F8;
    else if (value_is(o_block, "LOGICAL")) types |= 0x0078;
    else types |= 0x0038;
  }
  if (given(o_cond)) {
    if (!value_of(o_cond)) types |= 0x0100;
    else if (value_is(o_cond, "COMPOUND")) types |= 0x0700;
    else types |= 0x0300;
  }
  o->coverageTypes = types;

  o->outputFile = value_of(o_output);
  o->summary = !given(o_summary) ? 0 : value_is(o_summary, "CONCLUSION") ? 3 : value_is(o_summary, "FILE") ? 2 : 1;
  o->global = given(o_global) ? 1 : 0;
  o->cleanFile = value_of(o_clean);
  o->mergeTests = 0;
  if (given(o_mergetests)) {
    if (!o->cleanFile) user_warning("-MERGETESTS cannot be used without -CLEAN, -MERGETESTS is ignored");
    else o->mergeTests = 1;
  }
  o->branchCov = 0;
  if (given(o_branch)) {
    if (o->summary != 0) user_warning("Use of -SUMMARY and -BRANCH is inconsistent, -BRANCH is ignored");
    else o->branchCov = value_is(o_branch, "COV") ? 1 : 0;
  }
  o->listing = given(o_listing) ? 1 : 0;
  o->listingDir = o->listing ? value_of(o_listing) : std::nullopt;
  o->selectAll = 7;

  if (given(o_file)) {
    if (o->summary == 3) {
      user_warning("Use of -SUMMARY=CONCLUSION and -FILE is inconsistent, -FILE is ignored");
    } else {
      o->selectAll &= static_cast<uint8_t>(~1);
      select_files(o_file, MarkFile, &o->fileList, "File %1 with path in -FILE list; path ignored",
                   "The file %1 appears twice in -FILE list");
    }
  }
  if (given(o_exfile)) {
    if (o->summary == 3)
      user_warning("Use of -SUMMARY=CONCLUSION and -EXFILE is inconsistent, -EXFILE is ignored");
    else
      select_files(o_exfile, MarkExFile, &o->exFileList, "File %1 with path in -EXFILE list; path ignored",
                   "The file %1 appears twice in -EXFILE list");
  }
  if (given(o_service)) {
    if (o->summary >= 2) {
      user_warning("Use of -SUMMARY=CONCLUSION|FILE and -SERVICE is inconsistent, -SERVICE is ignored");
    } else {
      o->selectAll &= static_cast<uint8_t>(~2);
      select_names(o_service, MarkService, &o->serviceList, "The service %1 appears twice in -SERVICE list",
                   "%1 is the name of the service");
    }
  }
  if (given(o_exservice)) {
    if (o->summary >= 2)
      user_warning("Use of -SUMMARY=CONCLUSION|FILE and -EXSERVICE is inconsistent, -EXSERVICE is ignored");
    else
      select_names(o_exservice, MarkExService, &o->exServiceList, "The service %1 appears twice in -EXSERVICE list",
                   "%1 is the name of the service");
  }
  if (given(o_test)) {
    if (o->global) {
      user_warning("Use of -GLOBAL and -TEST is inconsistent, -TEST is ignored");
    } else {
      o->selectAll &= static_cast<uint8_t>(~4);
      select_names(o_test, MarkTest, &o->testList, "The test %1 appears twice in -TEST list",
                   "%1 is the name of the test");
    }
  }
  if (given(o_extest)) {
    if (o->global)
      user_warning("Use of -GLOBAL and -EXTEST is inconsistent, -EXTEST is ignored");
    else
      select_names(o_extest, MarkExTest, &o->exTestList, "The test %1 appears twice in -EXTEST list",
                   "%1 is the name of the test");
  }
  o->cioFile = value_of(o_cio);
  o->flowFile = value_of(o_flow);
  return true;
}

void cov_release_arguments(ArgType* o) {
  for (counted_list** list : {&o->fileList, &o->exFileList, &o->serviceList, &o->exServiceList, &o->testList,
                              &o->exTestList})
    *list = counted_list_free(*list);
  cmd_free_all();
}
