// The HTML writer's configuration ("dhtml.cfg"): the templates written
// around each kind of item, read from a resource file, and the valuator
// with the HTML-ready variables the templates use.
#pragma once

#include "dvar.h"

#include <QStringList>

#include <memory>

class QDRes;

// The output file of a tag: characters other than ASCII letters, digits,
// "-", "_" and inner "." become "_" (so no tag names a path), then the
// extension made safe the same way.
QString dHtmlFileName(const QString& tag, const QString& extension);

// The valuator of HTML templates: the base variables plus heading levels,
// list tags, colours, percentages, link references and picture names.
class DHTMLValuator : public DValuator {
public:
  enum HtmlVarId {
    HTML_FILE_NAME = 36, HTML_TITLE_LEVEL, HTML_LIST_TYPE, HTML_LINK, HTML_TABLE_WIDTH, HTML_CELL_COLSPAN,
    HTML_CELL_ROWSPAN, HTML_CELL_WIDTH, HTML_BACK_COLOR, HTML_FORE_COLOR, HTML_BGCOLOR, HTML_COLOR,
    HTML_GRAPHIC_WIDTH, HTML_GRAPHIC_HEIGHT, HTML_GRAPHIC_FILE_NAME, HTML_PNG_FILE_NAME,
    LAST_HTML_VAR = HTML_PNG_FILE_NAME
  };

  DHTMLValuator() = default;
  void setFileExtension(const QString& extension) { m_fileExtension = extension; }
  void setMaxHTMLTitleLevel(int level) { m_maxTitleLevel = level; }
  // Names the next chart pictures: the prefix, "img" and a counter.
  void setGraphicNamePrefix(const QString& prefix);
  QString strVarType(int id, bool ownOnly) const override;
  int toVarType(const QString& name, bool ownOnly) const override;
  // The name of the file a link's second part names.
  QString sectionFileName(const QString& section) const;

  // The text with "&", "<", ">", the double and the single quote as entities.
  static QString escape(const QString& text);

protected:
  // String values are written escaped: a tag, a title or a target cannot
  // open markup of its own.
  DVar* makeString(int id, const QString& value) override;
  QString htmlLink(DLink* link, QString& tag, QString& section, QString& document) const;
  void htmlColor(QString& hex, QString& attribute, const QString& attributeName, DColor* color) const;
  void insertColors(const DStyle* style);

  void doDocument(DItem* item) override;
  void doSection(DItem* item) override;
  void doTitle(DItem* item) override;
  void doList(DItem* item) override;
  void doLink(DItem* item) override;
  void doTable(DItem* item) override;
  void doRow(DItem* item) override;
  void doCell(DItem* item) override;
  void doCellText(DItem* item) override;
  void doPopup(DItem* item) override;
  void doGraphic(DItem* item) override;

private:
  void insertPercent(int from, int id);
  QString m_fileExtension;
  int m_maxTitleLevel = 5;
  QString m_graphicPrefix;
  int m_graphicCount = 0;
};

// One replacement: a template written instead of an image or a character.
struct DHTMLReplace {
  std::unique_ptr<DVarExpr> expr;
  QString name;
  char16_t code = 0;
  std::unique_ptr<DHTMLReplace> next;
};

class DHTMLRes {
public:
  // A failed read: one message.
  struct Error {
    QString message;
  };

  DHTMLRes();
  ~DHTMLRes();
  DHTMLRes(const DHTMLRes&) = delete;
  DHTMLRes& operator=(const DHTMLRes&) = delete;

  // Reads the configuration from the first entry of a resource file; throws
  // Error. What was read before a failing key stays in force.
  void fromResources(QDRes* entry, DValuator* valuator);

  enum Key {
    TitleBegin, TitleEnd, ParagraphBegin, ParagraphEnd, ImageText, ImagePNG, ListBegin, ListItemBegin, ListItemEnd,
    ListEnd, PageBreakText, TagText, TagPointerText, PopupBegin, PopupEnd, CellBegin, CellEnd, CellTextBegin,
    CellTextEnd, RowBegin, RowEnd, TableBegin, TableEnd, SummaryBegin, SummaryEnd, SEntryBegin, SEntryEnd,
    TextFirstSpace, TextExtraSpace, SectionBegin, SectionEnd, DocumentBegin, DocumentEnd, LinkBegin, LinkEnd,
    FileBegin, FileEnd, GraphicText, PopupPointerBegin, PopupPointerEnd, PopupDetachedBegin, PopupDetachedEnd,
    PopupTooltipBegin, PopupTooltipEnd, IndexBegin, IndexEnd, IndexEntry, KeyCount
  };
  // The template of a place; null when absent.
  DVarExpr* get(Key key) const { return m_templates[key].get(); }
  DVarExpr* titleBegin() const { return get(TitleBegin); }
  DVarExpr* titleEnd() const { return get(TitleEnd); }
  DVarExpr* fileBegin() const { return get(FileBegin); }
  DVarExpr* fileEnd() const { return get(FileEnd); }
  DVarExpr* graphic() const { return get(GraphicText); }
  DVarExpr* imagePNG() const { return get(ImagePNG); }
  DVarExpr* textFirstSpace() const { return get(TextFirstSpace); }
  DVarExpr* textExtraSpace() const { return get(TextExtraSpace); }
  // The index templates of an item kind, else the index group's own.
  DVarExpr* indexBegin(int kind) const;
  DVarExpr* indexEnd(int kind) const;
  DVarExpr* indexEntry(int kind) const;
  DVarExpr* popupLinkBegin(int method) const;
  DVarExpr* popupLinkEnd(int method) const;
  // The replacement of an image name, else the image text template.
  DVarExpr* imageGen(const QString& name) const;
  const DHTMLReplace* imageReplace(const QString& name) const;
  const DHTMLReplace* textReplace(char16_t code) const;
  bool isTTFont(const QString& family) const { return m_ttFonts.contains(family); }
  QString fileExtension() const { return m_fileExtension; }
  int titleMaxLevel() const { return m_titleMaxLevel; }
  int graphicPageWidth() const { return m_pageWidth; }
  int graphicBargraphHeight() const { return m_bargraphHeight; }
  bool graphicBargraphFixedHeight() const { return m_bargraphHeight >= 0; }

private:
  void clear();
  std::unique_ptr<DVarExpr> m_templates[KeyCount];
  std::unique_ptr<DVarExpr> m_indexTemplates[3][DItemTypeCount];
  std::unique_ptr<DHTMLReplace> m_imageReplace;
  std::unique_ptr<DHTMLReplace> m_textReplace;
  QStringList m_ttFonts;
  QString m_fileExtension;
  int m_titleMaxLevel = 5;
  int m_pageWidth = 500;
  int m_bargraphHeight = -1;
};
