// The element tree of dvsload: construction, merge of one file's list into
// the merged list, and the table printer.
#include "reports/sysmerge/arblod.h"

#include <cassert>
#include <cinttypes>
#include <cstdlib>

namespace dvsload {

std::unique_ptr<LoadElement> make_element(int type, std::string label, std::string value, int num_rod,
                                          int nb_rods) {
  assert(num_rod < nb_rods);
  auto e = std::make_unique<LoadElement>();
  e->type = type;
  e->label = std::move(label);
  e->values.resize(nb_rods);
  e->values[num_rod] = std::move(value);
  return e;
}

std::unique_ptr<LoadElement> make_scenario(std::string label, std::string value, ElementList init,
                                           ElementList body, ElementList end, int num_rod, int nb_rods) {
  auto e = make_element(kScenario, std::move(label), std::move(value), num_rod, nb_rods);
  e->init = std::move(init);
  e->body = std::move(body);
  e->end = std::move(end);
  return e;
}

static std::unique_ptr<LoadElement> make_parent(int type, std::string label, ElementList children) {
  auto e = std::make_unique<LoadElement>();
  e->type = type;
  e->label = std::move(label);
  e->body = std::move(children);
  return e;
}

std::unique_ptr<LoadElement> make_procedure(std::string label, ElementList children) {
  return make_parent(kProcedure, std::move(label), std::move(children));
}

std::unique_ptr<LoadElement> make_waittil(std::string label, ElementList children) {
  return make_parent(kWaittil, std::move(label), std::move(children));
}

// A merged copy of a file's element, its value moved to column `numero`.
static std::unique_ptr<LoadElement> copy_as_merged(const LoadElement& from, int numero, int nb_rods) {
  auto e = std::make_unique<LoadElement>();
  e->type = from.type;
  e->label = from.label;
  if (!from.values.empty()) {
    e->values.resize(nb_rods);
    e->values[numero] = from.values[0];
  }
  return e;
}

static void merge_element(LoadElement& merged, const LoadElement& file, int numero, int nb_rods) {
  assert(merged.type == file.type && merged.label == file.label);
  assert(numero < nb_rods);
  if (!merged.values.empty() && !file.values.empty()) merged.values[numero] = file.values[0];
  merge_element_list(merged.init, file.init, numero, nb_rods);
  merge_element_list(merged.body, file.body, numero, nb_rods);
  merge_element_list(merged.end, file.end, numero, nb_rods);
}

void merge_element_list(ElementList& merged, const ElementList& file, int numero, int nb_rods) {
  std::size_t cursor = 0;
  for (const auto& elt : file) {
    std::size_t at = cursor;
    while (at < merged.size() && !(merged[at]->type == elt->type && merged[at]->label == elt->label)) ++at;
    if (at == merged.size()) merged.push_back(copy_as_merged(*elt, numero, nb_rods));
    merge_element(*merged[at], *elt, numero, nb_rods);
    cursor = at + 1;
  }
}

std::string nth_field(int n, const std::string& line) {
  std::size_t i = 0;
  // Skip the n - 1 quoted texts before the wanted one.
  for (int k = 1;; ++k) {
    i = line.find('"', i);
    if (i == std::string::npos) return {};
    ++i;
    std::string field;
    while (i < line.size()) {
      if (line[i] == '"') {
        if (i + 1 < line.size() && line[i + 1] == '"') {
          field += '"';
          i += 2;
          continue;
        }
        break;
      }
      field += line[i++];
    }
    if (k == n) return field;
    if (i >= line.size()) return {};
    ++i;
  }
}

std::int64_t leading_number(const std::string& text) {
  return std::strtoll(text.c_str(), nullptr, 10);
}

static const char* verb(int type) {
  switch (type) {
    case kMessage: return "MESSAGE";
    case kSend: return "SEND";
    case kPrint: return "PRINT";
    case kScenario: return "SCENARIO";
    default: return nullptr;
  }
}

void print_elements(const ElementList& list, const std::string& separator, int count, FILE* out) {
  for (const auto& e : list) {
    if (e->type == kProcedure || e->type == kWaittil) {
      print_elements(e->body, separator, count, out);
      continue;
    }
    const char* v = verb(e->type);
    if (!v) {
      std::fputs("Erreur...\n", out);
      continue;
    }
    std::fprintf(out, "%s%s%s", v, separator.c_str(), e->label.c_str());
    for (int i = 0; i < count; ++i) {
      std::fputs(separator.c_str(), out);
      if (i < static_cast<int>(e->values.size()) && e->values[i])
        std::fprintf(out, "%" PRId64, leading_number(*e->values[i]));
    }
    std::fputc('\n', out);
    if (e->type == kScenario) {
      print_elements(e->init, separator, count, out);
      print_elements(e->body, separator, count, out);
      print_elements(e->end, separator, count, out);
    }
  }
}

}  // namespace dvsload
