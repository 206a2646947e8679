// The annotated-structure section: items kept in source order while the
// source is instrumented, then written after the DC line as the source
// with its markers (through the source comparison) or as a list.
#include "instrument/c/rik.h"
#include "foundation/run_state.h"

#include "instrument/c/alpha.h"
#include "instrument/c/fdc.h"
#include "instrument/c/halstead.h"
#include "instrument/c/messages.h"
#include "instrument/c/paths.h"
#include "instrument/c/srccompare.h"

#include <QString>

#include <clocale>
#include <cstdio>
#include <deque>
#include <langinfo.h>
#include <unordered_map>

namespace {

[[maybe_unused]] const char ident[] = "@(#) Kolvane C instrumentor annotated structure 7.0.0.1";

// The items of one description: kept where they were made (in chunks, never
// moved or copied as the list grows), ordered by index.
struct FileItems {
  std::deque<RikItem> pool;
  std::vector<uint32_t> order;
  bool warned = false;
};

std::unordered_map<const fdc_file*, FileItems> g_files;
[[maybe_unused]] const int run_state_kept = run_state(g_files);

std::string cc(const char* text) {
  return tr_text("Code Coverage", text).toLocal8Bit().toStdString();
}

std::string number(unsigned long n) {
  return std::to_string(n);
}

// Doubles every "@" of a text written into the markup.
std::string escaped(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c == '@') out += '@';
    out += c;
  }
  return out;
}

bool item_before(const RikItem& a, const RikItem& b) {
  return source_pos_before(&a.start, a.key, &b.start, b.key);
}

const char* mark_of(int sum) {
  return sum < 10 ? "TP" : sum < 20 ? "TA" : sum < 30 ? "TB" : "TE";
}

std::string branch_marker(const RikBranch& b, bool start) {
  std::string m = "@BRANCH";
  if (start) m += " START";
  m += " MARK=";
  m += mark_of(b.sum);
  m += " ID=";
  if (b.couples.empty()) {
    m += number(b.id);
  } else {
    for (std::size_t i = 0; i < b.couples.size(); ++i) {
      if (i) m += '|';
      m += number(b.couples[i].first) + "&" + number(b.couples[i].second);
    }
  }
  m += " SUM=" + std::to_string(b.sum) + "@";
  return m;
}

std::string popup_elements(const std::vector<RikPopupElt>& popup) {
  std::string out;
  for (const RikPopupElt& e : popup) {
    if (e.branch) out += branch_marker(*e.branch, false);
    out += escaped(e.text);
    if (e.branch) out += "@/BRANCH@";
  }
  return out;
}

// The encoding name of the locale.
std::string encoding_name() {
  const char* codeset = nl_langinfo(CODESET);
  std::string name = codeset ? codeset : "";
  if (name == "ANSI_X3.4-1968") return "US-ASCII";
  if (!name.empty()) return name;
  const char* locale = std::setlocale(LC_CTYPE, nullptr);
  return locale ? locale : "";
}

// The labels of the SUMS table, translated once.
const std::vector<std::string>& sum_labels() {
  static const std::vector<std::string> labels = [] {
    static const char* const texts[] = {
      "&Functions", "-&Exits", "Functions and exits", "&Calls", "Statement &blocks", "-&Implicit blocks",
      "Decisions", "&Loops", "Basic &conditions", "&Modified conditions", "M&ultiple conditions",
      "Forced &modified conditions", "Forced m&ultiple conditions",
    };
    std::vector<std::string> out;
    for (const char* t : texts)
      out.push_back(tr_text("Code Coverage", t,
                            "Please keep - sign if present at the beginning and use & to select the letter to be "
                            "shown in the GUI toolbar")
                        .toLocal8Bit()
                        .toStdString());
    return out;
  }();
  return labels;
}

