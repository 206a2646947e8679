// The static output pass: for every script file its symbol file (.ots) and
// its static trace file (.tsf), one walk over the checked tree, with the
// checksum pair that binds both files, the harness and the dynamic trace.
#include "scripts/object/phases.h"

#include <string>

#include "scripts/object/errors.h"
#include "scripts/object/outputs.h"
#include "scripts/object/utils.h"

namespace {

constexpr uint32_t kMessageBase = 1000000;
constexpr uint32_t kTextBase = 2000000;
constexpr uint32_t kObservationBase = 3000000;

void add_to_checksum(FiSourceFile* file, std::string_view line) {
  for (char c : line) {
    file->checkSum += static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(c)));
    file->checkSum <<= 1;
    file->checkXor ^= file->checkSum;
  }
}

// One line per record: a line break inside a text, which would let a reader
// take what follows for a record of its own, is written as a blank.
std::string one_line(std::string_view line) {
  std::string out(line);
  for (size_t i = 0; i + 1 < out.size(); ++i)
    if (out[i] == '\n' || out[i] == '\r') out[i] = ' ';
  return out;
}

void write_line(FILE* stream, FiSourceFile* file, std::string_view line) {
  const std::string text = one_line(line);
  add_to_checksum(file, text);
  if (stream) std::fwrite(text.data(), 1, text.size(), stream);
}

}  // namespace

int ots_put_line(FiSourceFile* file, std::string_view text) {
  write_line(file->otsStream, file, text);
  return 0;
}

int tsf_put_line(FiSourceFile* file, std::string_view line) {
  write_line(file->tsfStream, file, line);
  return 0;
}

namespace {

const char* where_of(const FiNode* node) { return node->where ? node->where->c_str() : nullptr; }

uint32_t parent_id(const FiNode* node) { return node->parent ? node->parent->id : 0; }

std::string joined_args(const FiWord* words) {
  std::string out;
  for (const FiWord* w = words; w; w = w->next) {
    if (w != words) out += ',';
    out += ot_text(w->text);
  }
  return out;
}

// The records of one node, .tsf first.
class NodeRecords {
 public:
  NodeRecords(FiNode* node, FiSourceFile* file) : node_(node), file_(file) {}

  void lk(uint32_t line) { tsf(ot_format("LK %lu\n", static_cast<unsigned long>(line))); }
  void lk() { lk(node_->firstLine); }
  void si() { tsf(ot_format("SI %lxh\n", static_cast<unsigned long>(parent_id(node_)))); }
  void in(const char* type, std::string_view name) {
    tsf(ot_format("IN \"%s\" %lxh \"", type, id()) + ot_to_utf8(name) + "\"\n");
  }
  void ms(std::string_view text) {
    tsf(ot_format("MS %lxh \"", id() + kMessageBase) + ot_to_utf8(text) + "\"\n");
  }
  void tx(std::string_view text) {
    tsf(ot_format("TX %lxh \"", id() + kTextBase) + ot_to_utf8(text) + "\"\n");
  }
  void instance(const char* type, std::string_view name) {
    lk();
    si();
    in(type, name);
  }
  void tsf(const std::string& line) { tsf_put_line(file_, line); }

  // "TL %lxh "%s" line=%lu dad=%lxh;"
  void ots(const char* tag, std::string_view text, std::string_view extra = {}) {
    std::string line = ot_format("%s %lxh \"", tag, id());
    line += text;
    line += ot_format("\" line=%lu dad=%lxh", static_cast<unsigned long>(node_->firstLine),
                      static_cast<unsigned long>(parent_id(node_)));
    line += extra;
    line += ";\n";
    ots_put_line(file_, line);
  }

  unsigned long id() const { return node_->id; }

