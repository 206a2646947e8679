// Loading coverage description files (.fdc) into the coverage model.
#include "reports/coverage/fdc_reader.h"

#include "reports/coverage/covmsg.h"
#include "reports/coverage/lines.h"
#include "reports/coverage/model.h"
#include "reports/coverage/output.h"

#include "instrument/c/alpha.h"
#include "instrument/c/paths.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace {

[[maybe_unused]] const char ident[] = "@(#) Kolvane coverage description reader 7.0.0.1";

[[noreturn]] void fdc_fatal(const char* text, const QString& path) {
  msg_fatal_error(cov_tr("fdcL-Error", text, "%1 is a file name", path));
}

void fdc_warning(const char* text, const QString& arg) {
  msg_warning(cov_tr("fdcL-Warning", text, "%1 is a file name", arg));
}

// Closes the stream however the reading ends.
struct Stream {
  FILE* f = nullptr;
  std::unique_ptr<char[]> buffer;
  ~Stream() {
    if (f) std::fclose(f);
  }
};

struct Keyword {
  const char* word;
  uint16_t bits;
};

const Keyword kTypes[] = {{"PR", COV_PR}, {"RE", COV_RE}, {"AP", COV_AP}, {"BS", COV_BS},
                          {"BT", COV_BT}, {"BI", COV_BI}, {"BL", COV_BL}, {"BA", COV_BA},
                          {"CO", COV_CO}, {"CC", COV_CM | COV_CC}, {"CF", COV_CF}};

enum RecordKeyword { KW_VE, KW_FC, KW_DC, KW_FD, KW_TC, KW_PR, KW_AP, KW_BL, KW_CE, KW_CA, KW_CC, KW_OTHER };

RecordKeyword record_keyword(const char* word) {
  static const char* const words[] = {"VE", "FC", "DC", "FD", "TC", "PR", "AP", "BL", "CE", "CA", "CC"};
  for (int i = 0; word && i < KW_OTHER; ++i)
    if (std::strcmp(word, words[i]) == 0) return static_cast<RecordKeyword>(i);
  return KW_OTHER;
}

int word_index(const char* word, std::initializer_list<const char*> words) {
  int i = 0;
  for (const char* w : words) {
    if (word && std::strcmp(word, w) == 0) return i;
    ++i;
  }
  return -1;
}

struct Reader {
  std::string path;
  QString qpath;
  FILE* stream = nullptr;
  bool redundant_told = false;
  std::vector<std::unique_ptr<cov_file>> chain;  // this file's units, last section first
};

// Reads a header from the `VE` line whose keyword has been read.
void read_header(Reader& r, cov_file* unit) {
  const char* version = line_next_token();
  if (!version) fdc_fatal("FDC file without any version string: %1", r.qpath);
  if (std::strcmp(version, "3.0e") != 0 && std::strcmp(version, "3.0d") != 0)
    msg_fatal_error(cov_tr("fdcL-Error", "%1 has been generated with an incompatible version of the product: %2",
                           "%1 is a file name, %2 a version", r.qpath, qlocal(version)));
  const char* token = line_next_token();
  if (!token || !*token || *token == '#') fdc_fatal("FDC file without any token string: %1", r.qpath);
  unit->ve_tokens[0] = alpha_intern(token);
  for (int i = 1; i < 4; ++i) {
    token = line_next_token();
    if (!token || !*token || *token == '#' || (*token >= '0' && *token <= '9')) break;
    unit->ve_tokens[static_cast<std::size_t>(i)] = alpha_intern(token);
  }

  if (!read_text_line(r.stream)) msg_fatal_error(tr_text("fdcL-Error", "Bad FDC file"));
  const char* word = line_next_token();
  if (!word || std::strcmp(word, "FC") != 0) fdc_fatal("Bad or missing FC in FDC file %1", r.qpath);
  unit->source_name = fdc_read_string("src-file name in FDC file", r.qpath);
  unit->source_dir = fdc_read_string("src-file directory in FDC file", r.qpath);
  unit->source_label = fdc_read_string("", r.qpath);
  std::string keyed = std::string(alpha_view(unit->source_dir)) + std::string(alpha_view(unit->source_name));
  unit->key = file_key(keyed.c_str());

  if (!read_text_line(r.stream)) msg_fatal_error(tr_text("fdcL-Error", "Bad FDC file"));
  word = line_next_token();
  if (!word || std::strcmp(word, "FD") != 0) fdc_fatal("Bad or missing FD in FDC file %1", r.qpath);
  unit->source_date = read_decimal_time(line_next_token(), r.qpath);
  if (line_next_token()) fdc_fatal("Garbage at the end of FD line in FDC file %1", r.qpath);

  if (!read_text_line(r.stream)) msg_fatal_error(tr_text("fdcL-Error", "Bad FDC file"));
  word = line_next_token();
  if (!word || std::strcmp(word, "TC") != 0) fdc_fatal("Bad or missing TC in FDC file %1", r.qpath);
  word = line_next_token();
  if (!word) fdc_fatal("Bad or missing TC information in FDC file %1", r.qpath);
  for (; word; word = line_next_token()) {
    const Keyword* found = nullptr;
    for (const Keyword& k : kTypes)
      if (std::strcmp(word, k.word) == 0) found = &k;
    if (!found) fdc_fatal("Unknown coverage type in FDC file %1", r.qpath);
    unit->cov_types = static_cast<uint16_t>(unit->cov_types | found->bits);
  }
}

