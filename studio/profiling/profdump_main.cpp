// profdump: lists what the profiling readers make of memory-profiling
// (.tmf) and performance-profiling (.tzf) result files read with their
// static traces (.tsf). A development program of the profiling library.
//
//   profdump [-tcf FILE] [-page TEST:PAGE] FILE.tsf... FILE.tmf... FILE.tzf...
//
// -page reads page PAGE (from 0) of the TEST-th memory-profiling test (from
// 1, over all units) again before listing. The readers' messages follow the
// listing, one a line. Status: 0; 2 for a usage or file error; 3 when the
// result files reported errors.
#include "profdump.h"
#include "profload.h"
#include "tdf.h"
#include "tdfmessages.h"
#include "toolkit/qdinstall.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

namespace {

int usage() {
  std::fprintf(stderr, "usage: profdump [-tcf FILE] [-page TEST:PAGE] FILE.tsf... FILE.tmf... FILE.tzf...\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QString tcfFile;
  QStringList statics, results;
  int pageTest = 0, page = 0;
  const QStringList args = app.arguments().mid(1);
  for (int i = 0; i < args.size(); ++i) {
    const QString& a = args[i];
    if (a == QLatin1String("-tcf") && i + 1 < args.size()) {
      tcfFile = args[++i];
    } else if (a == QLatin1String("-page") && i + 1 < args.size()) {
      const QStringList parts = args[++i].split(QLatin1Char(':'));
      bool ok1 = false, ok2 = false;
      if (parts.size() == 2) {
        pageTest = parts[0].toInt(&ok1);
        page = parts[1].toInt(&ok2);
      }
      if (!ok1 || !ok2 || pageTest < 1 || page < 0) return usage();
    } else if (a.startsWith(QLatin1Char('-'))) {
      return usage();
    } else if (a.endsWith(QLatin1String(".tsf"), Qt::CaseInsensitive)) {
      statics << a;
    } else {
      results << a;
    }
  }
  if (results.isEmpty()) return usage();
  if (tcfFile.isEmpty()) tcfFile = QDInstall::libraryDir() + QStringLiteral("/tracer.tcf");
  std::unique_ptr<TCFList> configurations(loadTCFFile(tcfFile));
  if (!configurations) {
    std::fprintf(stderr, "profdump: cannot read the configuration file %s\n", qPrintable(tcfFile));
    return 2;
  }
  TDF database(configurations.get());
  if (!loadStaticTraces(database, statics)) return 2;

  QStringList messages;
  setTraceMessageHandler([&](int severity, const QString& text, const QString& source, int line, int) {
    messages << (severity ? QStringLiteral("error ") : QStringLiteral("warning ")) + source + QLatin1Char(':') +
                    QString::number(line) + QStringLiteral(": ") + text;
  });
  std::vector<std::unique_ptr<TMF>> units;
  std::vector<std::unique_ptr<TZF>> sets;
  TZF::resetShared();
  bool opened = true;
  for (const QString& f : results) {
    if (f.endsWith(QLatin1String(".tzf"), Qt::CaseInsensitive))
      opened = loadTZFFile(f, &database.definitionBlocks(), sets) && opened;
    else
      opened = loadTMFFile(f, &database.definitionBlocks(), units) && opened;
  }
  if (pageTest) {
    int index = 0;
    for (const auto& u : units)
      for (const auto& t : u->tests())
        if (++index == pageTest) reloadTMFPage(t.get(), static_cast<uint32_t>(page));
  }
  QTextStream out(stdout);
  for (const QString& line : ProfDump::tmfLines(units) + ProfDump::tzfLines(sets)) out << line << '\n';
  for (const QString& m : messages) out << m << '\n';
  out.flush();
  setTraceMessageHandler(nullptr);
  if (!opened) return 2;
  return messages.isEmpty() ? 0 : 3;
}
