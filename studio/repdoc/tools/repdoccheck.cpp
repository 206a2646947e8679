// The commands of repdoc-check: each reads a markup file and runs one part
// of the report library on it.
#include "repdoccheck.h"

#include "repdoc/dchartpainter.h"
#include "repdoc/dexporthtml.h"
#include "repdoc/diterator.h"
#include "repdoc/drepdocview.h"
#include "repdoc/dtextview.h"
#include "repdoc/drmlreader.h"
#include "repdoc/drmlwriter.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QTextStream>

#include <vector>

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

int html(const QStringList& args) {
  if (args.size() < 3) return usage();
  Loaded loaded;
  load(args.value(1), loaded);
  if (!loaded.ok) return 1;
  const QString dir = args.value(2);
  if (!QDir().mkpath(dir)) return 1;
  const QString mode = args.value(4, QStringLiteral("document"));
  DHTMLWriter writer(dir + QLatin1Char('/'),
                     mode == QLatin1String("section") ? DHTMLWriter::SECTION_FILES : DHTMLWriter::DOCUMENT_FILES);
  try {
    const QString config = args.value(3);
    if (!config.isEmpty() && !writer.setConfig(config)) {
      std::fprintf(stderr, "repdoc-check: cannot read %s\n", qPrintable(config));
      return 1;
    }
    writer.addPixmapPath(QFileInfo(args.value(1)).absolutePath());
    writer.doItemList(loaded.documents);
  } catch (const DHTMLWriter::Error& e) {
    std::fprintf(stderr, "repdoc-check: %s", qPrintable(e.message));
    return 1;
  } catch (const DHTMLRes::Error& e) {
    std::fprintf(stderr, "repdoc-check: %s\n", qPrintable(e.message));
    return 1;
  }
  return 0;
}

// The charts of the documents, in document order.
std::vector<DGraphic*> charts(DDocument* first) {
  std::vector<DGraphic*> found;
  std::vector<DItem*> stack;
  for (DItem* d = first; d; d = d->next()) stack.insert(stack.begin(), d);
  while (!stack.empty()) {
    DItem* item = stack.back();
    stack.pop_back();
    if (DGraphic* g = item->toGraphic()) found.push_back(g);
    if (DItemContainer* c = item->toItemContainer()) {
      std::vector<DItem*> children;
      for (DItem* child = c->child(); child; child = child->next()) children.push_back(child);
      stack.insert(stack.end(), children.rbegin(), children.rend());
    }
  }
  return found;
}

// The chart named by the arguments from `at` (width, height, number).
DGraphic* chartOf(const QStringList& args, int at, const Loaded& loaded, QRect& rect) {
  rect = QRect(0, 0, args.value(at, QStringLiteral("400")).toInt(), args.value(at + 1, QStringLiteral("300")).toInt());
  const std::vector<DGraphic*> all = charts(loaded.documents);
  const size_t n = size_t(args.value(at + 2, QStringLiteral("0")).toInt());
  if (n >= all.size() || rect.width() <= 0 || rect.height() <= 0 || rect.width() > 8192 || rect.height() > 8192) {
    std::fputs("repdoc-check: no such chart\n", stderr);
    return nullptr;
  }
  return all[n];
}

int chart(const QStringList& args) {
  if (args.size() < 3) return usage();
  Loaded loaded;
  load(args.value(1), loaded);
  if (!loaded.ok) return 1;
  QRect rect;
  DGraphic* graphic = chartOf(args, 3, loaded, rect);
  if (!graphic) return 1;
  QImage image(rect.size(), QImage::Format_RGB32);
  image.fill(Qt::white);
  DChartPainter painter;
  {
    QPainter p(&image);
    p.setBackground(Qt::white);
    painter.draw(&p, rect, graphic);
  }
  if (!painter.lastError().isEmpty()) std::printf("%s\n", qPrintable(painter.lastError().trimmed()));
  return image.save(args.value(2), "PNG") ? 0 : 1;
}

int locate(const QStringList& args) {
  if (args.size() < 4) return usage();
  Loaded loaded;
  load(args.value(1), loaded);
  if (!loaded.ok) return 1;
  QRect rect;
  DGraphic* graphic = chartOf(args, 4, loaded, rect);
  if (!graphic) return 1;
  DChartPainter painter;
  {
    // Hit tests measure with the fonts of the last drawing.
    QImage image(rect.size(), QImage::Format_RGB32);
    QPainter p(&image);
    painter.draw(&p, rect, graphic);
  }
  const DChartLocation l = painter.locate(args.value(2).toInt(), args.value(3).toInt(), rect, graphic);
  std::printf("location %d item %s text \"%s\" full \"%s\" rect %d,%d %dx%d angles %d %d\n", int(l.location()),
              l.item() ? qPrintable(strItemType(l.item()->type())) : "none", qPrintable(l.text()),
              qPrintable(l.fullText()), l.rect().x(), l.rect().y(), l.rect().width(), l.rect().height(),
              l.angleStart(), l.angleLength());
  return 0;
}

int layout(const QStringList& args) {
  Loaded loaded;
  load(args.value(1), loaded);
  if (!loaded.ok) return 1;
  if (!loaded.documents) return 0;
  QImage device(1, 1, QImage::Format_RGB32);
  DTextviewBuilder builder;
  builder.setSearchPaths({QFileInfo(args.value(1)).absolutePath()});
  builder.setMaxWidth(args.value(2, QStringLiteral("600")).toInt());
  builder.make(loaded.documents, &device);
  QByteArray text;
  {
    QTextStream stream(&text);
    builder.text()->dump(stream);
  }
  return writeText(QString(), text) ? 0 : 1;
}

int print(const QStringList& args) {
  if (args.size() < 3) return usage();
  Loaded loaded;
  load(args.value(1), loaded);
  if (!loaded.ok) return 1;
  DRepdocView::setInteractive(false);
  DRepdocView view;
  view.insertSearchPath(QFileInfo(args.value(1)).absolutePath());
  view.setDocument(loaded.documents);
  QPrinter printer(QPrinter::ScreenResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(args.value(2));
  const int pages = view.printTo(&printer, args.value(3, QStringLiteral("0")).toInt(), args.value(4, QStringLiteral("0")).toInt());
  std::printf("pages printed: %d\n", pages);
  return pages > 0 ? 0 : 1;
}

}  // namespace

int repdocCheck(const QStringList& args) {
  const QString command = args.value(0);
  if (args.size() < 2) return usage();
  if (command == QLatin1String("roundtrip")) return roundtrip(args);
  if (command == QLatin1String("check")) return check(args);
  if (command == QLatin1String("html")) return html(args);
  if (command == QLatin1String("layout")) return layout(args);
  if (command == QLatin1String("print")) return print(args);
  if (command == QLatin1String("chart")) return chart(args);
  if (command == QLatin1String("locate")) return locate(args);
  return usage();
}
