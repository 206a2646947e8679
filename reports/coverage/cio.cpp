// The CIO coverage report: a header, then one record per test, per service
// and one global record, each with the rates of every selected function.
#include "reports/coverage/covmsg.h"
#include "reports/coverage/model.h"
#include "reports/coverage/options.h"
#include "reports/coverage/output.h"
#include "reports/coverage/run.h"
#include "reports/coverage/selection.h"

#include "instrument/c/alpha.h"

#include <ctime>

struct CioEntry {
  alpha* source_name = nullptr;
  cov_file* unit = nullptr;
  cov_part* part = nullptr;
  cov_counters service{};  // branches first hit within the current service
};

namespace {

[[maybe_unused]] const char ident[] = "@(#) Kolvane coverage CIO report 7.0.0.1";

OutputFile g_cio;
std::vector<CioEntry> g_entries;

QByteArray label(const char* text) {
  return tr_text("Cio message", text).toLocal8Bit();
}

bool any_hit(const cov_counters& c) {
  for (uint32_t n : c)
    if (n) return true;
  return false;
}

void rate_line(TioRun& r, const char* text, uint32_t total, uint32_t hits, const uint32_t* increment,
               bool instrumented) {
  FILE* out = r.cio;
  if (total == 0) {
    std::fprintf(out, "       %s\t%s\n", label(text).constData(), label(instrumented ? "none" : "n/a").constData());
    return;
  }
  std::fprintf(out, "       %s\t%5.01f%% (%lu/%lu)", label(text).constData(), cov_rate(hits, total),
               static_cast<unsigned long>(hits), static_cast<unsigned long>(total));
  if (increment)
    std::fprintf(out, ", +%.01f (+%lu)\n", cov_rate(*increment, total), static_cast<unsigned long>(*increment));
  else
    std::fputc('\n', out);
}

void cio_write_rates(TioRun& r, const cov_file& unit, const cov_counters& t, const cov_counters& h,
                     const cov_counters* inc) {
  const uint16_t eff = r.effective;
  const uint16_t types = unit.cov_types;
  auto line = [&](const char* text, int i, uint16_t kind) {
    rate_line(r, text, t[i], h[i], inc ? &(*inc)[i] : nullptr, types & kind);
  };
  if (eff & COV_RE) line("Functions and exits", CNT_PROC_EXITS, COV_RE);
  if (eff & COV_AP) line("Calls", CNT_CALLS, COV_AP);
  if (eff & COV_BS) line("Statement blocks", CNT_SIMPLE, COV_BS);
  if (eff & COV_BI) {
    line("Implicit blocks", CNT_IMPLICIT, COV_BI);
    uint32_t decisions_inc = inc ? (*inc)[CNT_SIMPLE] + (*inc)[CNT_IMPLICIT] : 0;
    rate_line(r, "Decisions", t[CNT_SIMPLE] + t[CNT_IMPLICIT], h[CNT_SIMPLE] + h[CNT_IMPLICIT],
              inc ? &decisions_inc : nullptr, types & COV_BI);
  }
  if (eff & COV_BL) line("Loops", CNT_LOGICAL, COV_BL);
  if (eff & COV_BA) line("Asynchronous transfer block", CNT_ATC, COV_BA);
  if (eff & COV_CO) line("Basic conditions", CNT_BASIC, COV_CO);
  if (eff & COV_CM) line(eff & COV_CF ? "Forced modified conditions" : "Modified conditions", CNT_MODIFIED, COV_CM);
  if (eff & COV_CC) line(eff & COV_CF ? "Forced multiple conditions" : "Multiple conditions", CNT_COMPOUND, COV_CC);
}

// Writes the file line (when the file changes within the record) and the part line.
void entry_heading(TioRun& r, const CioEntry& e, const alpha** previous) {
  if (e.source_name != *previous)
    std::fprintf(r.cio, " %s %s\n", label("File").constData(), e.source_name->text);
  *previous = e.source_name;
  std::fprintf(r.cio, "    %s\n", e.part->name->text);
}

void nothing_hit(TioRun& r) {
  std::fprintf(r.cio, " %s\n", label("Coverage analysis : nothing was hit").constData());
}

void note(TioRun& r, const char* text) {
  std::fprintf(r.cio, " (%s)\n", label(text).constData());
}

// Counts the branches of a part newly hit within the service, clearing their new-hit marks.
cov_counters cio_service_news(cov_part& part) {
  cov_counters news{};
  cov_part_each_branch(part, [&](cov_branch& b, int index) {
    if (!(b.flags & NEW_HIT)) return;
    b.flags &= static_cast<uint8_t>(~NEW_HIT);
    if (b.flags & SERVICE_HIT) return;
    b.flags |= SERVICE_HIT;
    ++news[static_cast<std::size_t>(index)];
    if (index == CNT_PROC) ++news[CNT_PROC_EXITS];
  });
  return news;
}

}  // namespace

