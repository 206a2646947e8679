// The text coverage report: title, one section per test (or one for all
// tests), rates per file and function with the source references, the
// conclusion; and the measures handed to the test-process database.
#include "reports/coverage/covmsg.h"
#include "reports/coverage/model.h"
#include "reports/coverage/options.h"
#include "reports/coverage/run.h"
#include "reports/coverage/selection.h"
#include "reports/coverage/tpm.h"

#include "instrument/c/alpha.h"

#include <charconv>
#include <clocale>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string_view>
#include <ctime>

namespace {

[[maybe_unused]] const char ident[] = "@(#) Kolvane coverage text report 7.0.0.1";

struct Texts {
  const char *functions, *hit, *yes, *no, *functions_exits, *calls, *statement, *implicit, *decisions, *loops, *atc,
      *basic, *modified, *multiple, *forced_modified, *forced_multiple, *entry, *regular, *ret, *termination, *line,
      *conclusion, *test_conclusion, *count_unit, *none, *na, *title, *hit_refs, *not_hit_refs, *maximum,
      *no_vectors, *mc_note;
};

const Texts kTexts[2] = {
    {"Functions ...................", "Hit .........................", "   yes", "    no",
     "Functions and exits .........", "Calls .......................", "Statement blocks ............",
     "Implicit blocks .............", "Decisions ...................", "Loops .......................",
     "Asynchronous transfer block .", "Basic conditions ............", "Modified conditions .........",
     "Multiple conditions .........", "Forced modified conditions ..", "Forced multiple conditions ..", "incoming",
     "regular leaving", "return", "termination", "line", "Conclusion", "Conclusion Test ", "time(s)", "  none",
     "   n/a", "Halcyra(R) Kolvane Coverage - Report", "Following source references were hit",
     "Following source references were not hit", " (maximum reached)", "no vectors pair found",
     "For modified conditions, previous tests are taken into account"},
    {"Fonctions ...................", "Executee ....................", "   oui", "   non",
     "Fonctions et sorties ........", "Appels ......................", "Blocs d'instructions ........",
     "Blocs implicites ............", "Decisions ...................", "Boucles .....................",
     "Blocs asynchrones ...........", "Conditions elementaires .....", "Conditions modifiees ........",
     "Conditions composees ........", "Conditions modifiees forcees ", "Conditions composees forcees ", "entree",
     "sortie normale", "return", "terminaison", "ligne", "Conclusion", "Conclusion Test ", "fois", " aucun(e)",
     " n/a", "Halcyra(R) Kolvane Coverage - Rapport", "Les references source qui suivent ont ete executees",
     "Les references source qui suivent n'ont pas ete executees", " (maximum atteint)", "aucun couple de vecteurs",
     "Pour les conditions modifiees, les tests precedents sont pris en compte"},
};

const char kToolVersion[] = "7.0.0.1.031.001";

// What one block of the report is written for.
struct Block {
  cov_part* part = nullptr;
  const char* prefix = "";
  std::string name;
  const alpha* label = nullptr;
  cov_counters totals{};
  cov_counters hits{};
  uint16_t file_types = 0;
};

class Writer {
 public:
  Writer(TioRun& run, bool counted)
      : run_(run), out_(run.report), t_(kTexts[run.language ? 1 : 0]), counted_(counted) {}

