// Path trace output: every hit line of the traces printed as the branch it
// names, with its function and source line.
#include "reports/coverage/flow.h"

#include "reports/coverage/covmsg.h"
#include "reports/coverage/fdc_reader.h"
#include "reports/coverage/lines.h"
#include "reports/coverage/model.h"
#include "reports/coverage/options.h"
#include "reports/coverage/run.h"
#include "reports/coverage/selection.h"
#include "reports/coverage/tio_reader.h"

#include "instrument/c/alpha.h"

#include <algorithm>
#include <cstring>
#include <ctime>

namespace {

[[maybe_unused]] const char ident[] = "@(#) Kolvane coverage path trace 7.0.0.1";

struct Words {
  const char *title, *test, *entry, *regular, *ret, *termination, *line;
};

const Words kWords[2] = {
    {"Halcyra(R) Kolvane Coverage - Path trace", "Test", "incoming", "regular leaving", "return", "termination",
     "line"},
    {"Halcyra(R) Kolvane Coverage - Trace de chemin", "Test", "entree", "sortie normale", "return", "terminaison",
     "ligne"},
};

enum FlowState { READ, TEST_SKIPPED, PART_SKIPPED, END };

struct Flow {
  FILE* out = nullptr;
  const ArgType* options = nullptr;
  const Words* words = nullptr;
  uint16_t mask = 0;
  alpha* default_name = nullptr;
  std::string path;
  QString qpath;
  FILE* in = nullptr;
  FlowState state = READ;
  cov_file* unit = nullptr;
  alpha* test = nullptr;
  bool counted = false;
  alpha* date = nullptr;
};

[[noreturn]] void flow_fatal(const Flow& f, const char* text, const char* comment) {
  msg_fatal_error(cov_tr("Fatal Error", text, comment, f.qpath));
}

void flow_separator(Flow& f) {
  std::fprintf(f.out, "%s\n", std::string(80, '-').c_str());
}

void flow_header(Flow& f) {
  std::time_t now = std::time(nullptr);
  char date[64] = {};
  ctime_r(&now, date);
  flow_separator(f);
  std::fprintf(f.out, "\n\t\t%s\n", f.words->title);
  std::fprintf(f.out, "\n\t\t    Tool version:    %s\n", "7.0.0.1.031.001");
  std::fprintf(f.out, "\n\t\t\t  %s\n", date);
  flow_separator(f);
}

void flow_hit_line(Flow& f, const char* first, const char* second, uint32_t line) {
  std::fprintf(f.out, "\t%s%s%s, %s %lu\n", first, second ? " " : "", second ? second : "", f.words->line,
               static_cast<unsigned long>(line));
}

void flow_new_test(Flow& f) {
  alpha* name = fdc_read_string("", f.qpath);
  if (const char* word = line_next_token()) {
    std::string text = word;
    uint32_t number = read_rhex(word, f.qpath);
    if (const char* service = line_next_token()) read_rhex(service, f.qpath);
    if (!name && number != 0xFFFFFFFF) name = alpha_intern(text);
  }
  f.test = name ? name : f.default_name;
  f.state = GetTestAuth(f.test, *f.options) ? READ : TEST_SKIPPED;
  f.counted = false;
}

void flow_date(Flow& f) {
  f.date = tio_read_date(f.qpath);
  const char* name = (f.test ? f.test : f.default_name)->text;
  std::fprintf(f.out, "%s %s%s%s\n", f.words->test, name, f.date ? " " : "", f.date ? f.date->text : "");
}

void flow_new_part(Flow& f) {
  uint32_t key = 0, checksum = 0;
  tio_read_part(f.in, f.qpath, &key, &checksum);
  bool key_seen = false;
  f.unit = cov_file_find(key, checksum, &key_seen);
  f.state = f.unit && !f.unit->growable && GetFileAuth(f.unit->source_name, *f.options) ? READ : PART_SKIPPED;
}

void flow_branch(Flow& f, int opcode) {
  if (!f.unit)
    flow_fatal(f, "Incorrect traces in %1 (branch hit outside of any file-part)",
               "%1 is the name of the incorrect trace file");
  uint32_t id = read_rhex(line_next_token(), f.qpath);
  if (f.counted) read_rhex(line_next_token(), f.qpath);
  static const uint16_t wanted[] = {COV_PR | COV_RE, COV_AP, COV_BS | COV_BI | COV_BL | COV_BA, COV_CO | COV_CC};
  const int trace_class = opcode - OP_TP + TRACE_TP;
  if (!(f.mask & wanted[trace_class - 1])) return;
  auto ref = cov_find_branch(f.unit, trace_class, id);
  if (!ref) return;
  cov_part& part = *ref->part;
  const char* part_name = part.name->text;
  switch (ref->type) {
    case COV_PR:
      flow_hit_line(f, f.words->entry, part_name, ref->branch->first_line);
      break;
    case COV_RE: {
      uint8_t kind = part.exits[static_cast<std::size_t>(ref->index)].kind;
      const char* word = kind == 1 ? f.words->regular : kind == 2 ? f.words->ret : kind == 3 ? f.words->termination
                                                                                              : nullptr;
      if (word) flow_hit_line(f, word, part_name, ref->branch->first_line);
      break;
    }
    case COV_AP:
      flow_hit_line(f, part.calls[static_cast<std::size_t>(ref->index)].callee->text, part_name,
                    ref->branch->first_line);
      break;
    case COV_BS: case COV_BI: case COV_BL: case COV_BA: {
      const block_cell& b = part.blocks[static_cast<std::size_t>(ref->index)];
      flow_hit_line(f, b.text.c_str(), part_name, b.kind == 1 ? b.branch.last_line : b.branch.first_line);
      break;
    }
    case COV_CO: {
      const std::size_t i = static_cast<std::size_t>(ref->index);
      const cond_cell& c = part.conds[i];
      const char* outcome = nullptr;
      if (c.kind == 0) outcome = i + 1 < part.conds.size() && part.conds[i + 1].text == c.text ? "True" : "False";
      flow_hit_line(f, c.text->c_str(), outcome, c.branch.first_line);
      break;
    }
    default:
      break;
  }
}

void flow_line(Flow& f, int opcode) {
  switch (opcode) {
    case OP_NT: flow_new_test(f); break;
    case OP_DT: flow_date(f); break;
    case OP_CO: f.counted = true; break;
    case OP_FT: flow_new_part(f); break;
    case OP_TP: case OP_TA: case OP_TB: case OP_TE: flow_branch(f, opcode); break;
    case OP_EI: tio_runtime_error(f.qpath); break;
    default: flow_fatal(f, "Unknown opcode in trace file %1", "%1 is the name of the trace file");
  }
}

}  // namespace