void validate(cov_file* unit, uint16_t requested) {
  if (!unit || !unit->source_name) msg_internal_error(tr_text("fdcL-Assertion", "Bad attempt to validate FDC file"));
  std::string source = path_join(alpha_view(unit->source_dir), alpha_view(unit->source_name));
  QString qsource = qlocal(source);
  int64_t mtime = file_mtime(source.c_str());
  if (mtime != 0 && unit->source_date != 0) {
    if (mtime > unit->source_date) fdc_warning("Source file touched after instrumentation: %1", qsource);
    else if (mtime < unit->source_date) fdc_warning("Older version of src file %1", qsource);
  }
  if (requested == 0) return;
  if (!(requested & unit->cov_types)) {
    fdc_warning("None of requested coverage types will be computed for file %1", qsource);
    return;
  }
  static const Keyword missing[] = {
      {"Procedures coverage type won't be computed for file %1", COV_PR},
      {"Procedures and outputs coverage type won't be computed for file %1", COV_RE},
      {"Calls coverage type won't be computed for file %1", COV_AP},
      {"Simple blocks coverage type won't be computed for file %1", COV_BS},
      {"Implicit blocks coverage type won't be computed for file %1", COV_BI},
      {"Logical blocks coverage type won't be computed for file %1", COV_BL},
      {"Asynchronous transfer blocks coverage type won't be computed for file %1", COV_BA},
      {"Basic conditions coverage type won't be computed for file %1", COV_CO},
      {"Modified conditions coverage type won't be computed for file %1", COV_CM},
      {"Compound conditions coverage type won't be computed for file %1", COV_CC}};
  for (const Keyword& k : missing)
    if ((requested & k.bits) && !(unit->cov_types & k.bits)) fdc_warning(k.word, qsource);
}

