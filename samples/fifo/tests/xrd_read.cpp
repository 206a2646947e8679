// dvor_xrd_read: reads an object-test report with the report library and
// lists what it holds, for the cases: one line per XROD:NODE ("node TYPE
// NAME STATE") and per table row ("row CELL|CELL|..."), then "documents N".
// Status 0 when the library read the file, 1 when it refused it.
#include <QCoreApplication>
#include <QXmlAttributes>

#include <cstdio>

#include "repdoc/drmlreader.h"
#include "repdoc/ditem.h"

namespace {

// Takes the wrapper elements of the report file and passes the rest on.
class XrodHandler : public DRmlHandler {
 public:
  bool startElement(const QString& ns, const QString& local, const QString& name,
                    const QXmlAttributes& attributes) override {
    if (name == QLatin1String("XROD")) return true;
    if (name == QLatin1String("XROD:NODE")) {
      std::printf("node %s %s %s\n", qPrintable(attributes.value("type")), qPrintable(attributes.value("name")),
                  qPrintable(attributes.value("state")));
      return true;
    }
    if (name == QLatin1String("ROW")) m_row.clear();
    if (name == QLatin1String("CELL_TEXT") || name == QLatin1String("TEXT")) m_text.clear();
    m_inText = name == QLatin1String("CELL_TEXT") || name == QLatin1String("TEXT");
    return DRmlHandler::startElement(ns, local, name, attributes);
  }
  bool endElement(const QString& ns, const QString& local, const QString& name) override {
    if (name == QLatin1String("XROD") || name == QLatin1String("XROD:NODE")) return true;
    if (name == QLatin1String("CELL_TEXT") || name == QLatin1String("TEXT")) {
      m_row << m_text.simplified();
      m_inText = false;
    }
    if (name == QLatin1String("ROW")) std::printf("row %s\n", qPrintable(m_row.join(QLatin1Char('|'))));
    return DRmlHandler::endElement(ns, local, name);
  }
  bool characters(const QString& text) override {
    if (m_inText) m_text += text;
    return DRmlHandler::characters(text);
  }

 private:
  QStringList m_row;
  QString m_text;
  bool m_inText = false;
};

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: dvor_xrd_read FILE.xrd\n");
    return 2;
  }
  // The styles a report viewer registers for object-test reports.
  QStringList names = {"Normal", "Link", "Array", "Array Title", "Array Passed", "Array Failed"};
  for (int level = 1; level <= 6; ++level)
    for (const char* suffix : {"", " Passed", " Failed"}) names << QStringLiteral("Title%1%2").arg(level).arg(suffix);
  for (const QString& name : names) DStyle::addStyle(new DStyle(name, nullptr, nullptr, nullptr));
  XrodHandler handler;
  DRmlReader reader(&handler);
  const bool read = reader.parseFile(QString::fromLocal8Bit(argv[1]));
  int documents = 0;
  for (DDocument* d = reader.documents(); d; d = d->next() ? d->next()->toDocument() : nullptr) ++documents;
  std::printf("documents %d\n", documents);
  if (reader.documents()) DDocument::deleteDocuments(reader.documents());
  DStyle::removeAll();
  return read && !reader.hasError() && documents > 0 ? 0 : 1;
}