void cio_open(TioRun& r) {
  if (!g_cio.open(*r.options->cioFile))
    msg_fatal_error(cov_tr("Fatal Error", "Cannot create CIO file %1", "%1 is the name of the cio file",
                           qlocal(*r.options->cioFile)));
  r.cio = g_cio.stream();
  r.cio_first_test = r.cio_first_service = true;
  std::time_t now = std::time(nullptr);
  char date[64] = {};
  ctime_r(&now, date);
  std::fprintf(r.cio, "# CIO File from Halcyra(R) Kolvane Coverage\n");
  std::fprintf(r.cio, "# Tool version: %s\n", "7.0.0.1.031.001");
  std::fprintf(r.cio, "# Generation date: %s", date);
  g_entries.clear();
  for (const auto& unit : cov_files()) {
    if (unit->growable || !GetFileAuth(unit->source_name, *r.options)) continue;
    for (auto& part : unit->parts)
      if (GetServiceAuth(part.name, *r.options)) g_entries.push_back({unit->source_name, unit.get(), &part, {}});
  }
}

void cio_write_test(TioRun& r) {
  if (r.test_number == TIO_NONE)
    msg_fatal_error(cov_tr("Fatal Error", "No current test number in file %1", "%1 is the name of the file", r.qtrace));
  std::fprintf(r.cio, "T%lu\n", static_cast<unsigned long>(r.test_number));
  if ((r.effective & COV_CM) && !r.cio_first_test)
    note(r, r.cio_first_service ? "For modified conditions, previous tests are taken into account"
                                : "For modified conditions, previous tests and services are taken into account");
  r.cio_first_test = false;
  const alpha* previous = nullptr;
  bool written = false;
  for (CioEntry& e : g_entries) {
    if (!any_hit(e.part->test_hits)) continue;
    entry_heading(r, e, &previous);
    cov_counters news = cio_service_news(*e.part);
    for (int i = 0; i < CNT_COUNT; ++i) e.service[i] += news[i];
    cio_write_rates(r, *e.unit, e.part->totals, e.part->test_hits, &news);
    written = true;
  }
  if (!written) nothing_hit(r);
}

void cio_write_service(TioRun& r) {
  if (!r.service_current)
    msg_fatal_error(
        cov_tr("Fatal Error", "No current service number in file %1", "%1 is the name of the file", r.qtrace));
  std::fprintf(r.cio, "O%lu\n", static_cast<unsigned long>(r.service_number));
  if ((r.effective & COV_CM) && !r.cio_first_service)
    note(r, "For modified conditions, previous services are taken into account");
  r.cio_first_service = false;
  const alpha* previous = nullptr;
  bool written = false;
  for (CioEntry& e : g_entries) {
    if (!any_hit(e.service)) continue;
    entry_heading(r, e, &previous);
    cio_write_rates(r, *e.unit, e.part->totals, e.service, nullptr);
    cov_part_each_branch(*e.part, [](cov_branch& b, int) { b.flags &= static_cast<uint8_t>(~SERVICE_HIT); });
    e.service = {};
    written = true;
  }
  if (!written) nothing_hit(r);
}

void cio_write_global(TioRun& r) {
  std::fprintf(r.cio, "G\n");
  const alpha* previous = nullptr;
  for (CioEntry& e : g_entries) {
    entry_heading(r, e, &previous);
    if (r.effective & COV_PR)
      std::fprintf(r.cio, "       %s\t%s\n", label("Hit").constData(),
                   label(e.part->all_hits[CNT_PROC] ? "yes" : "no").constData());
    cio_write_rates(r, *e.unit, e.part->totals, e.part->all_hits, nullptr);
  }
}

void cio_close(TioRun& r) {
  r.cio = nullptr;
  g_entries.clear();
  if (!g_cio.commit())
    msg_fatal_error(cov_tr("Fatal Error", "Cannot create CIO file %1", "%1 is the name of the cio file",
                           qlocal(*r.options->cioFile)));
}