void read_record(Reader& r, cov_file* unit) {
  const char* word = line_next_token();
  RecordKeyword kw = record_keyword(word);
  uint32_t number = 0;
  if (kw != KW_OTHER) number = read_decimal(line_next_token(), r.qpath);
  cov_branch branch;
  branch.ident = number;
  std::vector<cov_branch*> placed;
  cov_part* part = nullptr;
  switch (kw) {
    case KW_PR: {
      int kind = word_index(line_next_token(), {"proc", "endproc", "return", "term"});
      if (kind < 0) fdc_fatal("Unknown tpr type in FDC file %1", r.qpath);
      alpha* name = fdc_read_string("entity name in FDC file", r.qpath);
      part = cov_part_select(unit, name);
      if (kind == 0) {
        if (part->entry)
          msg_fatal_error(cov_tr("fdcL-Error", "Multiple input in procedure %1", "%1 is a procedure name",
                                 qlocal(alpha_view(name))));
        part->entry = branch;
        part->totals[CNT_PROC] = 1;
        placed.push_back(&*part->entry);
      } else {
        exit_cell& cell = part->exits.emplace_back();
        cell.branch = branch;
        cell.kind = static_cast<uint8_t>(kind);
        placed.push_back(&cell.branch);
      }
      ++part->totals[CNT_PROC_EXITS];
      ++unit->n_tp;
      break;
    }
    case KW_AP: {
      part = cov_part_select(unit, fdc_read_string("calling function in FDC file", r.qpath));
      call_cell& cell = part->calls.emplace_back();
      cell.branch = branch;
      cell.callee = fdc_read_string("called function in FDC file", r.qpath);
      placed.push_back(&cell.branch);
      ++part->totals[CNT_CALLS];
      ++unit->n_ta;
      break;
    }
    case KW_BL: {
      int kind = word_index(line_next_token(), {"simple", "implicit", "logical", "atc"});
      if (kind < 0) fdc_fatal("Unknown tb type in FDC file %1", r.qpath);
      part = cov_part_select(unit, fdc_read_string("enclosing entity in FDC file", r.qpath));
      const char* text = line_next_token();
      block_cell& cell = part->blocks.emplace_back();
      cell.branch = branch;
      cell.kind = static_cast<uint8_t>(kind);
      cell.text = text ? text : "";
      placed.push_back(&cell.branch);
      ++part->totals[CNT_SIMPLE + kind];
      ++unit->n_tb;
      break;
    }
    case KW_CE:
    case KW_CA: {
      part = cov_part_select(unit, fdc_read_string("enclosing entity in FDC file", r.qpath));
      auto text = line_next_quoted();
      if (!text) msg_fatal_error(tr_text("fdcL-Assertion", "Cannot retrieve correctly basic condition text"));
      auto shared = std::make_shared<const std::string>(std::move(*text));
      const int cells = kw == KW_CE ? 2 : 1;
      for (int i = 0; i < cells; ++i) {
        cond_cell& cell = part->conds.emplace_back();
        cell.branch = branch;
        cell.branch.ident = number + static_cast<uint32_t>(i);
        cell.kind = kw == KW_CE ? 0 : 1;
        cell.text = shared;
        placed.push_back(&cell.branch);
      }
      part->totals[CNT_BASIC] += static_cast<uint32_t>(cells);
      unit->n_te += static_cast<uint32_t>(cells);
      break;
    }
    case KW_CC:
      fdc_read_cc(unit, number, r.qpath);
      return;
    default:
      msg_fatal_error(cov_tr("fdcL-Error", "Unknown bigramme %1 in FDC file %2", "%1 is the text, %2 a file name",
                             qlocal(word ? word : ""), r.qpath));
  }
  uint32_t first = read_decimal(line_next_token(), r.qpath);
  uint32_t last = read_decimal(line_next_token(), r.qpath);
  for (cov_branch* b : placed) {
    b->first_line = first;
    b->last_line = last;
  }
  if (first < part->first_line) part->first_line = first;
  if (last > part->last_line) part->last_line = last;
}

void read_records(Reader& r, cov_file* unit) {
  if (!read_text_line(r.stream)) msg_fatal_error(tr_text("fdcL-Error", "No data in FDC"));
  unit->current_part = nullptr;
  const char* line;
  do {
    read_record(r, unit);
    line = read_text_line(r.stream);
  } while (line && std::strncmp(line, "DC ", 3) != 0);
  // A last line without its line end is not read: say so rather than what
  // its missing words would make of it.
  if (!line && line_cut_at_end()) fdc_fatal("FDC file %1 is cut: its last line has no line end", r.qpath);

  const char* word = line_next_token();
  if (!word || std::strcmp(word, "DC") != 0) fdc_fatal("Bad or missing DC in FDC file %1", r.qpath);
  unit->checksum = read_decimal(line_next_token(), r.qpath);
  if (const char* key = line_next_token()) {
    unit->key = read_decimal(key, r.qpath);
    if (line_next_token()) fdc_fatal("Garbage at the end of DC line checksum in FDC file %1", r.qpath);
  }
  unit->current_part = nullptr;
}