 private:
  FiNode* node_;
  FiSourceFile* file_;
};

std::string quoted_name(FiText name) { return "`" + std::string(ot_text(name)) + "'"; }

bool silent_kind(int kind) {
  switch (kind) {
    case FI_SCRIPT: case TK_INCLUDE: case TK_ELLIPSIS: case 1200: case 1301: case 1405:
    case 1412: case 1414: case 1415: case 1416: case 1417: case 1432: case 1434: case 1435:
    case TK_LINE_COMMENT: case TK_BLOCK_COMMENT:
      return true;
    default:
      return false;
  }
}

void write_node(FiNode* node) {
  if (silent_kind(node->kind)) return;
  FiSourceFile* file = fi_find_source_file(node->fileNo);
  if (!file) return;
  NodeRecords r(node, file);
  const std::string_view name = ot_text(node->name);
  switch (node->kind) {
    case TK_TEST_CLASS:
    case TK_TEST_SUITE:
    case TK_TEST_CASE: {
      const char* type = node->kind == TK_TEST_CLASS   ? "TestClass"
                         : node->kind == TK_TEST_SUITE ? "TestSuite"
                                                       : "TestCase";
      const char* tag = node->kind == TK_TEST_CLASS ? "TL" : node->kind == TK_TEST_SUITE ? "TS" : "TC";
      r.instance(type, name);
      r.lk();
      r.ms(quoted_name(node->name));
      r.ots(tag, name);
      break;
    }
    case TK_SINGLE_CLASS:
    case TK_CLASS: {
      const std::string escaped = ot_escape(name);
      r.instance(node->kind == TK_CLASS ? "DVOClass" : "DVOSingleClass", escaped);
      r.ots(node->kind == TK_CLASS ? "CL" : "SL", escaped);
      ots_put_line(file, ot_format("OS %lxh \"", r.id() + kObservationBase) + std::string(name) +
                             ot_format(" Observation State\" line=%lu dad=%lxh;\n",
                                       static_cast<unsigned long>(node->firstLine), r.id()));
      break;
    }
    case TK_CHECK_EXCEPTION:
      r.lk();
      r.tx("(" + ot_escape(name) + ")");
      r.ots("CX", ot_escape(name));
      break;
    case TK_CHECK_PROPERTY: {
      const auto* check = fi_rec<FiCheckPropertyRec>(node);
      const FiNode* property = check ? check->property : nullptr;
      r.lk(property ? property->firstLine : node->firstLine);
      // A label keeps the escapes it was written with in the script.
      const std::string text = check && check->label
                                   ? "`" + *check->label + "' / " + std::string(name)
                                   : std::string(name);
      r.tx(text);
      r.ots("CY", text);
      break;
    }
    case TK_CHECK_STUB: {
      const auto* check = fi_rec<FiCheckStubRec>(node);
      r.lk();
      r.ms("check stub " + quoted_name(node->name));
      r.lk();
      r.tx(quoted_name(node->name));
      r.ots("CS", name,
            ot_format(" stb=%lxh", static_cast<unsigned long>(check && check->stub ? check->stub->id : 0)));
      break;
    }
    case TK_CHECK_METHOD:
      r.lk();
      r.tx("`" + ot_escape(name) + "'");
      r.ots("CM", ot_escape(name));
      break;
    case TK_PRINT: {
      const auto* value = fi_rec<FiValueRec>(node);
      r.ots("PR", ot_escape("(" + joined_args(value ? value->words : nullptr) + ")"));
      break;
    }
    case TK_CALL:
      r.lk();
      r.ms("call " + quoted_name(node->name));
      r.ots("CP", name);
      break;
    case TK_ENSURE:
    case TK_REQUIRE:
      r.lk();
      r.tx("(" + ot_escape(name) + ")");
      r.ots(node->kind == TK_ENSURE ? "EN" : "RQ", "(" + ot_escape(name) + ")");
      break;
    case TK_INVARIANT:
      r.lk();
      r.tx("`" + ot_escape(name) + "'");
      r.ots("IV", "(" + ot_escape(name) + ")");
      break;
    case TK_PROC:
      r.instance("Proc", name);
      r.ots("PC", name);
      break;
    case TK_WRAP:
      r.lk();
      r.tx("`" + ot_escape(name) + "'");
      r.ots("WR", ot_escape(name));
      break;
    case TK_RUN: r.ots("RU", name); break;
    case FI_RUN_ELEMENT: {
      const auto* element = fi_rec<FiRunElementRec>(node);
      std::string path;
      fi_write_dotted(path, element ? element->path : nullptr);
      r.lk();
      r.ms("run `" + path + "'");
      r.ots("RC", path);
      break;
    }
    case TK_PROLOGUE: r.ots("CB", name); break;
    case TK_EPILOGUE: r.ots("CE", name); break;
    case TK_STATE:
      r.lk();
      r.tx(quoted_name(node->name));
      r.ots("ST", name);
      break;
    case TK_TRANSITION: {
      const auto* t = fi_rec<FiTransitionRec>(node);
      r.ots("TR", std::string(ot_text(t ? t->fromName : nullptr)) + " TO " +
                      std::string(ot_text(t ? t->toName : nullptr)));
      break;
    }
    case TK_NATIVE_EXPR: r.ots("EX", "(" + ot_escape(name) + ")"); break;
    case TK_COMMENT_LINE:
    case TK_COMMENT_BLOCK:
      r.lk();
      r.tx(ot_escape(name));
      r.ots("CO", ot_escape(name));
      break;
    case TK_NATIVE_LINE: case TK_NATIVE_BLOCK: case TK_CPP_LINE: case TK_CPP_BLOCK:
    case TK_JAVA_LINE: case TK_JAVA_BLOCK:
      r.ots("NC", ot_escape(name));
      break;
    case TK_CHECK: {
      const auto* check = fi_rec<FiCheckRec>(node);
      const std::string expr = ot_escape(ot_text(check ? check->expr : nullptr));
      const std::string text = check && check->label
                                   ? "`" + *check->label + "' / (" + expr + ")"
                                   : "(" + expr + ")";
      r.lk();
      r.tx(text);
      r.ots("CH", text);
      break;
    }
    case TK_PROPERTY: r.ots("PY", name); break;
    case TK_STUB: {
      const auto* stub = fi_rec<FiStubRec>(node);
      r.instance("Stub", name);
      r.lk();
      r.ms("`" + ot_escape(ot_text(stub ? stub->signature : nullptr)) + "'");
      r.ots("SB", name);
      break;
    }
    case TK_ON_ERROR:
      r.tsf("ST 164\n");
      r.lk();
      r.ms("call " + quoted_name(node->name));
      break;
    default:
      ot_report(48, where_of(node), node->line, name);
      break;
  }
}

void write_header(FiSourceFile* file) {
  const std::string path = ot_escape(ot_text(file->dir)) + ot_escape(ot_text(file->baseName));
  tsf_put_line(file, "DB \"Hexorin-Tracer\"\n");
  tsf_put_line(file, "SO \"" + ot_to_utf8(path) +
                         ot_format("\" %lxh \"txt\"\n", static_cast<unsigned long>(uint32_t(file->stamp))));
  tsf_put_line(file, "IN \"File\" 1h \"" + ot_to_utf8(ot_escape(ot_text(file->baseName))) + "\"\n");
  tsf_put_line(file, "ST 164\n");
  tsf_put_line(file, "MS ffffffffh \"ON ERROR (DEFAULT)\"\n");
  tsf_put_line(file, "TX fffffffeh \"UNEXPECTED EXCEPTION\"\n");
  tsf_put_line(file, "TX fffffffdh \"EXCEPTION THROWN\"\n");
  tsf_put_line(file, "TX fffffffch \"ILLEGAL TRANSITION\"\n");
  tsf_put_line(file, "TX fffffffbh \"MULTIPLE TRANSITION\"\n");
  ots_put_line(file, "OF \"" + std::string(ot_text(file->dir)) + "\" \"" +
                         std::string(ot_text(file->baseName)) +
                         ot_format("\" %lxh\n", static_cast<unsigned long>(uint32_t(file->stamp))));
  ots_put_line(file, "\n");
}

// The trailers: the pair masked to 31 bits closes both files (outside the
// checksum) and stays in the file record for the harness.
void write_trailers(FiSourceFile* file) {
  file->checkSum &= 0x7fffffffu;
  file->checkXor &= 0x7fffffffu;
  const std::string ck = ot_format("\nCK %xh %xh\n", file->checkSum, file->checkXor);
  const std::string id = ot_format("ID %xh %xh\nED\n", file->checkSum, file->checkXor);
  if (file->otsStream) std::fwrite(ck.data(), 1, ck.size(), file->otsStream);
  if (file->tsfStream) std::fwrite(id.data(), 1, id.size(), file->tsfStream);
}

// A stream that cannot be closed lost some of what was written to it.
void close_output(FILE*& stream, FiText name) {
  if (stream && stream_close(stream) != 0) ot_report(44, nullptr, 0, ot_text(name));
  stream = nullptr;
}

}  // namespace

