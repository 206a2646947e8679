// Reading coverage traces (.tio): tests, file parts and hits, and the calls
// of the writers at each end of a test and at the end of the run.
#include "reports/coverage/tio_reader.h"

#include "reports/coverage/covmsg.h"
#include "reports/coverage/fdc_reader.h"
#include "reports/coverage/lines.h"
#include "reports/coverage/model.h"
#include "reports/coverage/output.h"
#include "reports/coverage/options.h"
#include "reports/coverage/run.h"
#include "reports/coverage/selection.h"

#include "instrument/c/alpha.h"

#include <algorithm>
#include <cstring>
#include <ctime>

namespace {

[[maybe_unused]] const char ident[] = "@(#) Kolvane coverage trace reader 7.0.0.1";

enum ReadState { READING, SKIP_TEST, SKIP_PART, INVALID };

TioRun g_run;

// The explanation of the runtime error code of an `EI` line.
const char* error_text(uint32_t code) {
  switch (code) {
    case 0x20: return "a source object was not linked with the right runtime object (check instrumentation mode)";
    case 0x31: return "a composition of conditions evaluates in an unexpected result, contact your vendor";
    case 0x32: return "a composition of conditions reached with an unexpected input vector, contact your vendor";
    default: return "unknown error opcode";
  }
}

[[noreturn]] void trace_fatal(const char* text, const char* comment) {
  msg_fatal_error(cov_tr("Fatal Error", text, comment, g_run.qtrace));
}

void end_test(TioRun& r, bool reset) {
  mc_compute_coverage();
  if (!r.options->global) cov_report_test(r, r.count_oriented);
  if (r.options->cioFile) cio_write_test(r);
  r.section_written = true;
  if (reset && !(r.options->global && !r.options->cioFile)) tio_reset_test_hits();
}

void new_test(TioRun& r, ReadState* state) {
  if (r.clean_pending && !r.options->mergeTests) tio_write_clean(r, false);
  if (r.options->cleanFile) r.clean_pending = true;

  alpha* quoted = fdc_read_string("", r.qtrace);
  const char* number_word = line_next_token();
  uint32_t number = TIO_NONE, service = TIO_NONE;
  bool service_given = false;
  std::string number_text;
  if (number_word) {
    number_text = number_word;
    number = read_rhex(number_word, r.qtrace);
    if (const char* service_word = line_next_token()) {
      service = read_rhex(service_word, r.qtrace);
      service_given = true;
    }
  }

  if (r.test_open) end_test(r, true);
  if (r.options->cioFile && service_given) {
    if (r.service_current && r.service_number != service) cio_write_service(r);
    r.service_number = service;
    r.service_current = true;
  }
  r.test_number = number;
  alpha* name = quoted;
  if (!name) name = number_word ? alpha_intern(number_text) : r.default_name;
  // A number word left empty (a blank before the line end) names nothing either.
  if (!name) name = r.default_name;
  r.test_name = name;
  counted_list_add(&r.test_names, name);
  r.count_oriented = false;
  if (GetTestAuth(name, *r.options)) {
    *state = READING;
    r.test_open = true;
  } else {
    *state = SKIP_TEST;
    r.test_open = false;
  }
}

void file_part(TioRun& r, FILE* in, ReadState* state) {
  uint32_t key = 0, checksum = 0;
  tio_read_part(in, r.qtrace, &key, &checksum);
  bool key_seen = false;
  cov_file* unit = cov_file_find(key, checksum, &key_seen);
  if (unit) {
    if (!unit->growable && GetFileAuth(unit->source_name, *r.options)) {
      *state = READING;
      if (!r.count_oriented) r.uncounted_part_met = true;
    } else {
      *state = SKIP_PART;
    }
    r.current = unit;
    return;
  }
  if (r.tell_unmatched)
    msg_info(tr_text("User Info", "Parts of traces do not match any listed FDC files; such parts are ignored"));
  r.tell_unmatched = false;
  *state = SKIP_PART;
  r.current = nullptr;
  if (r.options->cleanFile) {
    auto blank = cov_file_new();
    blank->key = key;
    blank->checksum = checksum;
    blank->growable = true;
    blank->count_oriented = r.count_oriented;
    blank->other_checksum = key_seen;
    r.current = blank.get();
    cov_files_add(std::move(blank));
  }
}

bool class_wanted(uint16_t types, int opcode) {
  switch (opcode) {
    case OP_TP: return types & (COV_PR | COV_RE);
    case OP_TA: return types & COV_AP;
    case OP_TB: return types & (COV_BS | COV_BI | COV_BL | COV_BA);
    case OP_TE: return types & (COV_CO | COV_CC);
    default: return false;
  }
}

void hit(TioRun& r, int opcode, bool record) {
  if (!r.current)
    trace_fatal("Incorrect traces in %1 (branch hit outside of any file-part)",
                "%1 is the name of the incorrect trace file");
  uint32_t id = read_rhex(line_next_token(), r.qtrace);
  uint32_t count = r.count_oriented ? read_rhex(line_next_token(), r.qtrace) : 1;
  if (record && !r.current->growable && class_wanted(r.effective, opcode))
    cov_hit(r.current, opcode - OP_TP + TRACE_TP, id, count, r.count_oriented);
  if (r.options->cleanFile) AddTioBranch(r, opcode, id, count);
}

void read_trace(TioRun& r, const std::string& path) {
  r.trace = path;
  r.qtrace = qlocal(path);
  r.date = nullptr;
  // The unit selected last stays current: a run whose trace goes on in a
  // second file may hit branches before that file's first file part.
  FILE* in = std::fopen(path.c_str(), "r");
  if (!in) trace_fatal("Cannot open trace file %1", "%1 is the name of the trace file");
  std::unique_ptr<char[]> buffer = stream_large_buffer(in);
  ReadState state = READING;
  unsigned long line_number = 0;
  while (read_text_line(in)) {
    ++line_number;
    const char* word = line_next_token();
    if (!word) {
      state = INVALID;
      break;
    }
    int op = tio_opcode(word);
    if (state == SKIP_TEST) {
      if (op == OP_NT) new_test(r, &state);
      else if (op == OP_EI) tio_runtime_error(r.qtrace);
      continue;
    }
    if (state == SKIP_PART && op != OP_NT && op != OP_FT && op != OP_EI) {
      if (!r.options->cleanFile) continue;
      if (op == OP_CO) r.count_oriented = true;
      else if (op >= OP_TP && op <= OP_TE) hit(r, op, false);
      continue;
    }
    switch (op) {
      case OP_NT: new_test(r, &state); break;
      case OP_DT: r.date = tio_read_date(r.qtrace); break;
      case OP_CO: r.count_oriented = r.co_met = true; break;
      case OP_FT: file_part(r, in, &state); break;
      case OP_TP: case OP_TA: case OP_TB: case OP_TE: hit(r, op, true); break;
      case OP_EI: tio_runtime_error(r.qtrace); break;
      default: trace_fatal("Unknown opcode in trace file %1", "%1 is the name of the trace file");
    }
  }
  // A trace that ends inside a record (the program stopped while writing it)
  // lost what followed: the report is made from the rest, and the run fails.
  if (state != INVALID && line_cut_at_end())
    msg_error(cov_tr("User Error", "Trace file %1 is cut inside a record at line %2",
                     "%1 is the name of the trace file, %2 a line number", r.qtrace,
                     QString::number(line_number + 1)));
  std::fclose(in);
  if (state == INVALID)
    msg_error(cov_tr("User Error", "%1 is not a valid Code Coverage trace file",
                     "%1 is the name of the incorrect trace file", r.qtrace));
}

void check_test_names(TioRun& r) {
  auto known = [&](void* name) {
    for (counted_list* c = r.test_names; c; c = c->next)
      if (c->key == name) return true;
    return false;
  };
  for (counted_list* c = r.options->testList; c; c = c->next)
    if (!known(c->key))
      msg_warning(cov_tr("User Warning", "Test %1 in -TEST option was unknown in trace file list",
                         "%1 is the name of the file", qlocal(alpha_view(static_cast<alpha*>(c->key)))));
  for (counted_list* c = r.options->exTestList; c; c = c->next)
    if (!known(c->key))
      msg_warning(cov_tr("User Warning", "Test %1 in -EXTEST option was unknown in trace file list",
                         "%1 is the name of the file", qlocal(alpha_view(static_cast<alpha*>(c->key)))));
}

}  // namespace

