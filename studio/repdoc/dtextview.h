// The layout of a report document: a tree of positioned cells (lines of
// text pieces, images, charts, table cells and inline popups) that the
// document view paints, hit-tests, selects from and prints.
#pragma once

#include "diterator.h"

#include <QFont>
#include <QHash>
#include <QPixmap>
#include <QSet>
#include <QString>

class QPainter;
class QPaintDevice;
class QTextStream;
class DRepdocView;

// One layout cell; coordinates in pixels, relative to the parent cell.
class DTextviewItem {
public:
  DTextviewItem(DTextviewItem* parent, DTextviewItem* previous);
  ~DTextviewItem();
  DTextviewItem(const DTextviewItem&) = delete;
  DTextviewItem& operator=(const DTextviewItem&) = delete;

  // Stores the rectangle and grows the parent to contain it.
  void setRect(int x, int y, int w, int h);
  void setParent(DTextviewItem* parent);
  void setPrevious(DTextviewItem* previous);
  // The piece of `string` the cell shows; an owned string is deleted with the cell.
  void setText(QString* string, int start, int length, bool owned);
  // A copy of the piece; null without a string.
  QString text() const;
  QString* ptrString() const { return m_string; }
  int start() const { return m_start; }
  int length() const { return m_length; }
  unsigned position() const { return m_position; }
  void setPosition(unsigned position) { m_position = position; }
  unsigned numberLine() const { return m_numberLine; }
  void setNumberLine(unsigned line) { m_numberLine = line; }
  int x() const { return m_x; }
  int y() const { return m_y; }
  int w() const { return m_w; }
  int h() const { return m_h; }
  void moveTo(int x, int y) {
    m_x = x;
    m_y = y;
  }
  void setHeight(int h) { m_h = h; }
  DTextviewItem* firstChild() const { return m_firstChild; }
  DTextviewItem* next() const { return m_next; }
  DTextviewItem* previous() const { return m_previous; }
  DTextviewItem* parent() const { return m_parent; }
  DItem* repdocItem() const { return m_item; }
  void setRepdocItem(DItem* item) { m_item = item; }
  // Writes the cell, its children and its following siblings as text.
  void dump(QTextStream& stream, int level = 0) const;

private:
  int m_x = 0, m_y = 0, m_h = 0, m_w = 0;
  bool m_owned = false;
  DTextviewItem* m_previous = nullptr;
  DTextviewItem* m_next = nullptr;
  DTextviewItem* m_firstChild = nullptr;
  DTextviewItem* m_lastChild = nullptr;
  DTextviewItem* m_parent = nullptr;
  DItem* m_item = nullptr;
  QString* m_string = nullptr;
  int m_start = 0;
  int m_length = 0;
  unsigned m_position = 0;
  unsigned m_numberLine = 0;
  friend class DTextviewBuilder;
};

// Lays a document out into cells, measuring with the fonts of a paint device.
class DTextviewBuilder : public DIterator {
public:
  explicit DTextviewBuilder(DRepdocView* view = nullptr);
  ~DTextviewBuilder() override;
  DTextviewBuilder(const DTextviewBuilder&) = delete;
  DTextviewBuilder& operator=(const DTextviewBuilder&) = delete;

  // Starts a new, empty layout (settings kept, margins cleared).
  void reset();
  // Lays out `item` measuring on the painter's device.
  virtual void make(DItem* item, QPainter* painter);
  // Lays out `item` measuring on `device`.
  void make(DItem* item, QPaintDevice* device);
  void doAll(DDocument* first) override;

  void setMaxWidth(int w);
  void setMargin(int left, int right, int top, int bottom);
  void setPosition(int position);
  void setWordWrap(bool on) { m_wordWrap = on; }
  bool wordWrap() const { return m_wordWrap; }
  void setFlatPopup(bool on) { m_flatPopup = on; }
  bool flatPopup() const { return m_flatPopup; }
  void setDrawPopup(bool on) { m_drawPopup = on; }
  bool drawPopup() const { return m_drawPopup; }
  void setTitleLevelMax(int level) { m_titleLevelMax = std::clamp(level, 1, 6); }
  void setTitleSpacing(float spacing) { m_titleSpacing = spacing; }
  void setListBullet(const QPixmap& bullet) { m_bullet = bullet; }
  void setListFormat(const QString& format) { m_listFormat = format; }
  void setBulletSpacing(int spacing) { m_bulletSpacing = spacing; }
  void setListLevelOffset(int offset) { m_listLevelOffset = offset; }
  // The font of text without a style of its own (the view's when not set).
  void setDefaultFont(const QFont& font);
  // Directories searched for images when there is no view.
  void setSearchPaths(const QStringList& paths) { m_searchPaths = paths; }

