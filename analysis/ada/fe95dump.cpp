// fe95dump [-l <link-file>]... [-body] [-q] [-syntax] [-ada83] [-file <source>] [<unit>]:
// loads a unit (or a source file) with the units it needs through the link
// files, prints the dump of its tree, then the list of loaded units. With
// -syntax the text is only parsed: with clauses load nothing and names are
// not resolved. With -tokens MODES (a word of v, b, s or "-": VAR, BRACKET
// and STUB modes) the file's tokens are listed instead.
// Ends with 0, or 5 when the front end reported errors.
#include "analysis/ada/fe.h"

#include <QCoreApplication>

#include <cstring>

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  bool body = false, quiet = false, ada83 = false;
  std::string unit, file, tokens;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "-l") && i + 1 < argc) link_file_add(argv[++i], 4);
    else if (!std::strcmp(argv[i], "-body")) body = true;
    else if (!std::strcmp(argv[i], "-q")) quiet = true;
    else if (!std::strcmp(argv[i], "-syntax")) fe_set_syntax_only(true);
    else if (!std::strcmp(argv[i], "-ada83")) ada83 = true;
    else if (!std::strcmp(argv[i], "-tokens") && i + 1 < argc) tokens = argv[++i];
    else if (!std::strcmp(argv[i], "-file") && i + 1 < argc) file = argv[++i];
    else unit = argv[i];
  }
  fe_init(2, 0);
  fe_node* tree = nullptr;
  if (!tokens.empty() && !file.empty()) {
    fe_list_tokens(file, tokens.find('v') != std::string::npos, tokens.find('b') != std::string::npos,
                   tokens.find('s') != std::string::npos, ada83, stdout);
    std::fflush(stdout);
    return fe_message_count(FE_Erreur) > 0 ? 5 : 0;
  }
  if (!file.empty()) tree = fe_parse_file(file, ada83);
  else if (!unit.empty()) tree = fe_parse_unit(unit, body);
  if (!quiet) {
    node_mark(tree, 2);
    fe_dump_list(tree);
    std::printf("-------------------------------------------\n");
    fe_dump_units(stdout);
  }
  std::fflush(stdout);
  return fe_message_count(FE_Erreur) > 0 ? 5 : 0;
}