// Skips the annotated-structure part after a `DC` line; true when another
// section follows (its `VE` keyword has then been read from the current line).
bool skip_structure(Reader& r) {
  // A section written without its structure part is followed at once by the
  // next section's VE line (or by the end of the file).
  const char* line = read_text_line(r.stream);
  if (!line) return false;
  // Characters come from the line already read, then from the stream.
  std::string pending(line);
  const char* word = line_next_token();
  if (word && std::strcmp(word, "VE") == 0) return true;

  // The part is read a line at a time; outside markup only an "@" matters.
  struct LineBuffer {
    char* data = nullptr;
    std::size_t capacity = 0;
    ~LineBuffer() { std::free(data); }
  } buffer;
  std::string_view chunk(pending);
  static const char kMarker[] = "/RIK";
  bool inside = false;
  int matched = 0;
  for (;;) {
    bool marker_end = false;
    std::size_t i = 0;
    while (i < chunk.size()) {
      if (!inside) {
        std::size_t at = chunk.find('@', i);
        if (at == std::string_view::npos) break;
        inside = true;
        matched = 0;
        i = at + 1;
        continue;
      }
      if (matched == 0) {
        // Inside markup only an "@" or the start of "/RIK" changes anything.
        while (i < chunk.size() && chunk[i] != '@' && chunk[i] != '/') ++i;
        if (i == chunk.size()) break;
      }
      char c = chunk[i++];
      if (c == '@') {
        inside = false;
        matched = 0;
        continue;
      }
      if (c != kMarker[matched]) {
        matched = 0;
        continue;
      }
      if (++matched < 4) continue;
      matched = 0;
      marker_end = true;
      break;
    }
    if (marker_end) {
      // The marker ends the part: the rest of its line goes (a line without
      // its end is the end of the file), then the next line tells.
      if (chunk.find('\n', i) == std::string_view::npos) return false;
      line = read_text_line(r.stream);
      if (!line) return false;
      word = line_next_token();
      if (word && std::strcmp(word, "VE") == 0) return true;
    }
    ssize_t n = getline(&buffer.data, &buffer.capacity, r.stream);
    if (n <= 0) return false;
    chunk = std::string_view(buffer.data, static_cast<std::size_t>(n));
  }
}

}  // namespace

alpha* fdc_read_string(const char* field, const QString& path) {
  auto text = line_next_quoted();
  const bool required = field && *field;
  if (!text) {
    if (required)
      msg_fatal_error(cov_tr("fdcL-Error", "Cannot retrieve correctly %1 %2", "%1 is a message, %2 a file name",
                             tr_text("fdcL-Error", field), path));
    return nullptr;
  }
  std::string_view inner(*text);
  inner = inner.substr(1, inner.size() - 2);
  if (inner.empty()) {
    if (required)
      msg_fatal_error(cov_tr("fdcL-Error", "Empty %1 %2", "%1 is a message, %2 a file name",
                             tr_text("fdcL-Error", field), path));
    return nullptr;
  }
  return alpha_intern(inner);
}

void fdc_load_file(const std::string& path, uint16_t requested, std::vector<std::string>* rejected) {
  if (path.empty()) msg_internal_error(tr_text("fdcL-Assertion", "Attempt to open unnamed FDC file"));
  Reader r;
  r.path = path;
  r.qpath = qlocal(path);
  Stream stream;
  stream.f = std::fopen(path.c_str(), "r");
  if (!stream.f) {
    msg_warning(cov_tr("fdcL-Warning", "Cannot open file %1", "%1 is a file name", r.qpath));
    cov_note_failure();
    return;
  }
  stream.buffer = stream_large_buffer(stream.f);
  r.stream = stream.f;
  if (!read_text_line(r.stream)) return;
  const char* word = line_next_token();
  if (!word || std::strcmp(word, "VE") != 0) {
    rejected->push_back(path);
    return;
  }
  auto unit = cov_file_new();
  unit->fdc_path = path;
  read_header(r, unit.get());
  for (;;) {
    validate(unit.get(), requested);
    read_records(r, unit.get());
    std::string identity;
    for (alpha* token : unit->ve_tokens) {
      if (!token) continue;
      if (!identity.empty()) identity += ' ';
      identity += alpha_view(token);
    }
    checksum_add_text(&unit->checksum, identity);
    bool known = false;
    for (const auto& loaded : cov_files())
      if (loaded->key == unit->key && loaded->checksum == unit->checksum) known = true;
    if (known) {
      if (!r.redundant_told)
        msg_info(cov_tr("fdcL-Info", "%1 contains redundant static information; it is ignored",
                        "%1 is a fdc file name", r.qpath));
      r.redundant_told = true;
    } else {
      r.chain.insert(r.chain.begin(), std::move(unit));
    }
    if (!skip_structure(r)) break;
    unit = cov_file_new();
    read_header(r, unit.get());
  }
  cov_files_append(std::move(r.chain));
}
