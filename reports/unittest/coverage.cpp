// The coverage section merged from a CIO coverage report (-CIO=), and the
// repetition factors that name the iterations of a repeated test.
#include "reports/unittest/run.h"

#include "foundation/files.h"
#include "foundation/pint.h"

#include <cstdio>

namespace postpro {
namespace {

int number_after_letter(std::string_view line) {
  std::size_t i = 1;
  bool negative = false;
  if (i < line.size() && line[i] == '-') {
    negative = true;
    ++i;
  }
  if (i >= line.size() || line[i] < '0' || line[i] > '9') return -1;
  long long v = 0;
  while (i < line.size() && line[i] >= '0' && line[i] <= '9' && v < 2147483647)
    v = v * 10 + (line[i++] - '0');
  return static_cast<int>(negative ? -v : v);
}

void cio_load(Run& run) {
  CoverageReport& cio = run.cio;
  if (cio.loaded) return;
  cio.loaded = true;
  if (run.settings.cio_file.empty()) return;
  std::FILE* f = std::fopen(run.settings.cio_file.c_str(), "r");
  if (!f) rep_fatal(run, "IMPOUVFIC", "CIO");
  std::string line;
  while (gio_read_line(f, line)) {
    if (line.empty()) continue;
    char c = line[0];
    if (c == 'G' || c == 'g') {
      cio.entries.push_back({'G', 0, {}, false, false});
    } else if (c == 'O' || c == 'o' || c == 'T' || c == 't') {
      char kind = (c == 'O' || c == 'o') ? 'O' : 'T';
      cio.entries.push_back({kind, number_after_letter(line), {}, false, false});
    } else if (c == ' ' || c == '\t') {
      if (!cio.entries.empty()) cio.entries.back().lines.push_back(line.substr(1));
    }
  }
  std::fclose(f);
}

CioEntry* find_entry(Run& run, char kind, int number, bool CioEntry::*done) {
  for (CioEntry& e : run.cio.entries)
    if (e.kind == kind && e.number == number && !(e.*done)) return &e;
  return nullptr;
}

}  // namespace

void cio_print(Run& run, char kind, int number) {
  cio_load(run);
  if (kind == 'T') {
    if (number == 0) number = run.cio.last_test;
    else run.cio.last_test = number;
  }
  if (run.cio.entries.empty()) return;
  fic_write_line(run, CH_RO, " ");
  if (CioEntry* e = find_entry(run, kind, number, &CioEntry::printed)) {
    for (const std::string& text : e->lines) fic_write_line(run, CH_RO, "    " + text);
    e->printed = true;
  }
}

void img_emit_kl_lines(Run& run, char kind, int number) {
  cio_load(run);
  if (CioEntry* e = find_entry(run, kind, number, &CioEntry::copied)) {
    for (const std::string& text : e->lines) rod_record(run, "KL", text);
    e->copied = true;
  }
}

bool cio_has_line(Run& run, char kind, int number, std::string_view text) {
  cio_load(run);
  CioEntry* e = find_entry(run, kind, number, &CioEntry::printed);
  if (!e) return false;
  for (const std::string& line : e->lines) {
    std::size_t i = line.find_first_not_of(' ');
    std::string_view rest = i == std::string::npos ? std::string_view() : std::string_view(line).substr(i);
    if (rest == text) return true;
  }
  return false;
}

void rep_set_factors(Run& run, std::string_view text) {
  Factors& f = run.factors;
  if (text.empty()) rep_internal_qs(run, "ERRINTERN", QStringLiteral("appel a init_rep"));
  f = Factors();
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t comma = text.find(',', start);
    std::string_view item = text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
    if (trimmed(item).empty()) break;
    ++f.given;
    int value = str_parse_int(run, item);
    if (f.value.size() < 16) f.value.push_back(value);
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  if (f.given <= 16) {
    Pint product, factor, limit;
    pint_from_int(product, 1);
    for (long long v : f.value) {
      // Past 136 bits the product is far beyond the limit; stop before it overflows.
      if (!pint_fits_signed(product, 136)) break;
      pint_from_int(factor, static_cast<int>(v));
      pint_mul(product, product, factor);
    }
    pint_image(product, 1, 0, f.total);
    pint_from_int(limit, 65535);
    pint_mul_int(limit, limit, 65537);  // 4294967295
    if (pint_compare(product, limit) > 0) {
      QString text = rep_tr("%1 max allowed : %2");
      rep_fatal_qs(run, "OVER_PROD",
                   text.arg(QString::fromStdString(f.total), QStringLiteral("4294967295")));
    }
  }
  f.stride.assign(f.value.size(), 1);
  if (f.given <= 16)
    for (std::size_t k = f.value.size(); k-- > 0;)
      f.stride[k] = rep_saturated_product(f.value[k], k + 1 < f.value.size() ? f.stride[k + 1] : 1);
  f.counter = 0;
}

std::string rep_iteration_name(Run& run, std::string_view test_name, long long iteration,
                               std::vector<long long>* indexes) {
  Factors& f = run.factors;
  ++f.counter;
  if (f.given == 0) rep_internal_qs(run, "ERRINTERN", QStringLiteral("nbr_var_rep=0, in nom_tst"));
  std::string out(test_name);
  if (f.given > 16) {
    return out + " NON CALCULE - NB FACT REP = " + std::to_string(f.given) + " > 16 !";
  }
  if (indexes) indexes->clear();
  for (std::size_t k = 0; k < f.value.size(); ++k) {
    long long next = k + 1 < f.value.size() ? f.stride[k + 1] : 1;
    // A factor of 0 makes every stride before it 0: such indexes stay 1.
    long long index = f.value[k] > 0 && next > 0 ? ((iteration - 1) / next) % f.value[k] + 1 : 1;
    if (indexes) indexes->push_back(index);
    out += '_';
    out += std::to_string(index);
  }
  out += "  (";
  out += std::to_string(f.counter);
  out += '/';
  out += f.total;
  out += ')';
  return out;
}

}  // namespace postpro
