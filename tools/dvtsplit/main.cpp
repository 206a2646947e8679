// dvtsplit: the trace splitter program.
#include "splitter.h"
#include "ttload.h"
#include "ttoptions.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>

namespace {

void printUsage() {
  static const char* const lines[] = {
      "Usage: dvtsplit [<file>] [-h] [-v] [-nt] [-s #] [-p <prefix>] [-fopt <file>]\n", "\n",
      " <file>: tcf, tsf and tdf files.\n",
      " -p <prefix>: set the prefix name for the tdf part files (default:dvt).\n",
      " -s #:set size limit of generated tdf part in Kbytes (default:1000)\n", " -v: verbose mode.\n",
      " -vw: verbose mode (written files only).\n",
      " -nt: no time, do not write time informations (default:write time).\n",
      " -fopt <file>: get options from given text file.\n", " -h: print help usage.\n",
      " -version: show binary version number.\n", "\n", "Caution: traces containing loops cannot be splitted.\n", "\n",
      " -remove_last: do not keep last .tdf splitted files (debug only).\n", "\n"};
  for (const char* line : lines) tt_print_error(tt_tr("Usage", line));
  tt_print_version("dvtsplit");
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList words = app.arguments().mid(1);
  if (int status = tt_start(app, "dvtsplit", words, printUsage)) return status;
  SplitSettings settings;
  bool verbose = false;
  int limitKb = 1000;
  TTOptions options;
  options.tool = "dvtsplit";
  options.option = [&](const QString& w, std::function<void(const QString&)>& value) {
    if (w == "-h") return printUsage(), TT_STOP;
    if (w == "-version") return tt_print_version("dvtsplit"), TT_STOP;
    if (w == "-v") return verbose = settings.verbose = true, TT_FLAG;
    if (w == "-vw") return settings.verbose = true, TT_FLAG;
    if (w == "-nt") return settings.writeTime = false, TT_FLAG;
    if (w == "-remove_last") return settings.removeLast = true, TT_FLAG;
    if (w == "-s") return value = [&](const QString& v) { limitKb = tt_leading_number(v); }, TT_VALUE;
    if (w == "-p") return value = [&](const QString& v) { settings.prefix = v; }, TT_VALUE;
    if (w == "-studio_log") return value = [&](const QString& v) { settings.studioLog = v; }, TT_VALUE;
    return TT_NOT_OPTION;
  };
  if (int status = tt_decode(options, words)) return status;
  settings.limitBytes = qint64(limitKb) * 1024;

  const auto err = [](const QString& t) { tt_print_error(t); };
  const QFileInfo info(options.tdf);
  QFile probe(options.tdf);
  if (!probe.open(QIODevice::ReadOnly)) {
    err(tt_tr("Error", "Error: can't open file \"%1\"\n").arg(options.tdf));
    return 1;
  }
  const qint64 size = probe.size();
  probe.close();
  if (size / 1024 < limitKb) {
    if (settings.verbose)
      tt_print_out(tt_tr("Verbose Mode", "%1:split not done since file is not enough large.\n").arg(options.tdf));
    TDF none(nullptr);
    TraceSplitter log(none, settings, tt_print_out, err);
    return log.announce(options.tdf) ? 0 : 1;
  }
  std::unique_ptr<TCFList> configurations =
      tt_load_configuration("dvtsplit", options.tcf, verbose, tt_print_out, err);
  if (!configurations) return 1;
  TDF db(configurations.get());
  if (int status = tt_load_static(db, "dvtsplit", options.tsf, verbose, tt_print_out, err)) return status;
  TraceSplitter splitter(db, settings, tt_print_out, err);
  return splitter.split(options.tdf);
}
