// The loading of dvsload's files and the program's run.
#include "reports/sysmerge/load.h"

#include "reports/sysmerge/loadstate.h"
#include "loadgram.hpp"

#include "foundation/messages.h"
#include "scripts/system/messages.h"

#include <QCoreApplication>

#include <cstring>

typedef void* yyscan_t;
int dvsloadyylex_init_extra(dvsload::ParseState* extra, yyscan_t* scanner);
void dvsloadyyset_in(FILE* in, yyscan_t scanner);
int dvsloadyylex_destroy(yyscan_t scanner);

namespace dvsload {

bool load_parse(FILE* in, int num_rod, ElementList& out) {
  ParseState state;
  state.num_rod = num_rod;
  yyscan_t scanner = nullptr;
  if (dvsloadyylex_init_extra(&state, &scanner) != 0) return false;
  dvsloadyyset_in(in, scanner);
  const int status = dvsloadyyparse(scanner, &state);
  dvsloadyylex_destroy(scanner);
  if (status != 0) return false;
  out = std::move(state.result);
  return true;
}

// Reads the first line whole; true when it names a system-test language.
static bool header_is_report_data(FILE* in) {
  std::string line;
  int c;
  while ((c = std::fgetc(in)) != EOF && c != '\n') line += static_cast<char>(c);
  return line.find("DVS_") != std::string::npos;
}

ElementList load_rod_files(const std::vector<std::string>& names, LoadProblems& problems) {
  ElementList merged;
  const int nb_rods = static_cast<int>(names.size());
  bool first = true;
  for (int numero = 0; numero < nb_rods; ++numero) {
    FILE* in = std::fopen(names[numero].c_str(), "r");
    if (!in) {
      problems.unopened.push_back(names[numero]);
      continue;
    }
    if (first) {
      first = false;
      if (!header_is_report_data(in)) {
        problems.not_report_data = names[numero];
        std::fclose(in);
        return {};
      }
    }
    ElementList file;
    if (load_parse(in, numero, file)) merge_element_list(merged, file, numero, nb_rods);
    else problems.rejected.push_back(names[numero]);
    std::fclose(in);
  }
  return merged;
}

int load_main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  dvs_install_translators(app, {"dvsload_", "dvsgen_", "kolvident_"});
  std::string separator = "\t";
  bool title = false;
  bool valid = argc >= 3;
  int i = 1;
  for (; valid && i < argc && argv[i][0] == '-'; ++i) {
    if (std::strncmp(argv[i], "-SEPARATOR=", 11) == 0) separator = argv[i] + 11;
    else if (std::strcmp(argv[i], "-TITLE") == 0) title = true;
    else valid = false;
  }
  if (!valid) {
    std::fprintf(stderr, "Kolvane-I-USAGE : dvsload %s\"letters\" [%s] rod_files\n", "-SEPARATOR=", "-TITLE");
    return 1;
  }
  const std::vector<std::string> names(argv + i, argv + argc);
  const QByteArray product = i18n_translate("KolvIdent", "Ostrand(R) Halcyra(R) Kolvane").toLocal8Bit();
  const QByteArray rest = QStringLiteral(" %1 %2")
                              .arg(i18n_translate("KolvIdent", "System Testing Load Report Generator"),
                                   i18n_translate("KolvIdent", "7.0.0.1.031.001"))
                              .toLocal8Bit();
  const QByteArray notice =
      i18n_translate("KolvIdent", "Copyright (C) Ostrand Software. All rights reserved.").toLocal8Bit();
  std::printf("Kolvane-I-STARTEXEC, %s%s\n", product.constData(), rest.constData());
  std::printf("Kolvane-I-COPYRIGHT, %s\n\n", notice.constData());
  std::fflush(stdout);

  LoadProblems problems;
  const ElementList merged = load_rod_files(names, problems);
  // A file left out is said, so that an empty column is never taken for a run without events.
  for (const std::string& name : problems.unopened)
    std::fprintf(stderr, "dvsload: cannot open %s\n", name.c_str());
  if (!problems.not_report_data.empty())
    std::fprintf(stderr, "dvsload: %s is not a report data file, nothing loaded\n",
                 problems.not_report_data.c_str());

  if (title) {
    std::printf("TYPE%sLABEL", separator.c_str());
    for (const std::string& name : names) std::printf("%s%s", separator.c_str(), name.c_str());
    std::printf("\n");
  }
  print_elements(merged, separator, static_cast<int>(names.size()), stdout);
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(stderr, "FATAL ERROR on printf (%s),\n Please contact your administrative.\n", "%s");
    return 7;
  }
  const bool whole = problems.unopened.empty() && problems.not_report_data.empty() && problems.rejected.empty();
  return whole ? 0 : 5;
}

}  // namespace dvsload
