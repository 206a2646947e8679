// dvtloop: the loop detector program.
#include "loopdetect.h"
#include "tdflinereader.h"
#include "tdfmessages.h"
#include "ttload.h"
#include "ttoptions.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

namespace {

void printUsage() {
  static const char* const lines[] = {
      "Usage: dvtloop [<file>] [-o file.tdf] [-h] [-C] [-l #] [-v] [-fopt <file>]\n", "\n",
      " <file>: tcf, tsf or tdf file depending on file extension.\n",
      " -o file.tdf: set the generated file name (default:no output)\n",
      " -l #:set maximum loop pattern length (default:100 objects)\n", " -C: compact tdf only (no loop detection).\n",
      " -v: verbose mode.\n",
      " -vb: verbose including progress bar printing (useful for big file,\n      but might be ugly in case of read errors).\n",
      " -fopt <file>: get options from given text file.\n", " -h: print help usage.\n",
      " -version: print version number.\n", "\n", "Caution: loop detection loose tdf time information.\n", "\n"};
  for (const char* line : lines) tt_print_error(tt_tr("Usage", line));
  tt_print_version("dvtloop");
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList words = app.arguments().mid(1);
  if (int status = tt_start(app, "dvtloop", words, printUsage)) return status;
  QString output;
  bool verbose = false, bars = false, compactOnly = false;
  int maxPattern = 100;
  TTOptions options;
  options.tool = "dvtloop";
  options.tcf_twice = "Error: TCF file name already defined\n";
  options.tdf_twice = "Error: TDF file name already defined\n";
  options.tsf_missing = "Error: TSF file(s) must be defined.\n";
  options.option = [&](const QString& w, std::function<void(const QString&)>& value) {
    if (w == "-h") return printUsage(), TT_STOP;
    if (w == "-version") return tt_print_version("dvtloop"), TT_STOP;
    if (w == "-v") return verbose = true, TT_FLAG;
    if (w == "-vb") return verbose = bars = true, TT_FLAG;
    if (w == "-C") return compactOnly = true, TT_FLAG;
    if (w == "-o") return value = [&](const QString& v) { output = v; }, TT_VALUE;
    if (w == "-l") return value = [&](const QString& v) { maxPattern = tt_leading_number(v); }, TT_VALUE;
    return TT_NOT_OPTION;
  };
  if (int status = tt_decode(options, words)) return status;

  const auto err = [](const QString& t) { tt_print_error(t); };
  std::unique_ptr<TCFList> configurations = tt_load_configuration("dvtloop", options.tcf, verbose, tt_print_out, err);
  if (!configurations) return 1;
  TDF db(configurations.get());
  if (int status = tt_load_static(db, "dvtloop", options.tsf, verbose, tt_print_out, err)) return status;

  if (verbose) tt_print_out(tt_tr("Verbose Mode", "reading \"%1\" ...\n").arg(options.tdf));
  TDFLineReader reader;
  if (!reader.open(options.tdf)) {
    err(tt_tr("Error", "dvtloop:Error:can't open file \"%1\"\n").arg(options.tdf));
    return 1;
  }
  db.setFileName(options.tdf);
  const int errors = traceErrorCount();
  {
    std::unique_ptr<LoopProgressBar> bar;
    if (bars) bar = std::make_unique<LoopProgressBar>(reader.size(), tt_print_out);
    QByteArray line;
    while (reader.readLine(line)) {
      db.parseLine(line);
      if (bar) bar->update(reader.position());
    }
    if (bar) tt_print_out("\n");
  }
  if (traceErrorCount() != errors) {
    err(tt_tr("Error", "dvtloop:Error(s) detected, aborting.\n"));
    return 1;
  }

  std::deque<LoopItem> pool;
  LoopSequence sequence(maxPattern, pool);
  if (!compactOnly) {
    if (verbose) tt_print_out(tt_tr("Verbose Mode", "searching for loops ...\n"));
    std::unique_ptr<LoopProgressBar> bar;
    if (bars) bar = std::make_unique<LoopProgressBar>(db.objects().count(), tt_print_out);
    long long n = 0;
    for (TDFObject* o : db.objects()) {
      sequence.feed(o);
      if (bar) bar->update(++n);
    }
    sequence.finish();
    if (bar) tt_print_out("\n");
    const LoopStats stats = sequence.stats();
    if (verbose) {
      tt_print_out(tt_tr("Verbose Mode", "found %1 loop(s)\n").arg(stats.loops));
      if (stats.loops > 0)
        tt_print_out(tt_tr("Verbose Mode", "max. iterations : %1 times\nmin. iterations : %2 times\n"
                                      "max. loop length: %3 objects\nmin. loop length: %4 objects\n")
                     .arg(stats.maxIterations)
                     .arg(stats.minIterations)
                     .arg(stats.maxLength)
                     .arg(stats.minLength));
    }
  }
  if (output.isEmpty()) return 0;
  if (verbose) tt_print_out(tt_tr("Verbose Mode", "writing \"%1\" ...\n").arg(output));
  QFile file(output);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    err(tt_tr("Error", "dvtloop:Error: can't open file \"%1\" for writing.\n").arg(output));
    return 1;
  }
  QTextStream stream(&file);
  TDFWriter writer(stream);
  writer.setDefaultBlock(db.definitionBlocks().first());
  std::unique_ptr<LoopProgressBar> bar;
  if (compactOnly) {
    if (bars) bar = std::make_unique<LoopProgressBar>(db.objects().count(), tt_print_out);
    long long n = 0;
    for (TDFObject* o : db.objects()) {
      o->write(writer);
      if (bar) bar->update(++n);
    }
  } else {
    if (bars) bar = std::make_unique<LoopProgressBar>(sequence.count(), tt_print_out);
    loop_write(writer, sequence, [&](int n) {
      if (bar) bar->update(n);
    });
  }
  if (bar) tt_print_out("\n");
  stream.flush();
  if (file.error() != QFile::NoError) {
    err(tt_tr("Error", "dvtloop:Error: can't open file \"%1\" for writing.\n").arg(output));
    return 1;
  }
  return 0;
}