  int width() const { return m_maxWidth; }
  DRepdocView* view() const { return m_view; }
  // The root cell of the layout (owned by the builder).
  DTextviewItem* text() const { return m_root; }
  // Gives the root cell to the caller; the builder starts empty.
  DTextviewItem* takeText();
  DTextviewItem* mapPointToCell(int x, int y, int& dx, int& dy) const;
  DTextviewItem* mapPositionToCell(int position) const;
  // The header (footer) of a section laid out at `width`; owned by the caller.
  DTextviewItem* makeHeader(DSection* section, int width, QPaintDevice* device);
  DTextviewItem* makeFooter(DSection* section, int width, QPaintDevice* device);
  // The running text position.
  unsigned position() const { return m_position; }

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
  void doPopupLink(DItem* item) override;
  void doPopup(DItem* item) override;
  void doSummary(DItem*) override {}
  void doIndex(DItem*) override {}
  void doGraphic(DItem* item) override;

private:
  void newLine();
  DTextviewItem* appendItem(int w, int h, DItem* item, int length);
  QFont getFont(DItem* item) const;
  QFont applyFont(DItem* item);
  void restoreFont(const QFont& font) { m_font = font; }
  void addXSpacing(int dx) { m_x += dx; }
  void addYSpacing(int dy) { m_y += dy; }
  QString titleNumber(int level) const;
  void listItemNumber(DItem* item);
  void buildTextBuffer(DItem* item, QString* string);
  void buildPourBuffer(DItem* item, QString* string, int start, int end);
  static void buildGetNextWord(const QString* string, int* c, int end);
  int textWidth(const QString& text) const;
  int pieceWidth(const QString* string, int from, int to) const;
  // Lays out children in a nested builder; the result becomes one block cell.
  void nestedBlock(DItem* item, DItem* children, int width, int margins[4], bool text, bool exactWidth);
  bool stopped() const { return cancelled(); }
  void textCell(DItem* item, QString* string, int start, int length, int w, int h);
  QSize imageSize(const QString& name);

  DRepdocView* m_view;
  QPaintDevice* m_device = nullptr;
  DTextviewItem* m_root = nullptr;
  DDocument* m_document = nullptr;
  int m_lineWidth = 0, m_lineHeight = 0;
  DTextviewItem* m_lineFirst = nullptr;
  DTextviewItem* m_last = nullptr;
  int m_x = 0, m_y = 0;
  int m_top = 0, m_bottom = 0, m_left = 0, m_right = 0;
  int m_align = 0;
  int m_maxWidth = 0;
  bool m_wordWrap = true, m_flatPopup = false, m_drawPopup = false;
  unsigned m_position = 1;
  unsigned m_lines = 0;
  QFont m_font, m_previousFont, m_defaultFont;
  bool m_hasDefaultFont = false;
  int m_titleLevel = 0, m_titleLevelMax = 6;
  float m_titleSpacing = 0.5f;
  int m_titleCounters[6] = {};
  int m_listDepth = 0, m_numberedDepth = 0;
  QPixmap m_bullet;
  int m_bulletSpacing = 5;
  QString m_listFormat = QStringLiteral("%d. ");
  int m_listCounters[6] = {};
  int m_listLevelOffset = 20;
  int m_column = 0;
  DTable* m_table = nullptr;
  QStringList m_searchPaths;
  QHash<QString, QSize> m_imageSizes;
  mutable QHash<const DFont*, int> m_descents;
  // Popups being laid out flat: a popup that links to itself is laid out once.
  QSet<DPopup*>* m_openPopups;
  QSet<DPopup*> m_ownOpenPopups;
};