  void block(const Block& b) {
    if (b.label) put({b.prefix, b.name.c_str(), " :\n", b.prefix, "  (", b.label->text, ")\n"});
    else put({b.prefix, b.name.c_str(), " :\n"});
    const uint16_t eff = run_.effective;
    const bool refs = b.part && run_.options->summary == 0;
    const auto& t = b.totals;
    const auto& h = b.hits;
    if ((eff & COV_PR) && t[CNT_PROC] > 0) {
      if (b.part) {
        std::fprintf(out_, "\t\t%s%s %s\n", b.prefix, t_.hit, h[CNT_PROC] ? t_.yes : t_.no);
        if (!(eff & COV_RE) && counted_ && refs) entry_ref(*b.part);
      } else {
        rate(b.prefix, t_.functions, t[CNT_PROC], h[CNT_PROC], b.file_types & COV_PR);
      }
    }
    if ((eff & COV_RE) && t[CNT_PROC_EXITS] > t[CNT_PROC]) {
      rate(b.prefix, t_.functions_exits, t[CNT_PROC_EXITS], h[CNT_PROC_EXITS], b.file_types & COV_RE);
      if (refs) {
        entry_ref(*b.part);
        for (auto& e : b.part->exits)
          reference(e.kind == 1 ? t_.regular : e.kind == 2 ? t_.ret : t_.termination, nullptr, e.branch,
                    e.branch.first_line, false);
      }
    }
    if (eff & COV_AP) {
      rate(b.prefix, t_.calls, t[CNT_CALLS], h[CNT_CALLS], b.file_types & COV_AP);
      if (refs)
        for (auto& c : b.part->calls) reference(c.callee->text, nullptr, c.branch, c.branch.first_line, false);
    }
    if ((eff & COV_BS) && t[CNT_SIMPLE] > 0) {
      rate(b.prefix, t_.statement, t[CNT_SIMPLE], h[CNT_SIMPLE], b.file_types & COV_BS);
      if (refs) block_refs(*b.part, 0);
    }
    if (eff & COV_BI) {
      rate(b.prefix, t_.implicit, t[CNT_IMPLICIT], h[CNT_IMPLICIT], b.file_types & COV_BI);
      if (refs) block_refs(*b.part, 1);
      rate(b.prefix, t_.decisions, t[CNT_SIMPLE] + t[CNT_IMPLICIT], h[CNT_SIMPLE] + h[CNT_IMPLICIT],
           b.file_types & COV_BI);
    }
    if (eff & COV_BL) {
      rate(b.prefix, t_.loops, t[CNT_LOGICAL], h[CNT_LOGICAL], b.file_types & COV_BL);
      if (refs) block_refs(*b.part, 2);
    }
    if (eff & COV_BA) {
      rate(b.prefix, t_.atc, t[CNT_ATC], h[CNT_ATC], b.file_types & COV_BA);
      if (refs) block_refs(*b.part, 3);
    }
    if (eff & COV_CO) {
      rate(b.prefix, t_.basic, t[CNT_BASIC], h[CNT_BASIC], b.file_types & COV_CO);
      if (refs) condition_refs(*b.part);
    }
    if (eff & COV_CM) {
      rate(b.prefix, eff & COV_CF ? t_.forced_modified : t_.modified, t[CNT_MODIFIED], h[CNT_MODIFIED],
           b.file_types & COV_CM);
      if (refs)
        for (auto& comp : b.part->compositions)
          for (auto& m : comp.mc_conditions)
            reference(m.cond->text->c_str(), m.pairs_text.empty() ? t_.no_vectors : m.pairs_text.c_str(), m.branch,
                      m.cond->branch.first_line, true);
    }
    if (eff & COV_CC) {
      rate(b.prefix, eff & COV_CF ? t_.forced_multiple : t_.multiple, t[CNT_COMPOUND], h[CNT_COMPOUND],
           b.file_types & COV_CC);
      if (refs)
        for (auto& comp : b.part->compositions)
          for (cond_cell* v : comp.vectors) reference(v->text->c_str(), nullptr, v->branch, v->branch.first_line, false);
    }
  }

  const Texts& texts() const { return t_; }

 private:
  void rate(const char* prefix, const char* label, uint32_t total, uint32_t hits, bool instrumented) {
    if (total == 0) put({"\t\t", prefix, label, " ", instrumented ? t_.none : t_.na, "\n"});
    else if (!c_point_)
      std::fprintf(out_, "\t\t%s%s %5.01f%% (%lu/%lu)\n", prefix, label, cov_rate(hits, total),
                   static_cast<unsigned long>(hits), static_cast<unsigned long>(total));
    else
      put({"\t\t", prefix, label, " ", percent(cov_rate(hits, total)), "% (", decimal(hits, 0), "/",
           decimal(total, 1), ")\n"});
  }

