// The commands of repdoc-check: each reads a markup file and runs one part
// of the report library on it.
#include "repdoccheck.h"

#include "repdoc/diterator.h"
#include "repdoc/drmlreader.h"
#include "repdoc/drmlwriter.h"

#include <QFile>
#include <QTextStream>

#include <cstdio>
#include <memory>

namespace {

int usage() {
  std::fputs("usage: repdoc-check roundtrip|check|layout|html|chart|locate|print IN ...\n", stderr);
  return 2;
}

// The documents of a markup file; null after a refusal (reported on stderr).
struct Loaded {
  DDocument* documents = nullptr;
  bool ok = false;
  ~Loaded() { DDocument::deleteDocuments(documents); }
};

void load(const QString& file, Loaded& loaded) {
  DRmlReader reader;
  loaded.ok = reader.parseFile(file);
  loaded.documents = reader.documents();
  if (!loaded.ok && reader.handler()->lastReport().isEmpty())
    std::fprintf(stderr, "repdoc-check: cannot read %s\n", qPrintable(file));
}

bool writeText(const QString& file, const QByteArray& text) {
  if (file.isEmpty() || file == QLatin1String("-")) {
    std::fwrite(text.constData(), 1, size_t(text.size()), stdout);
    return true;
  }
  QFile out(file);
  if (!out.open(QIODevice::WriteOnly) || out.write(text) != text.size()) {
    std::fprintf(stderr, "repdoc-check: cannot write %s\n", qPrintable(file));
    return false;
  }
  return true;
}

int roundtrip(const QStringList& args) {
  Loaded loaded;
  load(args.value(1), loaded);
  if (!loaded.ok) return 1;
  QByteArray text;
  {
    QTextStream stream(&text);
    DRmlWriter writer(stream);
    writer.doAll(loaded.documents);
  }
  return writeText(args.value(2), text) ? 0 : 1;
}

int check(const QStringList& args) {
  Loaded loaded;
  load(args.value(1), loaded);
  if (!loaded.ok) return 1;
  DChecker checker;
  checker.doAll(loaded.documents);
  std::printf("misplaced items: %d\n", checker.errors());
  return 0;
}

}  // namespace

int repdocCheck(const QStringList& args) {
  const QString command = args.value(0);
  if (args.size() < 2) return usage();
  if (command == QLatin1String("roundtrip")) return roundtrip(args);
  if (command == QLatin1String("check")) return check(args);
  return usage();
}
