// The report markup writer: a chain of documents, preceded by the colour,
// font and style tables, as markup that the reader reads back.
#pragma once

#include "diterator.h"

#include <QHash>
#include <QList>

class QTextStream;

class DRmlWriter : public DIterator {
public:
  // Writes to `stream` (not owned; its encoding is the caller's).
  explicit DRmlWriter(QTextStream& stream);

  // Writes "<REPDOC>", the tables, every document of the chain, "</REPDOC>".
  void doAll(DDocument* first) override;
  void doColors() override;
  void doFonts() override;
  void doStyles() override;

  // The text with "&", "<", ">", the double quote, control characters and
  // characters beyond ASCII as references, fit for an attribute value.
  static QString escapeAttribute(const QString& text);
  // The text with "&", "<", ">", control characters and characters beyond
  // ASCII as decimal references.
  static QString escapeText(const QString& text);

protected:
  void doDocument(DItem* item) override;
  void doSection(DItem* item) override;
  void doTitle(DItem* item) override;
  void doHeader(DItem* item) override;
  void doFooter(DItem* item) override;
  void doPageBreak(DItem* item) override;
  void doParagraph(DItem* item) override;
  void doText(DItem* item) override;
  void doImage(DItem* item) override;
  void doList(DItem* item) override;
  void doLink(DItem* item) override;
  void doTag(DItem* item) override;
  void doTable(DItem* item) override;
  void doRow(DItem* item) override;
  void doCell(DItem* item) override;
  void doCellText(DItem* item) override;
  void doTagPointer(DItem* item) override;
  void doPopupLink(DItem* item) override;
  void doPopup(DItem* item) override;
  void doSummary(DItem* item) override;
  void doIndex(DItem* item) override;
  void doGraphic(DItem* item) override;
  void doAxis(DItem* item) override;
  void doCurve(DItem* item) override;
  void doPoint(DItem* item) override;
  void doColor(DColor* color) override;
  void doFont(DFont* font) override;
  void doStyle(DStyle* style) override;

private:
  void collectTables(DDocument* first);
  void attribute(const char* name, const QString& value);
  void attribute(const char* name, int value);
  void attributeFloat(const char* name, float value);
  void writeStyleAttribute(DItem* item);
  // "<NAME" + attributes are written by the caller; these close the tag.
  void open(const char* name);
  void container(const char* name, DItem* item);
  void empty(DItem* item);

  QTextStream* m_out;
  QList<DColor*> m_colors;
  QList<DFont*> m_fonts;
  QList<DStyle*> m_styles;
  QHash<const DColor*, int> m_colorIds;
  QHash<const DFont*, int> m_fontIds;
};
