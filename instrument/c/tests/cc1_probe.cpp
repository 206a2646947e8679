// Development probe of the C instrumentor's parser: dumps the tree of a
// preprocessed file, or checks that every leaf stands where its text is,
// and shows what the pragmas left behind.
//   cc1-probe [-d DEFFILE] [-check] [-quiet] [-points] [-prefixes]
//             [-marks a,b] [-returns a,b] [-globals] FILE.i
#include "instrument/c/tests/tree_probe.h"

#include "instrument/c/alpha.h"
#include "instrument/c/pragmas.h"
#include "instrument/c/scopes.h"
#include "instrument/c/tree.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::vector<std::string> split(const char* list) {
  std::vector<std::string> out;
  std::string all(list);
  for (std::size_t start = 0;;) {
    std::size_t comma = all.find(',', start);
    out.push_back(all.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) return out;
    start = comma + 1;
  }
}

void print_point(const InsertionPoint& p) {
  std::printf("insertion point: line %u end column %u kind %u relfline %u-%u at %s%s,%u\n", p.phys_line,
              p.end_column, p.kind, p.rel_column, p.rel_end_column, std::string(alpha_view(p.dir)).c_str(),
              std::string(alpha_view(p.file)).c_str(), p.line);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const char* def = nullptr;
  const char* source = nullptr;
  const char* marks = nullptr;
  const char* returns = nullptr;
  bool check = false, quiet = false, prefixes = false, globals = false;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "-d") && i + 1 < argc) def = argv[++i];
    else if (!std::strcmp(argv[i], "-marks") && i + 1 < argc) marks = argv[++i];
    else if (!std::strcmp(argv[i], "-returns") && i + 1 < argc) returns = argv[++i];
    else if (!std::strcmp(argv[i], "-check")) check = true;
    else if (!std::strcmp(argv[i], "-quiet")) quiet = true;
    else if (!std::strcmp(argv[i], "-points")) pragma_set_insertion_sink(print_point);
    else if (!std::strcmp(argv[i], "-prefixes")) prefixes = true;
    else if (!std::strcmp(argv[i], "-globals")) globals = true;
    else source = argv[i];
  }
  if (!source) {
    std::fprintf(stderr, "usage: cc1-probe [-d DEFFILE] [-check] [-quiet] [-points] [-prefixes] "
                         "[-marks a,b] [-returns a,b] [-globals] FILE.i\n");
    return 2;
  }
  probe_init();
  CNode* tree = nullptr;
  int result = probe_parse(def, source, &tree);
  std::fflush(stdout);
  if (marks)
    for (const std::string& name : split(marks)) {
      alpha* a = alpha_intern(std::string_view(name));
      std::printf("marks %s=0x%X\n", name.c_str(), a ? a->marks : 0u);
    }
  if (returns)
    for (const std::string& name : split(returns)) {
      const char* type = return_type_find(name);
      std::printf("return type %s=%s\n", name.c_str(), type ? type : "(none)");
    }
  if (prefixes)
    for (const auto& [call, prefix] : prefix_call_map())
      std::printf("prefix %s=%s\n", std::string(alpha_view(call)).c_str(), std::string(alpha_view(prefix)).c_str());
  if (globals) {
    std::printf("inspected globals:");
    for (counted_list* c = inspected_globals_take(); c; c = c->next)
      std::printf(" %s", std::string(alpha_view(static_cast<alpha*>(c->key))).c_str());
    std::printf("\n");
  }
  if (result) {
    std::printf("parse result %d\n", result);
    return 1;
  }
  if (check) {
    auto bad = probe_misplaced_leaves(tree, source);
    for (const auto& b : bad) std::printf("%s\n", b.c_str());
    return bad.empty() ? 0 : 1;
  }
  if (!quiet && !marks && !returns && !prefixes && !globals) std::fputs(probe_dump(tree).c_str(), stdout);
  tree_free(tree);
  return 0;
}
