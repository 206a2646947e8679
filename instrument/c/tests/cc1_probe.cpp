// Development probe of the C instrumentor's parser: dumps the tree of a
// preprocessed file, or checks that every leaf stands where its text is.
//   cc1-probe [-d DEFFILE] [-check] [-quiet] FILE.i
#include "instrument/c/tests/tree_probe.h"

#include "instrument/c/tree.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const char* def = nullptr;
  const char* source = nullptr;
  bool check = false, quiet = false;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "-d") && i + 1 < argc) def = argv[++i];
    else if (!std::strcmp(argv[i], "-check")) check = true;
    else if (!std::strcmp(argv[i], "-quiet")) quiet = true;
    else source = argv[i];
  }
  if (!source) {
    std::fprintf(stderr, "usage: cc1-probe [-d DEFFILE] [-check] [-quiet] FILE.i\n");
    return 2;
  }
  probe_init();
  CNode* tree = nullptr;
  int result = probe_parse(def, source, &tree);
  if (result) {
    std::printf("parse result %d\n", result);
    return 1;
  }
  if (check) {
    auto bad = probe_misplaced_leaves(tree, source);
    for (const auto& b : bad) std::printf("%s\n", b.c_str());
    return bad.empty() ? 0 : 1;
  }
  if (!quiet) std::fputs(probe_dump(tree).c_str(), stdout);
  tree_free(tree);
  return 0;
}