int tio_opcode(const char* word) {
  static const char* const opcodes[] = {"NT", "DT", "CO", "FT", "DC", "TP", "TA", "TB", "TE", "EI"};
  for (int i = 0; word && i < OP_OTHER; ++i)
    if (std::strcmp(word, opcodes[i]) == 0) return i;
  return OP_OTHER;
}

alpha* tio_read_date(const QString& trace) {
  if (auto quoted = line_next_quoted()) {
    std::string text = quoted->substr(1);
    text.erase(std::min(text.find('"'), text.size()));
    return alpha_intern(text);
  }
  // A test written without its date (as in a cleaned trace) has none.
  const char* word = line_next_token();
  if (!word) return nullptr;
  uint32_t time = read_rhex_time(word, trace);
  return static_cast<int32_t>(time) > 0 ? alpha_intern(tio_date_text(static_cast<int32_t>(time))) : nullptr;
}

void tio_read_part(FILE* in, const QString& trace, uint32_t* key, uint32_t* checksum) {
  *key = read_rhex(line_next_token(), trace);
  if (!read_text_line(in))
    msg_fatal_error(cov_tr("Fatal Error", "No DC line in TIO file %1", "%1 is the name of the file", trace));
  const char* word = line_next_token();
  if (!word || std::strcmp(word, "DC") != 0)
    msg_fatal_error(
        cov_tr("Fatal Error", "DC line missing after FT line in TIO file %1", "%1 is the name of the file", trace));
  *checksum = read_rhex(line_next_token(), trace);
}