std::string header(const fdc_file* f, uint16_t mask) {
  std::string h = "@RIK\n";
  std::string encoding = encoding_name();
  if (!encoding.empty()) h += "  ENCODING=\"" + encoding + "\"\n";
  const char* token = msg_tool_token();
  h += "  TOKEN=\"" + escaped(token ? token : "") + "\"\n";
  h += "  SRC=\"" + escaped(alpha_view(f->name)) + "\"\n";
  h += "  DIR=\"" + escaped(alpha_view(f->dir)) + "\"\n";
  h += "  DATE=" + number(static_cast<unsigned long>(f->date)) + "\n";
  h += "  CHECKSUM=" + number(f->checksum);
  if (!fdc_full_path_key()) h += "&" + number(f->key);
  h += "\n  SUMS\n";
  const std::vector<std::string>& l = sum_labels();
  bool forced = mask & 0x800;
  struct Row {
    const char* prefix;
    std::size_t label;
    const char* suffix;
    uint16_t bits;
    const char* end;
  };
  const Row rows[] = {
    {"   (", 0, "=0", 0x1, ","}, {"    ", 1, "=1", 0x2, ","}, {"    ", 2, "=0+1", 0x2, "),"},
    {"   (", 3, "=10", 0x4, "),"},
    {"   (", 4, "=20", 0x8, ","}, {"    ", 5, "=21", 0x20, ","}, {"    ", 6, "=20+21", 0x20, ","},
    {"    ", 7, "=22", 0x40, "),"},
    {"   (", 8, "=30", 0x100, ","}, {"    ", forced ? 11u : 9u, "=31", 0x200, ","},
    {"    ", forced ? 12u : 10u, "=32", 0x400, ")"},
  };
  for (const Row& r : rows)
    h += std::string(r.prefix) + "\"" + l[r.label] + "\"" + ((mask & r.bits) ? r.suffix : "") + r.end + "\n";
  h += "  ERRORS\n";
  h += "    32=\"" + cc("a source object was not linked with the right runtime object (check instrumentation mode)") +
       "\",\n";
  h += "    49=\"" + cc("a composition of conditions evaluates in an unexpected result, contact your vendor") + "\",\n";
  h += "    50=\"" + cc("a composition of conditions reached with an unexpected input vector, contact your vendor") +
       "\"\n";
  return h;
}

std::string decision_marker(const RikItem& item, uint16_t mask) {
  std::string m = "@DECISION SUM=";
  if (mask & 0x8) m += "20";
  if ((mask & 0x8) && (mask & 0x20)) m += "+";
  if (mask & 0x20) m += "21";
  m += " ID=";
  if (item.extra >= 0) m += "(";
  for (std::size_t i = 0; i < item.decision.size(); ++i) {
    if (i) m += '|';
    m += number(item.decision[i]);
  }
  if (item.extra >= 0) m += ")|" + number(static_cast<unsigned long>(item.extra));
  return m + "@";
}

std::string opening_marker(const RikItem& item, uint16_t mask) {
  switch (item.kind) {
    case RIK_CLASS:
      return "@NODE TYPE=CLASS NAME=\"" + escaped(item.name) + "\"@";
    case RIK_FUNCTION: {
      std::string m = "@NODE TYPE=FUNCTION NAME=\"" + escaped(item.name) + "\"";
      if (item.vg != 0) m += " VG=" + number(item.vg);
      if (item.inst[0] != -1 && item.inst[1] != -1)
        m += " INST=" + number(static_cast<unsigned long>(item.inst[0])) + "," +
             number(static_cast<unsigned long>(item.inst[1]));
      return m + "@";
    }
    case RIK_BRANCH:
    case RIK_BRANCH_START:
      return branch_marker(*item.branch, item.kind == RIK_BRANCH_START);
    case RIK_NO_BRANCH:
      return "@BRANCH NO@";
    case RIK_DECISION:
      return decision_marker(item, mask);
    case RIK_POPUP:
    case RIK_BITCOND:
      return "@POPUP@";
    case RIK_JUMP:
      return "@JUMP NAME=\"" + escaped(item.name) + "\"@";
    case RIK_LINK:
      return "@LINK NAME=\"" + escaped(item.name) + "\"@";
    case RIK_UNREACHABLE:
      return "@BRANCH UNREACHABLE@";
    case RIK_SHORTCUT:
      return "@SHORTCUT MARK=TB ID=" + number(item.shortcut) + "@";
    default:
      return std::string();
  }
}

std::string closing_marker(const RikItem& item) {
  switch (item.kind) {
    case RIK_CLASS:
    case RIK_FUNCTION:
      return "@/NODE@";
    case RIK_BRANCH:
    case RIK_NO_BRANCH:
      return "@/BRANCH@";
    case RIK_DECISION:
      return "@/DECISION@";
    case RIK_POPUP:
      return "@-POPUP@" + popup_elements(item.popup) + "@/POPUP@";
    case RIK_BITCOND: {
      const RikBitCond& b = *item.bitcond;
      std::string m = "@-POPUP BITCOND=(";
      for (std::size_t i = 0; i < b.texts.size(); ++i) m += (i ? ",@" : "@") + escaped(b.texts[i]) + "@";
      m += ",\"" + b.vectors + "\"," + number(b.number) + ",TE,31,32";
      for (const std::string& operand : b.operands) m += ",@" + escaped(operand) + "@";
      return m + ") /POPUP@";
    }
    case RIK_JUMP:
      return "@/JUMP@";
    default:
      return std::string();
  }
}

