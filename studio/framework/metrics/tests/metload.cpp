// Loads metrics files into the metrics model the way the studio does and
// prints what it holds: files, elements, and the root's V(g) sum, mean,
// maximum and deviation. Directories stand for the *.met files below them.
// Usage: metload FILE.met|DIR...
#include "metrics/qmetreader.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QFileInfo>

#include <cstdio>

namespace {

int countElements(QMetElement* element) {
  int n = 1;
  for (QMetElement* child : element->childElements()) n += countElements(child);
  return n;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QStringList files;
  for (int i = 1; i < argc; ++i) {
    const QString arg = QString::fromLocal8Bit(argv[i]);
    if (!QFileInfo(arg).isDir()) {
      files << arg;
      continue;
    }
    QStringList found;
    for (QDirIterator it(arg, {QStringLiteral("*.met")}, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
      found << it.next();
    found.sort();
    files << found;
  }
  if (files.isEmpty()) {
    std::fprintf(stderr, "usage: metload FILE.met|DIR...\n");
    return 2;
  }
  QMetQuery query(files);
  QMetElement* root = query.tree()->root();
  auto value = [root](const char* key) {
    QMetMetric* m = root->metric(QLatin1String(key));
    return m ? double(m->value()) : 0.0;
  };
  std::printf("files %lld elements %d VG sum %g mean %g max %g std %g\n", static_cast<long long>(root->childElements().size()),
              countElements(root), value("VG_SUM"), value("VG_MEAN"), value("VG_MAX"), value("VG_STD"));
  return 0;
}