  void reference(const char* label, const char* extra, const cov_branch& branch, uint32_t line, bool always_plain) {
    uint32_t count = run_.options->global ? branch.total_count : branch.test_count;
    const char* blank = extra ? " " : "";
    if (!extra) extra = "";
    if (counted_ && !always_plain) {
      // The most frequent line of a report: put together by hand.
      line_.assign(count == 0 ? "\t\t\t*****\t" : "\t\t\t\t");
      line_.append(label);
      line_.append(blank);
      line_.append(extra);
      line_.append(", ");
      line_.append(line_word_);
      line_.push_back(' ');
      line_.append(decimal(line, 0));
      line_.append(", ");
      line_.append(decimal(count, 1));
      line_.push_back(' ');
      line_.append(count_unit_);
      if (count == COV_COUNT_MAX) line_.append(t_.maximum);
      line_.push_back('\n');
      fwrite_unlocked(line_.data(), 1, line_.size(), out_);
      return;
    }
    if (run_.options->branchCov ? count == 0 : count != 0) return;
    put({"\t\t\t\t", label, blank, extra, ", ", t_.line, " ", decimal(line, 0), "\n"});
  }

  // Writes the pieces of a line as they stand.
  void put(std::initializer_list<std::string_view> pieces) {
    line_.clear();
    for (std::string_view p : pieces) line_.append(p);
    fwrite_unlocked(line_.data(), 1, line_.size(), out_);
  }

  // A rate as "%5.1f" writes it in the "C" locale: to_chars rounds as printf does.
  std::string_view percent(double rate) {
    char digits[32];
    auto end = std::to_chars(digits, digits + sizeof digits, rate, std::chars_format::fixed, 1).ptr;
    std::size_t n = static_cast<std::size_t>(end - digits), pad = n < 5 ? 5 - n : 0;
    std::memset(rate_, ' ', pad);
    std::memcpy(rate_ + pad, digits, n);
    return std::string_view(rate_, pad + n);
  }

  // A number in decimal, in one of two scratch places (a line may show two).
  std::string_view decimal(uint32_t n, int slot) {
    char* first = digits_[slot];
    auto end = std::to_chars(first, first + sizeof digits_[slot], n).ptr;
    return std::string_view(first, static_cast<std::size_t>(end - first));
  }

  void entry_ref(cov_part& part) {
    if (part.entry) reference(t_.entry, nullptr, *part.entry, part.entry->first_line, false);
  }

  void block_refs(cov_part& part, uint8_t kind) {
    for (auto& b : part.blocks)
      if (b.kind == kind) reference(b.text.c_str(), nullptr, b.branch, kind == 1 ? b.branch.last_line : b.branch.first_line, false);
  }

  void condition_refs(cov_part& part) {
    for (std::size_t i = 0; i < part.conds.size(); ++i) {
      const cond_cell& c = part.conds[i];
      if (c.kind == 2) continue;
      const char* extra = nullptr;
      if (c.kind == 0)
        extra = i + 1 < part.conds.size() && part.conds[i + 1].text == c.text ? "True" : "False";
      reference(c.text->c_str(), extra, c.branch, c.branch.first_line, false);
    }
  }

  TioRun& run_;
  FILE* out_;
  std::string line_;
  char digits_[2][16];
  char rate_[40];
  // Numbers are written with a point: the report's own forms apply then.
  const bool c_point_ = std::strcmp(std::localeconv()->decimal_point, ".") == 0;
  const Texts& t_;
  const std::string_view line_word_ = t_.line;
  const std::string_view count_unit_ = t_.count_unit;
  bool counted_;
};

void add_counters(cov_counters& into, const cov_counters& from) {
  for (int i = 0; i < CNT_COUNT; ++i) into[i] += from[i];
}

bool reported(const cov_file& unit, const ArgType& options) {
  return !unit.growable && GetFileAuth(unit.source_name, options);
}

// Sums the totals and hits of a unit's selected parts.
void sum_selected_parts(const cov_file& unit, const ArgType& options, bool global, cov_counters* totals,
                        cov_counters* hits) {
  for (const auto& part : unit.parts) {
    if (!GetServiceAuth(part.name, options)) continue;
    add_counters(*totals, part.totals);
    add_counters(*hits, global ? part.all_hits : part.test_hits);
  }
}

void note(TioRun& run, const char* text) {
  std::fprintf(run.report, "(%s)\n", text);
}

}  // namespace