std::string sum_label(int sum) {
  switch (sum) {
    case SUM_ENTRY: return cc("Incoming");
    case SUM_EXIT: return cc("Exit");
    case SUM_CALL: return cc("Call");
    case SUM_BLOCK: return cc("Statement block");
    case SUM_BASIC: return cc("Basic condition");
    default: return std::string();
  }
}

std::string line_label(uint32_t line) {
  return tr_text("Code Coverage", "line %1").arg(line).toLocal8Bit().toStdString();
}

std::string list_body(const std::vector<const RikItem*>& items, uint16_t mask) {
  std::string out = "@COMMENT@/* " + cc("This document presents all functions and branches per source line.") +
                    " */@/COMMENT@\n\n";
  bool function_open = false, class_open = false;
  for (const RikItem* entry : items) {
    const RikItem& item = *entry;
    switch (item.kind) {
      case RIK_CLASS:
        out += std::string(function_open ? "@/NODE@" : "") + "\n  ";
        out += std::string(class_open ? "@/NODE@" : "") + "\n";
        function_open = false;
        out += opening_marker(item, mask);
        out += cc("Class") + " " + escaped(item.name) + "\n";
        class_open = true;
        break;
      case RIK_FUNCTION:
        out += std::string(function_open ? "@/NODE@" : "") + "\n  ";
        out += opening_marker(item, mask);
        out += cc("Function") + " " + escaped(item.name) + " ()\n";
        function_open = true;
        break;
      case RIK_BRANCH:
      case RIK_BRANCH_START:
        out += "    " + branch_marker(*item.branch, false) + line_label(item.first_line) + "@/BRANCH@, " +
               sum_label(item.branch->sum) + "\n";
        break;
      case RIK_POPUP:
        out += "  @POPUP@" + cc("click here for other branches") + "@-POPUP@" + popup_elements(item.popup) +
               "@/POPUP@, " + line_label(item.first_line) + "\n";
        break;
      case RIK_UNREACHABLE:
        out += "  @BRANCH UNREACHABLE@ " + line_label(item.first_line) + ", " + cc("code unreachable") + "\n";
        break;
      default:
        break;
    }
  }
  out += std::string(function_open ? "@/NODE@" : "") + "\n  ";
  out += std::string(class_open ? "@/NODE@" : "") + "\n";
  return out;
}

// The source with its markers.
class AnnotatedWriter {
 public:
  AnnotatedWriter(std::string* out, const std::vector<const RikItem*>& items, uint16_t mask, const HalsteadCounts& counts,
                  const span_list& comments, const ifdef_region_list& regions, const std::string& source_path)
      : out_(out), items_(items), mask_(mask), lines_(counts.lines), cmp_(out, comments, regions),
        source_path_(source_path) {}

  // `source_text` is the source as the layout scan read it.
  void run(const char* input_path, std::string source_text) {
    SourceCompare::open_text(&source_, std::move(source_text), source_path_, true);
    cmp_.open(&input_, input_path, false);
    for (std::size_t i = 0; i < items_.size();) i = emit_item(i);
    cmp_.finish(&input_);
    cmp_.finish(&source_);
  }

 private:
  std::size_t emit_item(std::size_t i) {
    const RikItem& item = *items_[i];
    if (item.first_line > lines_)
      msg_fatal_error(tr_text("Code Coverage", "Expected source line is after the end of the file %1", "%1 : the filename")
                          .arg(QString::fromLocal8Bit(source_path_.c_str())));
    cmp_.emit_upto(&source_, &input_, item.first_line, item.start, item.kind == RIK_SHORTCUT);
    out_->append(opening_marker(item, mask_));
    std::size_t j = i + 1;
    if (item.kind == RIK_LINK || item.kind == RIK_UNREACHABLE || item.kind == RIK_SHORTCUT) return j;
    ++cmp_.depth;
    while (j < items_.size() && source_pos_before(&items_[j]->start, items_[j]->key, &item.end, -item.key))
      j = emit_item(j);
    if (item.last_line != 0) {
      if (item.last_line <= lines_) {
        cmp_.emit_upto(&source_, &input_, item.last_line, item.end, true);
        cmp_.close_inner_alternative(cmp_.depth);
      } else if (!end_comment_written_) {
        out_->append("@COMMENT@/* " + cc("End of previous Coverage branches") + " */@/COMMENT@");
        end_comment_written_ = true;
      }
      out_->append(closing_marker(item));
    }
    --cmp_.depth;
    return j;
  }