void tio_runtime_error(const QString& trace) {
  uint32_t code = read_rhex(line_next_token(), trace);
  msg_warning(cov_tr("User Warning", "Error detected during execution:\n-> %1", "%1 is the message of the error",
                     tr_text("User Error", error_text(code))));
}

std::string tio_date_text(int64_t time) {
  std::time_t t = static_cast<std::time_t>(time);
  char buffer[64] = {};
  if (!ctime_r(&t, buffer)) return std::string();
  return std::string(buffer).substr(0, 24);
}

void tio_run(FILE* report, const std::vector<std::string>& trace_files, const ArgType& options, int language) {
  // A run that a fatal error ended early (in a caller that goes on) left its
  // list of test names.
  counted_list_free(g_run.test_names);
  g_run = TioRun();
  TioRun& r = g_run;
  r.report = report;
  r.options = &options;
  r.language = language;
  r.default_name = alpha_intern("#");
  r.requested = options.coverageTypes;
  for (const auto& unit : cov_files()) r.all_types = static_cast<uint16_t>(r.all_types | unit->cov_types);
  r.effective = r.requested ? r.requested : r.all_types;

  tio_check_selection(options);
  if (options.cioFile) cio_open(r);
  cov_report_header(r);

  for (const std::string& path : trace_files) read_trace(r, path);

  if (r.clean_pending && !options.mergeTests) tio_write_clean(r, false);
  if (r.test_open) {
    end_test(r, false);
  } else if (!r.section_written) {
    msg_warning(tr_text("User Warning", trace_files.empty()
                                            ? "No traces in argument list; generating report showing all branches"
                                            : "Selected test list is empty; generating conclusion only"));
  }
  if (options.cioFile) {
    if (r.service_current) cio_write_service(r);
    cio_write_global(r);
    cio_close(r);
  }
  r.counted_run = false;
  if (r.co_met && r.uncounted_part_met) {
    if (options.global)
      msg_warning(tr_text("User Warning", "Some traces are count-oriented and others are not, count is ignored"));
  } else if (r.co_met) {
    r.counted_run = true;
  }
  if (options.global) {
    r.test_name = nullptr;
    cov_report_test(r, r.counted_run);
  } else {
    check_test_names(r);
    r.effective = r.requested ? r.requested : r.all_types;
    cov_report_conclusion(r);
  }
  cov_write_measures(r);
  if (r.clean_pending && options.mergeTests) tio_write_clean(r, true);
  if (r.clean) tio_close_clean(r);
  cov_report_rule(r);
  r.test_names = counted_list_free(r.test_names);
}
