// The run of dvsmerge: banner, verification and pairing of the inputs, the
// report generator on every pairing, and the end of the run.
#include "reports/sysmerge/merge.h"
#include "reports/sysmerge/rod.h"

#include "foundation/messages.h"
#include "scripts/system/messages.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <filesystem>

namespace dvsmerge {

namespace {

void report(unsigned kind, const char* code, const std::string& arg) {
  dvs_report(kind, code, MsgArg(QString::fromLocal8Bit(arg.c_str())), MsgArg(QString()));
}

// The tools' directory: DVS_DIR, else the one of this program's own file.
std::string tool_directory() {
  const char* set = std::getenv("DVS_DIR");
  if (set && *set) return set;
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec || !self.has_parent_path()) return {};
  const std::string dir = self.parent_path().string();
  setenv("DVS_DIR", dir.c_str(), 1);
  return dir;
}

// The run's start, as the result description's header shows it.
std::string start_date() {
  static const std::string date = [] {
    const std::time_t now = std::time(nullptr);
    char text[64] = "";
    std::strftime(text, sizeof text, "%a %b %e %H:%M:%S %Y", std::localtime(&now));
    return std::string(text);
  }();
  return date;
}

// Merges the report data of every tester and writes the result description,
// under a temporary name first so that a failed run leaves no half file.
void write_rdd(const std::vector<std::string>& rods, const MergeOptions& options) {
  RodTree merged;
  std::string header_field;
  int id = 0;
  for (const std::string& rod : rods) {
    if (rod.empty()) continue;
    RodRecord first;
    RodTree tree = rod_load_file(rod, ++id, options.time, first);
    if (id == 1) header_field = first.elems.size() >= 2 ? std::get<std::string>(first.elems[1]) : "\"\"";
    rod_synchronise(merged, tree, options.time);
    rod_add_file_info(tree, rod, id);
    rod_merge(merged, std::move(tree), options.time);
  }
  rod_number_duplicates(merged);
  const std::string temp = options.rdd + ".tmp";
  std::FILE* out = std::fopen(temp.c_str(), "w");
  if (!out) throw MergeStop{"FICNOTOPN", options.rdd};
  std::fprintf(out, "DRAVO Gravenel \"%s\" %s \"RDD file\" \"%s\" \n", "v2.6a", header_field.c_str(),
               start_date().c_str());
  rod_print_tree(out, merged);
  const bool written = std::fflush(out) == 0 && !std::ferror(out);
  if (std::fclose(out) != 0 || !written || std::rename(temp.c_str(), options.rdd.c_str()) != 0) {
    std::remove(temp.c_str());
    throw MergeStop{"FICNOTOPN", options.rdd};
  }
}

}  // namespace

int merge_main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  dvs_install_translators(app, {"dvs_", "kolvident_", "cab_"});
  dvs_register_catalogues();
  const std::string tool_dir = tool_directory();
  if (tool_dir.empty()) {
    std::fputs("DVS_DIR not set, stop execution.\n", stderr);
    return 1;
  }
  MergeOptions options;
  if (!cmdline_decode(argc, argv, options)) report(MSG_FATAL, "INITPBRLM", "");
  dvs_report(MSG_INFO, "STARTEXEC", i18n_translate("KolvIdent", "Ostrand(R) Halcyra(R) Kolvane"),
             QStringLiteral(" %1 %2").arg(i18n_translate("KolvIdent", "System Testing Report Generator"),
                                          i18n_translate("KolvIdent", "7.0.0.1.031.001")));
  dvs_report(MSG_INFO, "COPYRIGHT",
             i18n_translate("KolvIdent", "Copyright (C) Ostrand Software. All rights reserved."), "");
  int warning_runs = 0;
  try {
    const Pairing pairing = verif_files(options.files, report);
    const std::vector<std::string> rods = exec_postpro_all(pairing, options, tool_dir, report, warning_runs);
    write_rdd(rods, options);
    if (!exec_converter(options.rdd, tool_dir)) ++warning_runs;
  } catch (const MergeStop& stop) {
    report(MSG_FATAL, stop.code, stop.arg);
    return 7;
  } catch (const std::exception&) {
    // Report data of a shape no check above foresaw end the run like any malformed file.
    report(MSG_FATAL, "ERRINTERN", "");
    return 7;
  }
  return warning_runs > 0 ? 3 : 0;
}

}  // namespace dvsmerge