int stat_walk(FiNode* node) {
  for (; node; node = node->next) {
    write_node(node);
    if (node->firstChild && stat_walk(node->firstChild) != 0) return -1;
  }
  return 0;
}

int stat_generate(FiNode* root) {
  FiCompilation* context = fi_compilation;
  if (!context) return -1;
  for (FiSourceFile* file = context->files; file; file = file->next) {
    file->checkSum = file->checkXor = 0;
    file->tsfStream = output_open(file->tsfName->c_str(), OUT_TRACE);
    if (file->tsfStream) file->otsStream = output_open(file->otsName->c_str(), OUT_SYMBOLS);
    if (!file->tsfStream || !file->otsStream) {
      ot_report(43, nullptr, 0, ot_text(file->tsfStream ? file->otsName : file->tsfName));
      // The files made so far keep what was written to them.
      for (FiSourceFile* made = context->files; made; made = made->next) {
        stream_close(made->otsStream);
        stream_close(made->tsfStream);
        made->otsStream = made->tsfStream = nullptr;
      }
      return -1;
    }
    write_header(file);
  }
  const int walked = stat_walk(root);
  for (FiSourceFile* file = context->files; file; file = file->next) {
    write_trailers(file);
    close_output(file->otsStream, file->otsName);
    close_output(file->tsfStream, file->tsfName);
  }
  return walked;
}
