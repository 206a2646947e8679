// Helpers shared by the report library's tests: reading markup held in a
// string, writing documents back as markup, and a fresh set of shared tables.
#pragma once

#include "repdoc/ditem.h"
#include "repdoc/drmlreader.h"
#include "repdoc/drmlwriter.h"

#include <QByteArray>
#include <QTextStream>

#include <gtest/gtest.h>

// The documents of a markup text, deleted with the holder.
struct Read {
  DDocument* documents = nullptr;
  bool ok = false;
  QString report;
  explicit Read(const QByteArray& markup, bool quiet = true) {
    DRmlReader reader;
    reader.handler()->setReportToStderr(!quiet);
    ok = reader.parseData(markup);
    documents = reader.documents();
    report = reader.handler()->lastReport();
  }
  ~Read() { DDocument::deleteDocuments(documents); }
  Read(const Read&) = delete;
  Read& operator=(const Read&) = delete;
};

// The markup of a chain of documents and of the shared tables.
inline QByteArray written(DDocument* first) {
  QByteArray text;
  QTextStream stream(&text);
  DRmlWriter writer(stream);
  writer.doAll(first);
  stream.flush();
  return text;
}

// Empties the shared colour, font and style tables around a test.
class SharedTables : public testing::Test {
protected:
  void SetUp() override { clear(); }
  void TearDown() override { clear(); }
  static void clear() {
    DStyle::removeAll();
    DFont::removeAll();
    DColor::removeAll();
  }
};

// Wraps items in REPDOC, DOCUMENT and SECTION.
inline QByteArray inSection(const char* items) {
  return QByteArray("<REPDOC><DOCUMENT TITLE=\"t\"><SECTION TAG=\"s\">") + items +
         "</SECTION></DOCUMENT></REPDOC>";
}