double cov_rate(uint32_t hits, uint32_t total) {
  const uint64_t h = hits, t = total;
  if (h < t && (t - h) * 2000 <= t) return 99.9;
  if (h > 0 && h < t && t >= h * 2000) return 0.1;
  return static_cast<double>(h) * 100.0 / static_cast<double>(t);
}

void cov_report_rule(TioRun& run) {
  std::fprintf(run.report, "%s\n", std::string(80, '-').c_str());
}

void cov_report_header(TioRun& run) {
  const Texts& t = kTexts[run.language ? 1 : 0];
  cov_report_rule(run);
  std::time_t now = std::time(nullptr);
  char date[64] = {};
  ctime_r(&now, date);
  std::fprintf(run.report, "\n\t\t%s\n", t.title);
  std::fprintf(run.report, "\n\t\t    Tool version:    %s\n", kToolVersion);
  std::fprintf(run.report, "\n\t\t\t  %s\n", date);
}

void cov_report_test(TioRun& run, bool counted) {
  const ArgType& o = *run.options;
  Writer w(run, counted);
  const Texts& t = w.texts();
  const char* name = run.test_name ? run.test_name->text : "";
  if (o.summary != 3) {
    if (!o.global) {
      cov_report_rule(run);
      std::fprintf(run.report, "Test %s :%s%s\n", name, run.date ? " " : "", run.date ? run.date->text : "");
    }
    cov_report_rule(run);
  }
  if (o.summary == 0 && run.effective != COV_PR && !counted) note(run, o.branchCov ? t.hit_refs : t.not_hit_refs);
  if (!o.global && (run.effective & COV_CM) && run.section_written) note(run, t.mc_note);

  Block section;
  for (const auto& unit : cov_files()) {
    if (!reported(*unit, o)) continue;
    run.types_seen = static_cast<uint16_t>(run.types_seen | unit->cov_types);
    Block file;
    file.name = unit->source_name->text;
    file.label = unit->source_label;
    file.file_types = unit->cov_types;
    sum_selected_parts(*unit, o, o.global, &file.totals, &file.hits);
    if (o.summary != 3) {
      run.effective = run.requested ? run.requested : unit->cov_types;
      w.block(file);
      if (o.summary < 2)
        for (auto& part : unit->parts) {
          if (!GetServiceAuth(part.name, o)) continue;
          Block b{&part, "\t", part.name->text, nullptr, part.totals, o.global ? part.all_hits : part.test_hits,
                  unit->cov_types};
          w.block(b);
        }
    }
    add_counters(section.totals, file.totals);
    add_counters(section.hits, file.hits);
  }
  run.effective = run.requested ? run.requested : run.all_types;
  cov_report_rule(run);
  section.name = o.global ? std::string(t.conclusion) : std::string(t.test_conclusion) + name;
  section.file_types = run.types_seen;
  w.block(section);
}

void cov_report_conclusion(TioRun& run) {
  Writer w(run, false);
  Block all;
  all.name = w.texts().conclusion;
  all.file_types = run.types_seen;
  for (const auto& unit : cov_files())
    for (const auto& part : unit->parts) {
      if (!GetServiceAuth(part.name, *run.options)) continue;
      add_counters(all.totals, part.totals);
      add_counters(all.hits, part.all_hits);
    }
  cov_report_rule(run);
  w.block(all);
}

void cov_write_measures(TioRun& run) {
  if (!std::getenv("DRAVO_TPM_ROOT")) return;
  for (const auto& unit : cov_files()) {
    if (!reported(*unit, *run.options)) continue;
    cov_counters totals{}, hits{};
    sum_selected_parts(*unit, *run.options, run.options->global, &totals, &hits);
    std::vector<int32_t> values;
    for (uint32_t h : hits) values.push_back(static_cast<int32_t>(h));
    for (uint32_t t : totals) values.push_back(static_cast<int32_t>(t));
    tpm_write_measure("Coverage", unit->key, 0, values);
  }
}
