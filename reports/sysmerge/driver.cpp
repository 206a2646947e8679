// The run of dvsmerge: banner, verification and pairing of the inputs, the
// report generator on every pairing, and the end of the run.
#include "reports/sysmerge/merge.h"

#include "foundation/messages.h"
#include "scripts/system/messages.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>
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
    exec_postpro_all(pairing, options, tool_dir, report, warning_runs);
  } catch (const MergeStop& stop) {
    report(MSG_FATAL, stop.code, stop.arg);
  }
  // The report data of every virtual tester is written; their merge is not part of this build.
  std::fprintf(stderr, "dvsmerge: merging the report data into %s is not available yet\n",
               options.rdd.c_str());
  return 7;
}

}  // namespace dvsmerge