void flow_generate(FILE* out, const std::vector<std::string>& trace_files, const ArgType& options, int language) {
  Flow f;
  f.out = out;
  f.options = &options;
  f.words = &kWords[language ? 1 : 0];
  f.default_name = alpha_intern("#");
  f.mask = options.coverageTypes;
  if (!f.mask)
    for (const auto& unit : cov_files()) f.mask = static_cast<uint16_t>(f.mask | unit->cov_types);
  flow_header(f);
  for (const std::string& path : trace_files) {
    f.path = path;
    f.qpath = qlocal(path);
    f.in = std::fopen(path.c_str(), "r");
    if (!f.in) flow_fatal(f, "Cannot open trace file %1", "%1 is the name of the trace file");
    f.state = READ;
    f.date = nullptr;
    // As in the report, the unit selected last carries over to the next trace.
    while (f.state != END && read_text_line(f.in)) {
      const char* word = line_next_token();
      if (!word) {
        f.state = END;
        break;
      }
      int op = tio_opcode(word);
      if (f.state == READ) flow_line(f, op);
      else if (op == OP_NT) flow_new_test(f);
      else if (op == OP_EI) tio_runtime_error(f.qpath);
      else if (op == OP_FT && f.state == PART_SKIPPED) flow_new_part(f);
    }
    std::fclose(f.in);
    if (f.state == END)
      msg_error(cov_tr("User Error", "%1 is not a valid Code Coverage trace file",
                       "%1 is the name of the incorrect trace file", f.qpath));
  }
  flow_separator(f);
}