  std::string* out_;
  const std::vector<const RikItem*>& items_;
  uint16_t mask_;
  uint32_t lines_;
  SourceCompare cmp_;
  std::string source_path_;
  cmp_reader source_, input_;
  bool end_comment_written_ = false;
};

}  // namespace

RikBranchRef rik_branch_new(uint32_t id, int sum) {
  auto b = std::make_shared<RikBranch>();
  b->id = id;
  b->sum = sum;
  return b;
}

void rik_branch_add_couple(RikBranch* branch, uint32_t a, uint32_t b) {
  if (!branch) msg_internal_error(tr_text("Assertion", "Bad branch while adding a branches couple"));
  branch->couples.push_back({a, b});
}

void rik_add_item(fdc_file* file, RikItem item, int32_t order) {
  item.key = -order;
  FileItems& f = g_files[file];
  std::vector<uint32_t>& list = f.order;
  auto at_index = [&](std::size_t i) -> const RikItem& { return f.pool[list[i]]; };
  std::size_t at = list.size();
  if (!list.empty() && !item_before(at_index(list.size() - 1), item)) {
    std::size_t k = list.size() - 1;
    while (k > 0 && !item_before(at_index(k - 1), item)) --k;
    at = k;
  }
  f.pool.push_back(std::move(item));
  list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), static_cast<uint32_t>(f.pool.size() - 1));
  if (file->list_form) return;
  const RikItem& added = at_index(at);
  bool backwards = (at > 0 && added.first_line < at_index(at - 1).first_line) ||
                   (at + 1 < list.size() && added.first_line > at_index(at + 1).first_line);
  if (!backwards) return;
  file->list_form = true;
  if (!f.warned)
    msg_warning(tr_text("User Warning", "Lines added by a code generator, resulting #line are not monoton in source file %1",
                        "%1 : the source file")
                    .arg(QString::fromLocal8Bit(file->name ? file->name->text : "")));
  f.warned = true;
}

std::vector<const RikItem*> rik_items(const fdc_file* file) {
  std::vector<const RikItem*> items;
  auto found = g_files.find(file);
  if (found == g_files.end()) return items;
  items.reserve(found->second.order.size());
  for (uint32_t i : found->second.order) items.push_back(&found->second.pool[i]);
  return items;
}

void rik_write_section(fdc_file* file, const char* input_path, uint16_t mask, bool metrics, alpha* comment) {
  std::vector<const RikItem*> items = rik_items(file);
  std::string out = header(file, mask);
  out += "NODE TYPE=FILE NAME=\"" + escaped(alpha_view(file->name)) + "\"";
  HalsteadCounts counts;
  span_list comments;
  ifdef_region_list regions;
  std::string source = path_join(alpha_view(file->dir), alpha_view(file->name));
  std::string source_text;
  if (!file->list_form) {
    halstead_compute(source.c_str(), &counts, &comments, &regions, &source_text);
    // The annotated form holds the source and its markers: room for it at
    // once spares copying a growing text many megabytes long.
    out.reserve(2 * source_text.size() + 256 * items.size() + 4096);
    if (metrics) {
      out += " LINES=" + number(counts.lines) + "," + number(counts.code_lines) + "," + number(counts.mixed_lines) + "," +
             number(counts.comment_lines) + "," + number(counts.blank_lines) + "," + number(counts.comments);
      out += " HALS=" + number(counts.distinct_operators) + "," + number(counts.distinct_operands) + "," +
             number(counts.total_operators) + "," + number(counts.total_operands);
    }
  }
  out += "@";
  if (comment) out += "@ALT@ @-ALT@" + escaped(alpha_view(comment)) + "@/ALT@";
  if (file->list_form) {
    out += list_body(items, mask);
  } else {
    SetIfdefs(&regions, file->name, file->dir);
    AnnotatedWriter writer(&out, items, mask, counts, comments, regions, source);
    writer.run(input_path, std::move(source_text));
  }
  out += "@/NODE /RIK@\n";
  fdc_reopen(file);
  std::fwrite(out.data(), 1, out.size(), file->stream);
  fdc_suspend(file);
  g_files.erase(file);
}

void rik_free_all() {
  g_files.clear();
}
