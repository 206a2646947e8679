// Annotated listings of the selected source files.
#include "reports/coverage/listing.h"

#include "reports/coverage/covmsg.h"
#include "reports/coverage/model.h"
#include "reports/coverage/options.h"
#include "reports/coverage/selection.h"

#include "instrument/c/alpha.h"
#include "instrument/c/paths.h"

#include <algorithm>
#include <ctime>

namespace {

[[maybe_unused]] const char ident[] = "@(#) Kolvane coverage annotated listings 7.0.0.1";

struct Note {
  uint32_t line = 0;
  bool hit = false;
  const char* kind = "";
  std::string text1, text2;
  bool has1 = false, has2 = false;
};

struct Listing {
  FILE* source = nullptr;
  FILE* out = nullptr;
  const cov_file* unit = nullptr;
  std::string path;
  unsigned long last_line = 0;
  bool past_end = false;
};

std::string rule() {
  return std::string(80, '-');
}

void lst_add_note(std::vector<Note>* notes, const cov_branch& branch, uint32_t line, const char* kind,
                  const std::string* text1, const std::string* text2) {
  Note n;
  n.line = line;
  n.hit = branch.flags & EVER_HIT;
  n.kind = kind;
  if (text1) n.text1 = *text1, n.has1 = true;
  if (text2) n.text2 = *text2, n.has2 = true;
  notes->push_back(std::move(n));
}

void lst_collect(cov_part& part, uint16_t types, std::vector<Note>* notes) {
  if ((types & COV_PR) && part.entry) lst_add_note(notes, *part.entry, part.entry->first_line, "Incoming", nullptr, nullptr);
  if (types & COV_RE)
    for (auto& e : part.exits)
      lst_add_note(notes, e.branch, e.branch.first_line,
                   e.kind == 1 ? "Regular leaving" : e.kind == 2 ? "Return" : "Termination", nullptr, nullptr);
  if (types & COV_AP)
    for (auto& c : part.calls) {
      std::string callee(alpha_view(c.callee));
      lst_add_note(notes, c.branch, c.branch.first_line, "Call of", &callee, nullptr);
    }
  if (types & COV_BS)
    for (auto& b : part.blocks) {
      if (b.kind == 0) lst_add_note(notes, b.branch, b.branch.first_line, "Simple block", &b.text, nullptr);
      else if (b.kind == 1 && (types & COV_BI))
        lst_add_note(notes, b.branch, b.branch.last_line, "Implicit block", &b.text, nullptr);
      else if (b.kind == 2 && (types & COV_BL))
        lst_add_note(notes, b.branch, b.branch.first_line, "Logical block", &b.text, nullptr);
      else if (b.kind == 3 && (types & COV_BA))
        lst_add_note(notes, b.branch, b.branch.first_line, "Asynchronous transfer block", &b.text, nullptr);
    }
  if (types & COV_CO)
    for (std::size_t i = 0; i < part.conds.size(); ++i) {
      const cond_cell& c = part.conds[i];
      if (c.kind == 1) {
        lst_add_note(notes, c.branch, c.branch.last_line, "Basic condition", c.text.get(), nullptr);
      } else if (c.kind == 0) {
        static const std::string yes = "True", no = "False";
        bool first = i + 1 < part.conds.size() && part.conds[i + 1].text == c.text;
        lst_add_note(notes, c.branch, c.branch.first_line, "Basic condition", c.text.get(), first ? &yes : &no);
      }
    }
  const bool forced = types & COV_CF;
  if (types & COV_CM)
    for (auto& comp : part.compositions)
      for (auto& m : comp.mc_conditions) {
        static const std::string none = "no vectors pair found";
        lst_add_note(notes, m.branch, m.cond->branch.first_line, forced ? "Forced modified condition" : "Modified condition",
                     m.cond->text.get(), m.pairs_text.empty() ? &none : &m.pairs_text);
      }
  if (types & COV_CC)
    for (auto& comp : part.compositions)
      for (cond_cell* v : comp.vectors)
        lst_add_note(notes, v->branch, v->branch.last_line, forced ? "Forced compound condition" : "Compound condition",
                     v->text.get(), nullptr);
}

// Copies one source line behind its number and mark; nothing at the end of the source.
void lst_copy_line(Listing& l, const char* mark) {
  int c = std::fgetc(l.source);
  if (c == EOF) return;
  ++l.last_line;
  std::fprintf(l.out, "%5lu %s|", l.last_line, mark);
  for (; c != EOF; c = std::fgetc(l.source)) {
    std::fputc(c, l.out);
    if (c == '\n') break;
  }
}

// Copies the source lines before `line` (0: every remaining line).
void lst_copy_until(Listing& l, uint32_t line) {
  if (l.past_end) return;
  if (line == 0) {
    while (!std::feof(l.source)) lst_copy_line(l, "   ");
    return;
  }
  while (l.last_line + 1 < line && !std::feof(l.source)) lst_copy_line(l, "   ");
  if (std::feof(l.source)) {
    l.past_end = true;
    msg_warning(cov_tr("User Warning",
                       "Some unexecuted branches do not come from file %1, they are copied at the end of listing file.",
                       "%1 is the name of the file", qlocal(alpha_view(l.unit->source_name))));
  }
}

void lst_emit_group(Listing& l, const std::vector<Note>& notes, std::size_t first, std::size_t end, const char* mark,
                    bool show) {
  lst_copy_until(l, notes[first].line);
  lst_copy_line(l, mark);
  if (!show) return;
  const char* stars = l.past_end ? "+++++" : "*****";
  for (std::size_t i = first; i < end; ++i) {
    const Note& n = notes[i];
    if (n.hit) continue;
    std::fprintf(l.out, "%s %s%s%s%s%s %s\n", stars, n.kind, n.has1 ? " " : "", n.text1.c_str(), n.has2 ? " " : "",
                 n.text2.c_str(), stars);
  }
}

void lst_emit(Listing& l, std::vector<Note>& notes) {
  std::stable_sort(notes.begin(), notes.end(), [](const Note& a, const Note& b) { return a.line < b.line; });
  for (std::size_t first = 0; first < notes.size();) {
    std::size_t end = first;
    int hit = 0, missed = 0;
    for (; end < notes.size() && notes[end].line == notes[first].line; ++end) (notes[end].hit ? hit : missed)++;
    const char* mark = missed == 0 ? "   " : hit > 0 ? "-->" : "==>";
    lst_emit_group(l, notes, first, end, mark, missed > 0);
    first = end;
  }
}

std::string time_text(std::time_t t) {
  char buffer[64] = {};
  if (!ctime_r(&t, buffer)) return "\n";
  return buffer;
}

void lst_header(Listing& l) {
  const cov_file& u = *l.unit;
  std::fprintf(l.out, "%s\n", rule().c_str());
  std::fprintf(l.out, "\n\tHalcyra(R) Kolvane Coverage - Listing\n");
  std::fprintf(l.out, "\tTool version:             %s\n", "7.0.0.1.031.001");
  std::fprintf(l.out, "\n\tFile: %s (%s)\n", u.source_name->text, u.source_dir ? u.source_dir->text : "");
  std::fprintf(l.out, "\n\tSource time:        %s", time_text(static_cast<std::time_t>(u.source_date)).c_str());
  std::fprintf(l.out, "\tListing time:       %s", time_text(std::time(nullptr)).c_str());
  if (u.source_label) std::fprintf(l.out, "\t(%s)\n", u.source_label->text);
  std::fprintf(l.out, "\n%s\n", rule().c_str());
  std::fprintf(l.out, "(Following annotated lines were not hit %s, or partially hit %s)\n", "==>", "-->");
}

bool lst_open(Listing& l, const cov_file* unit, const std::optional<std::string>& dir, counted_list** paths) {
  l = Listing();
  l.unit = unit;
  std::string source = path_join(alpha_view(unit->source_dir), alpha_view(unit->source_name));
  l.source = std::fopen(source.c_str(), "r");
  if (!l.source) {
    msg_warning(cov_tr("User Warning", "Cannot create annotated listing, source file %1 not found",
                       "%1 is the name of the source file", qlocal(source)));
    return false;
  }
  std::string path = lst_change_extension(
      path_join(dir ? std::string_view(*dir) : alpha_view(unit->source_dir), alpha_view(unit->source_name)), ".lsc");
  l.path = path;
  bool first = counted_list_add(paths, alpha_intern(path)) == 1;
  l.out = std::fopen(path.c_str(), first ? "w" : "a");
  if (!l.out) {
    msg_warning(cov_tr("User Warning", "Cannot create annotated listing %1", "%1 is the name of the listing file",
                       qlocal(path)));
    std::fclose(l.source);
    return false;
  }
  msg_info(cov_tr("User Info", first ? "Creating annotated listing of %1" : "Appending annotated listing of %1",
                  "%1 is the corresponding source file name", qlocal(alpha_view(unit->source_name))));
  lst_header(l);
  return true;
}

void lst_close(Listing& l) {
  lst_copy_until(l, 0);
  std::fclose(l.source);
  if (std::fclose(l.out) != 0)
    msg_warning(cov_tr("User Warning", "Cannot create annotated listing %1", "%1 is the name of the listing file",
                       qlocal(l.path)));
}

}  // namespace

std::string lst_change_extension(const std::string& path, const char* extension) {
  return path_change_extension(path.c_str(), extension);
}

void lst_run(const ArgType& options) {
  counted_list* paths = nullptr;
  for (const auto& unit : cov_files()) {
    if (unit->growable || !GetFileAuth(unit->source_name, options)) continue;
    uint16_t types = options.coverageTypes ? options.coverageTypes : unit->cov_types;
    Listing l;
    if (!lst_open(l, unit.get(), options.listingDir, &paths)) continue;
    std::vector<cov_part*> parts;
    for (auto& part : unit->parts)
      if (GetServiceAuth(part.name, options)) parts.push_back(&part);
    bool in_order = true;
    uint32_t previous_last = 0;
    for (cov_part* p : parts) {
      if (p->first_line <= previous_last) in_order = false;
      previous_last = p->last_line;
    }
    std::vector<Note> notes;
    for (cov_part* p : parts) {
      lst_collect(*p, types, &notes);
      if (in_order) {
        lst_emit(l, notes);
        notes.clear();
      }
    }
    if (!in_order) lst_emit(l, notes);
    lst_close(l);
  }
  counted_list_free(paths);
}
