// tdfdump: lists the objects of static and dynamic trace files, rewrites the
// dynamic part through the trace writer, and checks that the rewrite reads
// back as the same objects. A development program of the trace core.
//
//   tdfdump [-tcf FILE] [-quiet] [-stats] [-rewrite OUT] [-check] FILE.tsf... FILE.tdf...
//
// The .tsf files are read first, then the others in their order. -tcf names
// the trace-display configuration (default: tracer.tcf of the installation's
// lib directory). -rewrite writes the trace as the writer writes it, with
// times; -check rewrites it in memory, reads that back over the same static
// files and compares. -stats prints the counts, the time taken and the
// memory the objects hold. Status: 0; 1 when -check finds a difference;
// 2 for a usage or file error; 3 when the traces reported errors.
#include "tdf.h"
#include "tdfdump.h"
#include "tdfmessages.h"
#include "tdfwriter.h"
#include "toolkit/qdinstall.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSaveFile>
#include <QTextStream>

#include <cstdio>
#include <memory>

namespace {

// Resident memory of the process in bytes (0 when unknown).
long long residentBytes() {
  QFile status(QStringLiteral("/proc/self/statm"));
  if (!status.open(QIODevice::ReadOnly)) return 0;
  const QList<QByteArray> fields = status.readAll().split(' ');
  return fields.size() > 1 ? fields[1].toLongLong() * 4096 : 0;
}

bool loadAll(TDF& database, const QStringList& statics, const QStringList& dynamics) {
  for (const QString& f : statics + dynamics)
    if (!database.load(f)) return false;
  return true;
}

// The dynamic part of the database as the writer writes it.
QString rewrite(const TDF& database) {
  QString text;
  QTextStream out(&text);
  TDFWriter writer(out);
  writer.writeTimes = true;
  // The writer leaves the time unit to its owner.
  if (!database.timeUnit().isNull()) {
    out << "TU ";
    writer.writeQuoted(database.timeUnit());
    out << '\n';
  }
  writer.writeAll(database);
  out.flush();
  return text;
}

int usage() {
  std::fprintf(stderr, "usage: tdfdump [-tcf FILE] [-quiet] [-stats] [-rewrite OUT] [-check] FILE.tsf... FILE.tdf...\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QString tcfFile, rewriteFile;
  bool quiet = false, stats = false, check = false;
  QStringList statics, dynamics;
  const QStringList args = app.arguments().mid(1);
  for (int i = 0; i < args.size(); ++i) {
    const QString& a = args[i];
    if (a == QLatin1String("-tcf") && i + 1 < args.size())
      tcfFile = args[++i];
    else if (a == QLatin1String("-rewrite") && i + 1 < args.size())
      rewriteFile = args[++i];
    else if (a == QLatin1String("-quiet"))
      quiet = true;
    else if (a == QLatin1String("-stats"))
      stats = true;
    else if (a == QLatin1String("-check"))
      check = true;
    else if (a.startsWith(QLatin1Char('-')))
      return usage();
    else if (a.endsWith(QLatin1String(".tsf"), Qt::CaseInsensitive))
      statics << a;
    else
      dynamics << a;
  }
  if (statics.isEmpty() && dynamics.isEmpty()) return usage();
  if (tcfFile.isEmpty()) tcfFile = QDInstall::libraryDir() + QStringLiteral("/tracer.tcf");
  std::unique_ptr<TCFList> configurations(loadTCFFile(tcfFile));
  if (!configurations) {
    std::fprintf(stderr, "tdfdump: cannot read the configuration file %s\n", qPrintable(tcfFile));
    return 2;
  }

  const long long before = residentBytes();
  QElapsedTimer timer;
  timer.start();
  TDF database(configurations.get());
  if (!loadAll(database, statics, dynamics)) return 2;
  const qint64 elapsed = timer.elapsed();
  const long long after = residentBytes();
  const int errors = traceErrorCount();

  QTextStream out(stdout);
  if (!quiet)
    for (const QString& line : TDFDump::lines(database)) out << line << '\n';
  if (stats) {
    const int objects = database.objects().count();
    out << "lines " << database.lineCounter() << '\n'
        << "objects " << objects << '\n'
        << "load-ms " << elapsed << '\n'
        << "resident-bytes " << after << '\n'
        << "bytes-per-object " << (objects ? (after - before) / objects : 0) << '\n';
  }
  out.flush();

  int status = errors ? 3 : 0;
  if (!rewriteFile.isEmpty()) {
    QSaveFile file(rewriteFile);
    const QByteArray text = rewrite(database).toUtf8();
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit()) {
      std::fprintf(stderr, "tdfdump: cannot write %s\n", qPrintable(rewriteFile));
      return 2;
    }
  }
  if (check) {
    const QByteArray text = rewrite(database).toUtf8();
    TDF again(configurations.get());
    for (const QString& f : statics)
      if (!again.load(f)) return 2;
    again.setFileName(QStringLiteral("<rewrite>"));
    for (const QByteArray& line : text.split('\n'))
      if (!line.isEmpty()) again.parseLine(line + '\n');
    const QStringList a = TDFDump::carriedLines(database);
    const QStringList b = TDFDump::carriedLines(again);
    qsizetype differ = -1;
    for (qsizetype i = 0; i < std::max(a.size(), b.size()) && differ < 0; ++i)
      if (i >= a.size() || i >= b.size() || a[i] != b[i]) differ = i;
    if (differ >= 0) {
      out << "rewrite differs at object " << differ + 1 << ":\n  read:    "
          << (differ < a.size() ? a[differ] : QStringLiteral("(none)")) << "\n  re-read: "
          << (differ < b.size() ? b[differ] : QStringLiteral("(none)")) << '\n';
      status = 1;
    } else {
      out << "rewrite reads back the same " << a.size() << " objects\n";
    }
    if (traceErrorCount() != errors && status == 0) status = 3;
  }
  return status;
}
