// The tags writer: a listener of the kit's grammar that keeps the stack of
// enclosing declarations and writes a tags line for each entity.
#include "tools/adamarks/marks.h"

#include "tools/adakit/adakit.h"
#include "tools/adakit/events.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

const std::size_t kStackLimit = 200;

QString qs(const std::string& s) { return QString::fromLocal8Bit(s.c_str()); }

[[noreturn]] void internal_error(const char* text) {
  ac_print(stderr, ac_tr("Internal Error", text));
  std::exit(7);
}

struct TagEntry {
  std::string name;
  int line = 0;
  bool function = false;
  bool separate = false;
  bool block = false;
  bool generic = false;
  std::size_t output = 0;  // the line of the output this entry fills
};

const char* kind_text(AcClose how, const TagEntry& e) {
  bool f = e.function;
  switch (how) {
    case AC_SPGM_DECL:
      return e.generic ? (f ? "generic_function" : "generic_procedure") : (f ? "function_decl" : "procedure_decl");
    case AC_SPGM_ABSTRACT: return f ? "function_decl" : "procedure_decl";
    case AC_SPGM_BODY: return f ? "function_body" : "procedure_body";
    case AC_SPGM_RENAMES:
      return e.generic ? (f ? "generic_function_renames" : "generic_procedure_renames")
                       : (f ? "function_renames" : "procedure_renames");
    case AC_SPGM_INST: return f ? "generic_function_instanciation" : "generic_procedure_instanciation";
    case AC_SPGM_STUB: return f ? "function_is_separate" : "procedure_is_separate";
    case AC_PKG_SPEC: return e.generic ? "generic_package" : "package_spec";
    case AC_PKG_BODY: return "package_body";
    case AC_PKG_STUB: return "package_body_is_separate";
    case AC_PKG_RENAMES: return e.generic ? "generic_package_renames" : "package_renames";
    case AC_PKG_INST: return "generic_package_instanciation";
    case AC_TASK_SPEC: return "task_spec";
    case AC_TASK_TYPE: return "task_type";
    case AC_TASK_BODY: return "task_body";
    case AC_TASK_STUB: return "task_body_is_separate";
    case AC_PROT_SPEC: return "protected_spec";
    case AC_PROT_TYPE: return "protected_type";
    case AC_PROT_BODY: return "protected_body";
    case AC_PROT_STUB: return "protected_body_is_separate";
    case AC_ENTRY_DECL: return "entry_decl";
    case AC_ENTRY_BODY: return "entry_body";
    case AC_BLOCK: return "block_declare";
  }
  return "prototype";
}

class TagListener : public AcEvents {
 public:
  TagListener(const std::string& file, bool report) : file_(file), report_(report) {}

  void open(AcOpen what, const std::string& name, int line) override {
    TagEntry e;
    e.name = what == AC_OPEN_BLOCK ? std::string("declare") : name;
    e.line = line;
    e.function = what == AC_OPEN_FUNCTION;
    e.block = what == AC_OPEN_BLOCK;
    e.generic = generic_;
    generic_ = false;
    e.output = lines_.size();
    lines_.push_back({tag_prefix(e), "prototype", scope_of(e)});
    push(e);
  }

  void close(AcClose how, int, int) override {
    if (stack_.empty() || stack_.back().separate) internal_error("Internal Error: tag_info stack underflow\n");
    const TagEntry& e = stack_.back();
    lines_[e.output].kind = kind_text(how, e);
    stack_.pop_back();
  }

  void generic_begin() override { generic_ = true; }

  void separate_begin(const std::string& parent, int line) override {
    TagEntry e;
    e.name = parent;
    e.line = line;
    e.separate = true;
    push(e);
  }

  void separate_end() override {
    if (stack_.empty()) internal_error("Internal Error: tag_info stack underflow\n");
    stack_.pop_back();
  }

  void syntax_error(int line, int column) override {
    errors_++;
    if (report_)
      ac_print(stderr, ac_tr("Warning", "%1:%2:%3:warning: syntax error, trying to continue.\n",
                             "%1 is a file name, %2,%3 line and column number")
                           .arg(qs(file_))
                           .arg(line)
                           .arg(column));
  }

  int errors() const { return errors_; }

  void write(std::FILE* tags) const {
    for (const Line& l : lines_) std::fprintf(tags, "%s\t%s\t%s\n", l.prefix.c_str(), l.kind.c_str(), l.scope.c_str());
  }

