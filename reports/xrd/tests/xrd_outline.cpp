// xrd-outline: reads a report document with the report library and prints
// its outline for the cases: one line per XROD:NODE (indented by its depth:
// "node TYPE|NAME|STATE|SUM|ICON"), per TITLE ("title LEVEL STYLE: TEXT"),
// per table row ("row STYLE: CELL|CELL", a linked cell as TEXT->TARGET),
// then "documents N, misplaced items M". Status 0 when the library read the
// file, 1 when it refused it, 2 on a bad command line.
#include <QCoreApplication>
#include <QXmlAttributes>

#include <cstdio>

#include "repdoc/ditem.h"
#include "repdoc/diterator.h"
#include "repdoc/drmlreader.h"

namespace {

// Takes the wrapper elements of the report document and passes the rest on.
class OutlineHandler : public DRmlHandler {
 public:
  bool startElement(const QString& ns, const QString& local, const QString& name,
                    const QXmlAttributes& attributes) override {
    if (name == QLatin1String("XROD")) return true;
    if (name == QLatin1String("XROD:NODE")) {
      line(QStringLiteral("node %1|%2|%3|%4|%5")
               .arg(attributes.value("type"), attributes.value("name"), attributes.value("state"),
                    attributes.value("sum"), attributes.value("icone")));
      ++m_depth;
      return true;
    }
    if (name == QLatin1String("TITLE")) {
      m_title = QStringLiteral("title %1 %2:").arg(attributes.value("LEVEL"), attributes.value("STYLE"));
      m_inTitle = true;
    }
    if (name == QLatin1String("ROW")) {
      m_inRow = true;
      m_cells.clear();
      m_row = attributes.value("STYLE");
    }
    if (name == QLatin1String("LINK")) m_target = attributes.value("TARGET");
    if (name == QLatin1String("IMAGE") && m_inTitle) m_title += QStringLiteral(" [%1]").arg(attributes.value("NAME"));
    if (name == QLatin1String("CELL_TEXT") || name == QLatin1String("TEXT")) m_text.clear();
    m_inText = name == QLatin1String("CELL_TEXT") || name == QLatin1String("TEXT");
    return DRmlHandler::startElement(ns, local, name, attributes);
  }
  bool endElement(const QString& ns, const QString& local, const QString& name) override {
    if (name == QLatin1String("XROD")) return true;
    if (name == QLatin1String("XROD:NODE")) {
      --m_depth;
      return true;
    }
    if (name == QLatin1String("CELL_TEXT") || name == QLatin1String("TEXT")) {
      QString text = m_text;
      text.replace(QLatin1Char('\n'), QLatin1String("\\n"));
      if (!m_target.isEmpty()) text += QStringLiteral("->") + m_target;
      if (m_inTitle)
        m_title += QLatin1Char(' ') + text;
      else if (m_inRow)
        m_cells << text;
      else
        line(QStringLiteral("text ") + text);
      m_inText = false;
    }
    if (name == QLatin1String("LINK")) m_target.clear();
    if (name == QLatin1String("TITLE")) {
      line(m_title);
      m_inTitle = false;
    }
    if (name == QLatin1String("ROW")) {
      line(QStringLiteral("row %1: %2").arg(m_row, m_cells.join(QLatin1Char('|'))));
      m_inRow = false;
    }
    return DRmlHandler::endElement(ns, local, name);
  }
  bool characters(const QString& text) override {
    if (m_inText) m_text += text;
    return DRmlHandler::characters(text);
  }

 private:
  void line(const QString& text) {
    std::printf("%s%s\n", QString(2 * m_depth, QLatin1Char(' ')).toUtf8().constData(), text.toUtf8().constData());
  }
  int m_depth = 0;
  QStringList m_cells;
  QString m_row, m_text, m_title, m_target;
  bool m_inText = false, m_inTitle = false, m_inRow = false;
};

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: xrd-outline FILE.xrd\n");
    return 2;
  }
  // The styles the test-report viewer registers.
  QStringList names = {"Normal", "Link", "Array", "Array Title", "Array Passed", "Array Failed"};
  for (int level = 1; level <= 6; ++level)
    for (const char* suffix : {"", " Passed", " Failed"}) names << QStringLiteral("Title%1%2").arg(level).arg(suffix);
  for (const QString& name : names) DStyle::addStyle(new DStyle(name, nullptr, nullptr, nullptr));
  OutlineHandler handler;
  DRmlReader reader(&handler);
  const bool read = reader.parseFile(QString::fromLocal8Bit(argv[1]));
  int documents = 0;
  for (DDocument* d = reader.documents(); d; d = d->next() ? d->next()->toDocument() : nullptr) ++documents;
  DChecker checker;
  if (reader.documents()) checker.doAll(reader.documents());
  std::printf("documents %d, misplaced items %d\n", documents, checker.errors());
  if (reader.documents()) DDocument::deleteDocuments(reader.documents());
  DStyle::removeAll();
  return read && !reader.hasError() && documents > 0 ? 0 : 1;
}
