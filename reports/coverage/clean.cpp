// The cleaned trace: the traces read, written back test by test (or as one
// merged test) without the parts whose description has changed since.
#include "reports/coverage/covmsg.h"
#include "reports/coverage/lines.h"
#include "reports/coverage/model.h"
#include "reports/coverage/options.h"
#include "reports/coverage/output.h"
#include "reports/coverage/run.h"

#include "instrument/c/alpha.h"

#include <ctime>

namespace {

[[maybe_unused]] const char ident[] = "@(#) Kolvane coverage cleaned trace 7.0.0.1";

OutputFile g_clean;

// A quoted text that the trace reader reads back as it was.
std::string quoted(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

void tio_write_store(FILE* out, const char* opcode, const std::map<uint32_t, uint32_t>& store, bool counted) {
  for (const auto& [id, value] : store) {
    if (value == 0) continue;
    std::fprintf(out, "%s %s", opcode, rhex_image(id).c_str());
    if (counted) std::fprintf(out, " %s\n", rhex_image(value).c_str());
    else std::fputc('\n', out);
  }
}

}  // namespace

void AddTioBranch(TioRun& r, int opcode, uint32_t id, uint32_t count) {
  if (opcode < OP_TP || opcode > OP_TE)
    msg_internal_error(tr_text("Internal Error", "Bad bigramme in AddTioBranch()"));
  cov_file* unit = r.current;
  const std::size_t k = static_cast<std::size_t>(opcode - OP_TP);
  if (unit->growable) {
    if (id >= unit->store_size[k]) {
      uint64_t size = (static_cast<uint64_t>(id) / 100) * 100 + 100;
      unit->store_size[k] = size > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<uint32_t>(size);
    }
  } else {
    const uint32_t sizes[] = {unit->n_tp, unit->n_ta, unit->n_tb, unit->n_te};
    unit->store_size[k] = sizes[k];
    // A hit of a test or part left out of the report is not looked up in the
    // model, so an ident the description lacks is found here.
    if (id >= sizes[k])
      msg_fatal_error(cov_tr("fdcL-Error", "Cannot find instrumentation ID for specified trace in FDC file %1",
                             "%1 is a file name", qlocal(unit->fdc_path)));
  }
  unit->store_made[k] = true;
  // The slots are kept sparse: only the idents hit take room, whatever their size.
  uint32_t& slot = unit->hit_stores[k][id];
  uint64_t sum = static_cast<uint64_t>(slot) + count;
  slot = sum > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<uint32_t>(sum);
}

void tio_write_clean(TioRun& r, bool merged) {
  // The file is opened once per run: one still open belongs to an earlier
  // run that a fatal error ended (in a caller that goes on), and goes.
  if (!r.clean) {
    g_clean.discard();
    if (!g_clean.open(*r.options->cleanFile))
      msg_fatal_error(cov_tr("Fatal Error", "Cannot write to file %1", "%1 is the name of the cleaned tio file",
                             qlocal(*r.options->cleanFile)));
    r.clean = g_clean.stream();
  }
  FILE* out = r.clean;
  bool counted = r.count_oriented;
  if (merged) {
    QByteArray name = tr_text("Merged test", "Merged test", "The test name to display for a set of merged tests")
                          .toLocal8Bit();
    std::fprintf(out, "NT %s\n", quoted(name.toStdString()).c_str());
    r.date = alpha_intern(tio_date_text(std::time(nullptr)));
    counted = r.counted_run;
  } else if (r.test_name) {
    std::fprintf(out, "NT %s\n", quoted(alpha_view(r.test_name)).c_str());
  } else {
    std::fprintf(out, "NT\n");
  }
  if (r.date) std::fprintf(out, "DT %s\n", quoted(alpha_view(r.date)).c_str());
  else std::fprintf(out, "DT\n");
  if (counted) std::fprintf(out, "CO\n");
  static const char* const opcodes[] = {"TP", "TA", "TB", "TE"};
  for (const auto& unit : cov_files()) {
    bool stored = unit->store_made[0] || unit->store_made[1] || unit->store_made[2] || unit->store_made[3];
    if (!unit->other_checksum && stored) {
      std::fprintf(out, "FT %s\n", rhex_image(unit->key).c_str());
      std::fprintf(out, "DC %s\n", rhex_image(unit->checksum).c_str());
      for (std::size_t k = 0; k < 4; ++k) tio_write_store(out, opcodes[k], unit->hit_stores[k], counted);
    }
    for (auto& store : unit->hit_stores) store.clear();
    unit->store_made = {};
  }
  r.clean_pending = false;
}

// Completes the cleaned trace (called once, at the end of the run).
void tio_close_clean(TioRun& r) {
  r.clean = nullptr;
  if (!g_clean.commit())
    msg_fatal_error(cov_tr("Fatal Error", "Cannot write to file %1", "%1 is the name of the cleaned tio file",
                           qlocal(*r.options->cleanFile)));
}