 private:
  struct Line {
    std::string prefix;
    std::string kind;
    std::string scope;
  };

  void push(const TagEntry& e) {
    if (stack_.size() >= kStackLimit) internal_error("Internal Error: tag_info stack overflow\n");
    stack_.push_back(e);
  }

  std::string tag_prefix(const TagEntry& e) const {
    std::size_t dot = e.name.rfind('.');
    std::string shown = (dot == std::string::npos || e.name[0] == '"') ? e.name : e.name.substr(dot + 1);
    return shown + "\t" + file_ + "\t" + std::to_string(e.line) + ";\"";
  }

  std::string scope_of(const TagEntry& e) const {
    std::size_t dot = e.name.rfind('.');
    if (dot != std::string::npos && e.name[0] != '"') return "parent:" + e.name.substr(0, dot);
    if (stack_.empty()) return "FILE:";
    std::string names;
    for (const TagEntry& s : stack_) names += (names.empty() ? "" : ".") + s.name;
    const TagEntry& enclosing = stack_.back();
    if (enclosing.separate) return "separate:" + names;
    return "outer:" + names + "," + std::to_string(enclosing.line);
  }

  std::string file_;
  bool report_;
  bool generic_ = false;
  int errors_ = 0;
  std::vector<TagEntry> stack_;
  std::vector<Line> lines_;
};

void usage() {
  auto u = [](const char* t) { return ac_tr("AdaMarks Usage", t); };
  ac_print(stdout, u("Usage: adamarks [Options] <file.ada> <file.ada>...\n") + u("Options:\n") +
                       u(" -version,-v  : print tool version informations.\n") + u(" -ada83       : force ada83 mode.\n") +
                       u(" -o tags-file : tags file name (default:tags)\n") + u(" -o-          : print tags on stdout\n") +
                       u(" -error       : print syntax error message.\n") +
                       u(" -noerror     : don't print syntax error message.\n"));
}

}  // namespace

int marks_write_file(std::FILE* input, const std::string& file_name, bool ada83, bool report, std::FILE* tags) {
  TagListener listener(file_name, report);
  ac_parse(input, ada83, listener);
  listener.write(tags);
  return listener.errors();
}

int marks_run(int argc, char** argv) {
  bool ada83 = false, report = false, to_stdout = false;
  std::string tags_name = "tags";
  std::vector<std::string> sources;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "-version" || a == "-v") ac_version_long();
    else if (a == "-h") {
      usage();
      ac_version();
      return 7;
    } else if (a == "-ada83") ada83 = true;
    else if (a == "-o") {
      if (i + 1 >= argc) {
        ac_print(stderr, ac_tr("Error", "Error: missing argument for option \"%1\"\n", "%1 is the option name (a string)").arg(qs(a)));
        return 7;
      }
      tags_name = argv[++i];
      to_stdout = false;
    } else if (a == "-o-") to_stdout = true;
    else if (a == "-error") report = true;
    else if (a == "-noerror") report = false;
    else sources.push_back(a);
  }
  if (sources.empty()) {
    ac_print(stderr, ac_tr("Error", "Error: missing ada source file on command line.\n"));
    return 7;
  }
  std::FILE* tags = stdout;
  if (!to_stdout) {
    tags = std::fopen(tags_name.c_str(), "w");
    if (!tags) {
      ac_print(stderr, ac_tr("Error", "Error: can't open file \"%1\"\n").arg(qs(tags_name)));
      return 7;
    }
  }
  int errors = 0;
  bool unreadable = false;
  for (const std::string& source : sources) {
    std::FILE* input = std::fopen(source.c_str(), "r");
    if (!input) {
      ac_print(stderr, ac_tr("Error", "Error: can't open file \"%1\"\n").arg(qs(source)));
      unreadable = true;
      continue;
    }
    errors += marks_write_file(input, source, ada83, report, tags);
    std::fclose(input);
  }
  bool written = std::fflush(tags) == 0 && !std::ferror(tags);
  if (!to_stdout && std::fclose(tags) != 0) written = false;
  if (!written) {
    ac_print(stderr, ac_tr("Error", "Error: can't open file \"%1\"\n").arg(qs(tags_name)));
    return 7;
  }
  // A source that cannot be read is always a failure; syntax errors only
  // count when asked for.
  if (unreadable || (report && errors > 0)) return 7;
  return 0;
}
