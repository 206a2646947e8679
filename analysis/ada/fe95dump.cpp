// fe95dump [-l <link-file>]... [-body] [-file <source>] [<unit>]: loads a
// unit (or a source file) with the units it needs through the link files,
// prints the dump of its tree, then the list of loaded units. Ends with 0,
// or 5 when the front end reported errors.
#include "analysis/ada/fe.h"

#include <QCoreApplication>

#include <cstring>

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  bool body = false, quiet = false;
  std::string unit, file;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "-l") && i + 1 < argc) link_file_add(argv[++i], 4);
    else if (!std::strcmp(argv[i], "-body")) body = true;
    else if (!std::strcmp(argv[i], "-q")) quiet = true;
    else if (!std::strcmp(argv[i], "-file") && i + 1 < argc) file = argv[++i];
    else unit = argv[i];
  }
  fe_init(2, 0);
  fe_node* tree = nullptr;
  if (!file.empty()) {
    tree = fe_parse_file(file, false);
  } else if (!unit.empty()) {
    std::string upper = unit;
    for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
    fe_parse(nullptr, "fe95dump", 1, SEL_COMPILATION);
    FeUnit* u = unit_find(upper);
    fe_name* source = u ? (body ? u->body_file : u->spec_file) : nullptr;
    if (!source) fe_report_at(FE_Fatale, 12, nullptr, 0, 0, {upper});
    (body ? u->body_loading : u->spec_loading) = true;
    if (fe_push_file(source, body ? u->body_link : u->spec_link, nullptr, body ? 0 : 1, u->flags & (body ? 2 : 1))) {
      extern int fe_yyparse();
      fe_set_pending_token(SEL_COMPILATION);
      fe_parse_result = nullptr;
      fe_yyparse();
      tree = fe_parse_result;
    }
  }
  if (!quiet) {
    node_mark(tree, 2);
    fe_dump_list(tree);
    std::printf("-------------------------------------------\n");
    fe_dump_units(stdout);
  }
  std::fflush(stdout);
  return fe_message_count(FE_Erreur) > 0 ? 5 : 0;
}
