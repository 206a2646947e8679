// The report document model: the items of a report (documents, sections,
// titles, texts, tables, links, popups, indexes, charts), their kinds and
// string forms, and the shared tables of colours, fonts and named styles.
#pragma once

#include <QList>
#include <QString>
#include <QVector>

class DItem;
class DItemContainer;
class DTaggedItemContainer;
class DDocument;
class DSection;
class DTitle;
class DHeader;
class DFooter;
class DPageBreak;
class DParagraph;
class DText;
class DImage;
class DList;
class DLink;
class DPopupLink;
class DTag;
class DTagPointer;
class DTable;
class DRow;
class DCell;
class DCellText;
class DPopup;
class DIndex;
class DIEntry;
class DSummary;
class DSEntry;
class DGraphic;
class DAxis;
class DCurve;
class DPoint;
class DStyle;

// The kinds of items; the numbers are also the element ids of the markup.
enum DItemType {
  ItemDocument = 0, ItemSection = 1, ItemTitle = 2, ItemHeader = 3, ItemFooter = 4, ItemPageBreak = 5, ItemParagraph = 6,
  ItemText = 7, ItemImage = 8, ItemList = 9, ItemLink = 10, ItemTag = 11, ItemTagPointer = 12, ItemTable = 13, ItemRow = 14,
  ItemCell = 15, ItemCellText = 16, ItemPopupLink = 17, ItemPopup = 18, ItemData = 19, ItemIndex = 20, ItemIEntry = 21,
  ItemSummary = 22, ItemSEntry = 23, ItemGraphic = 24, ItemAxis = 25, ItemCurve = 26, ItemPoint = 27
};
// Number of item kinds (also the answer of toItemType for an unknown name).
constexpr int DItemTypeCount = 28;

// The markup name of a kind; "<unknown-type>" for 21, 23 and other values.
QString strItemType(int type);
// The kind of a markup name (exact comparison); 28 and *ok false when none.
DItemType toItemType(const QString& name, bool* ok);

// The root of the item classes: one cast per class, answered null here.
class DItemCaster {
public:
  virtual ~DItemCaster() = default;
  virtual DItemType type() const = 0;
  virtual DDocument* toDocument() { return nullptr; }
  virtual DSection* toSection() { return nullptr; }
  virtual DParagraph* toParagraph() { return nullptr; }
  virtual DHeader* toHeader() { return nullptr; }
  virtual DFooter* toFooter() { return nullptr; }
  virtual DTitle* toTitle() { return nullptr; }
  virtual DText* toText() { return nullptr; }
  virtual DText* toCopyText() { return nullptr; }
  virtual DPageBreak* toPageBreak() { return nullptr; }
  virtual DImage* toImage() { return nullptr; }
  virtual DList* toList() { return nullptr; }
  virtual DLink* toLink() { return nullptr; }
  virtual DPopupLink* toPopupLink() { return nullptr; }
  virtual DTag* toTag() { return nullptr; }
  virtual DTagPointer* toTagPointer() { return nullptr; }
  virtual DTable* toTable() { return nullptr; }
  virtual DRow* toRow() { return nullptr; }
  virtual DCell* toCell() { return nullptr; }
  virtual DCellText* toCellText() { return nullptr; }
  virtual DPopup* toPopup() { return nullptr; }
  virtual DSummary* toSummary() { return nullptr; }
  virtual DSEntry* toSEntry() { return nullptr; }
  virtual DIndex* toIndex() { return nullptr; }
  virtual DIEntry* toIEntry() { return nullptr; }
  virtual DGraphic* toGraphic() { return nullptr; }
  virtual DAxis* toAxis() { return nullptr; }
  virtual DCurve* toCurve() { return nullptr; }
  virtual DPoint* toPoint() { return nullptr; }
  virtual DItemContainer* toItemContainer() { return nullptr; }
  virtual DTaggedItemContainer* toTaggedItemContainer() { return nullptr; }
};

// An item: its following sibling, its parent and its style (not owned).
class DItem : public DItemCaster {
public:
  explicit DItem(DItem* parent = nullptr, DItem* next = nullptr);
  DItem* next() const { return m_next; }
  void setNext(DItem* next) { m_next = next; }
  DItem* parent() const { return m_parent; }
  void setParent(DItem* parent) { m_parent = parent; }
  DStyle* style() const { return m_style; }
  void setStyle(DStyle* style) { m_style = style; }

private:
  DItem* m_next;
  DItem* m_parent;
  DStyle* m_style = nullptr;
};

// An item owning a chain of children; deleting it deletes them.
class DItemContainer : public DItem {
public:
  DItemContainer(DItem* parent, DItem* next, DItem* child);
  ~DItemContainer() override;
  DItem* child() const { return m_child; }
  // Makes `child` the first child (and sets its parent).
  void setChild(DItem* child);
  // Reverses the order of the child chain.
  void swapChildren();
  DItemContainer* toItemContainer() override { return this; }

private:
  DItem* m_child;
};

// A container that can be the target of links through its tag.
class DTaggedItemContainer : public DItemContainer {
public:
  DTaggedItemContainer(const QString& tag, DItem* parent, DItem* next, DItem* child)
      : DItemContainer(parent, next, child), m_tag(tag) {}
  QString tag() const { return m_tag; }
  void setTag(const QString& tag) { m_tag = tag; }
  DTaggedItemContainer* toTaggedItemContainer() override { return this; }

private:
  QString m_tag;
};

// One document of a report; documents are chained through next.
class DDocument : public DTaggedItemContainer {
public:
  explicit DDocument(const QString& title = QString(), const QString& tag = QString(), DItem* child = nullptr,
                     DItem* next = nullptr);
  DItemType type() const override { return ItemDocument; }
  DDocument* toDocument() override { return this; }
  QString title() const { return m_title; }
  void setTitle(const QString& title) { m_title = title; }
  // Deletes every document of the chain starting at `first`.
  static void deleteDocuments(DDocument* first);

private:
  QString m_title;
};

// A section; its header and footer are not children (walks do not meet
// them) but the section owns them and deletes them with itself.
class DSection : public DTaggedItemContainer {
public:
  explicit DSection(const QString& tag = QString(), DItem* child = nullptr);
  ~DSection() override;
  DSection(const DSection&) = delete;
  DSection& operator=(const DSection&) = delete;
  DItemType type() const override { return ItemSection; }
  DSection* toSection() override { return this; }
  DHeader* header() const { return m_header; }
  DFooter* footer() const { return m_footer; }
  // Replaces the header (footer); the one it replaces is the caller's again.
  void setHeader(DHeader* header) { m_header = header; }
  void setFooter(DFooter* footer) { m_footer = footer; }

private:
  DHeader* m_header = nullptr;
  DFooter* m_footer = nullptr;
};

// A title of a level (0 outermost), numbered by the updater.
class DTitle : public DTaggedItemContainer {
public:
  explicit DTitle(int level = 0, const QString& tag = QString(), DItem* parent = nullptr, DItem* next = nullptr,
                  DItem* child = nullptr);
  DItemType type() const override { return ItemTitle; }
  DTitle* toTitle() override { return this; }
  int level() const { return m_level; }
  void setLevel(int level) { m_level = level; }
  int number() const { return m_number; }
  void setNumber(int number) { m_number = number; }
  DTitle* parentTitle() const { return m_parentTitle; }
  void setParentTitle(DTitle* title) { m_parentTitle = title; }
  // The outline number, such as "2.1.3".
  QString strFullNumber() const;

private:
  int m_level;
  int m_number = 0;
  DTitle* m_parentTitle = nullptr;
};

class DHeader : public DItemContainer {
public:
  explicit DHeader(DItem* parent = nullptr, DItem* next = nullptr, DItem* child = nullptr)
      : DItemContainer(parent, next, child) {}
  DItemType type() const override { return ItemHeader; }
  DHeader* toHeader() override { return this; }
};

class DFooter : public DItemContainer {
public:
  explicit DFooter(DItem* parent = nullptr, DItem* next = nullptr, DItem* child = nullptr)
      : DItemContainer(parent, next, child) {}
  DItemType type() const override { return ItemFooter; }
  DFooter* toFooter() override { return this; }
};

class DPageBreak : public DItem {
public:
  explicit DPageBreak(DItem* parent = nullptr, DItem* next = nullptr) : DItem(parent, next) {}
  DItemType type() const override { return ItemPageBreak; }
  DPageBreak* toPageBreak() override { return this; }
};

class DParagraph : public DItemContainer {
public:
  enum Align { LEFT = 0, RIGHT = 1, CENTER = 2, JUSTIFY = 3 };
  explicit DParagraph(Align align = LEFT, DItem* child = nullptr)
      : DItemContainer(nullptr, nullptr, child), m_align(align) {}
  DItemType type() const override { return ItemParagraph; }
  DParagraph* toParagraph() override { return this; }
  Align align() const { return m_align; }
  void setAlign(Align align) { m_align = align; }
  QString strAlign() const { return strAlign(m_align); }
  static QString strAlign(int align);
  static Align toAlign(const QString& text, bool* ok = nullptr);

private:
  Align m_align;
};

class DText : public DItem {
public:
  explicit DText(const QString& text = QString(), DItem* parent = nullptr, DItem* next = nullptr)
      : DItem(parent, next), m_text(text) {}
  DItemType type() const override { return ItemText; }
  DText* toText() override { return this; }
  const QString& text() const { return m_text; }
  QString* ptrText() { return &m_text; }
  void setText(const QString& text) { m_text = text; }

private:
  QString m_text;
};

class DImage : public DItem {
public:
  explicit DImage(const QString& name = QString(), DItem* parent = nullptr, DItem* next = nullptr)
      : DItem(parent, next), m_name(name) {}
  DItemType type() const override { return ItemImage; }
  DImage* toImage() override { return this; }
  QString name() const { return m_name; }
  void setName(const QString& name) { m_name = name; }

private:
  QString m_name;
};

class DList : public DItemContainer {
public:
  enum Type { NUMBERED = 0, BULLETED = 1 };
  explicit DList(Type type = NUMBERED, DItem* parent = nullptr, DItem* next = nullptr, DItem* child = nullptr)
      : DItemContainer(parent, next, child), m_type(type) {}
  DItemType type() const override { return ItemList; }
  DList* toList() override { return this; }
  Type listType() const { return m_type; }
  void setListType(Type type) { m_type = type; }
  bool isBulleted() const { return (m_type & 1) != 0; }
  QString strListType() const { return strType(m_type); }
  static QString strType(int type);
  static Type toType(const QString& text, bool* ok = nullptr);

private:
  Type m_type;
};

// A link; its target is "tag:section:document" (missing parts allowed).
class DLink : public DItemContainer {
public:
  explicit DLink(const QString& target = QString(), DItem* parent = nullptr, DItem* next = nullptr,
                 DItem* child = nullptr)
      : DItemContainer(parent, next, child), m_target(target) {}
  DItemType type() const override { return ItemLink; }
  DLink* toLink() override { return this; }
  QString target() const { return m_target; }
  void setTarget(const QString& target) { m_target = target; }
  // Splits the target at ":"; out-strings without a part keep their value.
  void split(QString& first, QString& second, QString& third) const;

private:
  QString m_target;
};

class DPopupLink : public DLink {
public:
  enum Type { POINTER = 0, DETACHED = 1, TOOLTIP = 2 };
  explicit DPopupLink(const QString& target = QString(), Type method = POINTER, DItem* parent = nullptr,
                      DItem* next = nullptr, DItem* child = nullptr)
      : DLink(target, parent, next, child), m_method(method) {}
  DItemType type() const override { return ItemPopupLink; }
  DPopupLink* toPopupLink() override { return this; }
  Type method() const { return m_method; }
  void setMethod(Type method) { m_method = method; }
  QString strMethodType() const { return strType(m_method); }
  static QString strType(int type);
  static Type toType(const QString& text, bool* ok = nullptr);

private:
  Type m_method;
};

class DPopup : public DTaggedItemContainer {
public:
  explicit DPopup(const QString& tag = QString(), DItem* parent = nullptr, DItem* next = nullptr,
                  DItem* child = nullptr)
      : DTaggedItemContainer(tag, parent, next, child) {}
  DItemType type() const override { return ItemPopup; }
  DPopup* toPopup() override { return this; }
};

// The popup that a popup link targets, searched from the first document.
DPopup* findPopup(DDocument* first, DLink* link);

class DTag : public DItem {
public:
  explicit DTag(const QString& name = QString(), DItem* parent = nullptr, DItem* next = nullptr)
      : DItem(parent, next), m_name(name) {}
  DItemType type() const override { return ItemTag; }
  DTag* toTag() override { return this; }
  QString name() const { return m_name; }
  void setName(const QString& name) { m_name = name; }

private:
  QString m_name;
};

// A place in the document that the builder marks with a pointer of its own.
class DTagPointer : public DItem {
public:
  explicit DTagPointer(const void* pointer = nullptr, DItem* parent = nullptr, DItem* next = nullptr)
      : DItem(parent, next), m_pointer(pointer) {}
  DItemType type() const override { return ItemTagPointer; }
  DTagPointer* toTagPointer() override { return this; }
  const void* pointer() const { return m_pointer; }
  void setPointer(const void* pointer) { m_pointer = pointer; }

private:
  const void* m_pointer;
};

class DTable : public DItemContainer {
public:
  explicit DTable(int border = 0, DItem* parent = nullptr, DItem* next = nullptr, DItem* child = nullptr)
      : DItemContainer(parent, next, child), m_border(border) {}
  DItemType type() const override { return ItemTable; }
  DTable* toTable() override { return this; }
  int border() const { return m_border; }
  void setBorder(int border) { m_border = border; }
  int columns() const { return m_columns; }
  int rows() const { return m_rows; }
  int realRows() const { return m_realRows; }
  void setColumns(int columns) { m_columns = columns; }
  void setRows(int rows) { m_rows = rows; }
  void setRealRows(int rows) { m_realRows = rows; }
  // Column widths as fractions of the table width.
  const QVector<float>& width() const { return m_width; }
  void setWidth(const QVector<float>& width) { m_width = width; }
  int widthLength() const { return int(m_width.size()); }
  // The width of a column as a fraction of the table width.
  float getColumnWidth(int column) const;

private:
  int m_border;
  int m_columns = 0;
  int m_rows = 0;
  int m_realRows = 0;
  QVector<float> m_width;
};

class DRow : public DItemContainer {
public:
  explicit DRow(DItem* parent = nullptr, DItem* next = nullptr, DItem* child = nullptr)
      : DItemContainer(parent, next, child) {}
  DItemType type() const override { return ItemRow; }
  DRow* toRow() override { return this; }
  int cells() const { return m_cells; }
  void setCells(int cells) { m_cells = cells; }

private:
  int m_cells = 0;
};

// A table cell; a span counts the extra columns or rows it covers.
class DCell : public DItemContainer {
public:
  explicit DCell(unsigned colSpan = 0, unsigned rowSpan = 0, DItem* parent = nullptr, DItem* next = nullptr,
                 DItem* child = nullptr)
      : DItemContainer(parent, next, child), m_rowSpan(rowSpan), m_colSpan(colSpan) {}
  DItemType type() const override { return ItemCell; }
  DCell* toCell() override { return this; }
  unsigned colSpan() const { return m_colSpan; }
  void setColSpan(unsigned span) { m_colSpan = span; }
  unsigned rowSpan() const { return m_rowSpan; }
  void setRowSpan(unsigned span) { m_rowSpan = span; }
  int colNum() const { return m_colNum; }
  int rowNum() const { return m_rowNum; }
  void setColNum(int column) { m_colNum = column; }
  void setRowNum(int row) { m_rowNum = row; }

private:
  unsigned m_rowSpan;
  unsigned m_colSpan;
  int m_rowNum = -1;
  int m_colNum = -1;
};

class DCellText : public DCell {
public:
  explicit DCellText(const QString& text = QString(), unsigned colSpan = 0, unsigned rowSpan = 0,
                     DItem* parent = nullptr, DItem* next = nullptr)
      : DCell(colSpan, rowSpan, parent, next, nullptr), m_text(text) {}
  DItemType type() const override { return ItemCellText; }
  DCellText* toCellText() override { return this; }
  const QString& text() const { return m_text; }
  QString* ptrText() { return &m_text; }
  void setText(const QString& text) { m_text = text; }

private:
  QString m_text;
};

class DIndex : public DTaggedItemContainer {
public:
  enum Type { SECTION = 0, DOCUMENT = 1, ALL = 2 };
  DIndex(const QString& tag = QString(), DItemType indexOf = ItemTitle, Type indexType = DOCUMENT,
         DItem* parent = nullptr, DItem* next = nullptr, DItem* child = nullptr)
      : DTaggedItemContainer(tag, parent, next, child), m_indexType(indexType), m_indexOf(indexOf) {}
  DItemType type() const override { return ItemIndex; }
  DIndex* toIndex() override { return this; }
  Type indexType() const { return m_indexType; }
  void setIndexType(Type type) { m_indexType = type; }
  DItemType indexOf() const { return m_indexOf; }
  QString strIndexType() const { return strType(m_indexType); }
  static QString strType(int type);
  static Type toType(const QString& text, bool* ok = nullptr);

private:
  Type m_indexType;
  DItemType m_indexOf;
};

// An entry of an index, made by the updater.
class DIEntry : public DItem {
public:
  explicit DIEntry(DItem* ref = nullptr, int number = 0, DItem* parent = nullptr, DItem* next = nullptr)
      : DItem(parent, next), m_number(number), m_ref(ref) {}
  DItemType type() const override { return ItemIEntry; }
  DIEntry* toIEntry() override { return this; }
  int number() const { return m_number; }
  DItem* ref() const { return m_ref; }

private:
  int m_number;
  DItem* m_ref;
};

class DSummary : public DIndex {
public:
  DSummary(const QString& tag = QString(), int maxLevel = 0, Type indexType = DOCUMENT, DItem* parent = nullptr,
           DItem* next = nullptr, DItem* child = nullptr)
      : DIndex(tag, ItemTitle, indexType, parent, next, child), m_maxLevel(maxLevel) {}
  DItemType type() const override { return ItemSummary; }
  DSummary* toSummary() override { return this; }
  int maxLevel() const { return m_maxLevel; }

private:
  int m_maxLevel;
};

// An entry of a summary: a title and the first line of its text.
class DSEntry : public DIEntry {
public:
  DSEntry(DTitle* title = nullptr, const QString& text = QString(), int number = 0, DItem* parent = nullptr,
          DItem* next = nullptr);
  DItemType type() const override { return ItemSEntry; }
  DSEntry* toSEntry() override { return this; }
  QString text() const { return m_text; }
  DTitle* title() const;

private:
  QString m_text;
};

class DGraphic : public DTaggedItemContainer {
public:
  enum Type { XY = 0, SECTORS = 1, HISTOGRAM = 2, HISTOGRAM3D = 3, HISTOGRAM_BS = 4, HISTORS = 5, BARGRAPH = 6,
              XYZ = 7, SURFACE = 8, SECTORS3D = 9 };
  enum Display { GRAPH = 0, LEGEND = 1, FULL = 2, NOLEGEND = 3 };
  explicit DGraphic(const QString& title = QString(), Type graphicType = XY, const QString& tag = QString(),
                    DItem* parent = nullptr, DItem* next = nullptr, DItem* child = nullptr)
      : DTaggedItemContainer(tag, parent, next, child), m_graphicType(graphicType), m_title(title) {}
  DItemType type() const override { return ItemGraphic; }
  DGraphic* toGraphic() override { return this; }
  Type graphicType() const { return m_graphicType; }
  QString title() const { return m_title; }
  Display display() const { return m_display; }
  void setDisplay(Display display) { m_display = display; }
  float width() const { return m_width; }
  void setWidth(float width) { m_width = width; }
  float height() const { return m_height; }
  void setHeight(float height) { m_height = height; }
  float theta() const { return m_theta; }
  void setTheta(float theta) { m_theta = theta; }
  float phi() const { return m_phi; }
  void setPhi(float phi) { m_phi = phi; }
  void set3DView(float phi, float theta) { m_phi = phi; m_theta = theta; }
  bool display3DCurveProjection() const { return m_projection; }
  void setDisplay3DCurveProjection(bool on) { m_projection = on; }
  bool displayLegend() const { return m_display == FULL || m_display == LEGEND; }
  bool displayDecorations() const { return m_display == FULL || m_display == NOLEGEND; }
  QString strGraphicType() const { return strType(m_graphicType); }
  QString strDisplay() const { return strDisplay(m_display); }
  // The curve type of curves that do not name one.
  int defaultCurveType() const;
  // The first direct AXIS child of that name (any name for a null one).
  DAxis* axis(const QString& name) const;
  static QString strType(int type);
  static Type toType(const QString& text, bool* ok = nullptr);
  static QString strDisplay(int display);
  static Display toDisplay(const QString& text, bool* ok = nullptr);

private:
  Type m_graphicType;
  QString m_title;
  Display m_display = FULL;
  float m_width = 1.0f;
  float m_height = 1.0f;
  float m_theta = 0.3f;
  float m_phi = 0.3f;
  bool m_projection = true;
};

class DAxis : public DItem {
public:
  enum Property { MIN = 0, MAX = 1, LINES = 2, UNITS = 3, DOTS = 4, LOW = 5, HIGH = 6 };
  explicit DAxis(const QString& name = QString(), const QString& unit = QString(), const QString& title = QString(),
                 DItem* parent = nullptr, DItem* next = nullptr)
      : DItem(parent, next), m_name(name), m_unit(unit), m_title(title) {}
  DItemType type() const override { return ItemAxis; }
  DAxis* toAxis() override { return this; }
  QString name() const { return m_name; }
  void setName(const QString& name) { m_name = name; }
  QString unit() const { return m_unit; }
  void setUnit(const QString& unit) { m_unit = unit; }
  QString title() const { return m_title; }
  void setTitle(const QString& title) { m_title = title; }
  bool hasProperty(int p) const { return p >= 0 && p < 7 && (m_mask & (1u << p)); }
  float property(int p) const { return p >= 0 && p < 7 ? m_values[p] : 0.0f; }
  void setProperty(int p, float value);
  void unsetProperty(int p);

private:
  QString m_name;
  QString m_unit;
  QString m_title;
  float m_values[7] = {};
  unsigned m_mask = 0;
};

class DCurve : public DItemContainer {
public:
  enum Type { LINE = 0, BAR = 1, SECTOR = 2, POINTS = 3 };
  explicit DCurve(int curveType = LINE, const QString& name = QString(), DItem* parent = nullptr,
                  DItem* next = nullptr, DItem* child = nullptr)
      : DItemContainer(parent, next, child), m_curveType(Type(curveType)), m_name(name) {}
  DItemType type() const override { return ItemCurve; }
  DCurve* toCurve() override { return this; }
  Type curveType() const { return m_curveType; }
  QString name() const { return m_name; }
  QString strCurveType() const { return strType(m_curveType); }
  static QString strType(int type);
  static Type toType(const QString& text, bool* ok = nullptr);

private:
  Type m_curveType;
  QString m_name;
};

// One coordinate of a point: an axis (not owned) and a value.
class DCoord {
public:
  DCoord(DAxis* axis = nullptr, float value = 0.0f, DCoord* next = nullptr)
      : m_axis(axis), m_value(value), m_next(next) {}
  DAxis* axis() const { return m_axis; }
  void setAxis(DAxis* axis) { m_axis = axis; }
  float value() const { return m_value; }
  void setValue(float value) { m_value = value; }
  DCoord* next() const { return m_next; }
  void setNext(DCoord* next) { m_next = next; }

private:
  DAxis* m_axis;
  float m_value;
  DCoord* m_next;
};

class DPoint : public DItem {
public:
  explicit DPoint(DItem* parent = nullptr, DItem* next = nullptr) : DItem(parent, next) {}
  ~DPoint() override;
  DPoint(const DPoint&) = delete;
  DPoint& operator=(const DPoint&) = delete;
  DItemType type() const override { return ItemPoint; }
  DPoint* toPoint() override { return this; }
  // The coordinate list (owned), most recently added first.
  DCoord* coords() const { return m_coords; }
  // Replaces the list; the point owns the new one and deletes the old one.
  void setCoords(DCoord* coords);
  int dimension() const { return m_dimension; }
  // Puts a coordinate at the head of the list.
  void addCoord(DAxis* axis, float value);
  // The value of the first coordinate on that axis.
  bool coord(const DAxis* axis, float* value) const;
  // Copies another point's coordinates onto this chart's axes of the same names.
  void copyCoord(const DPoint* other);

private:
  DCoord* m_coords = nullptr;
  int m_dimension = 0;
};

// A colour. Shared colours come from getColor and never change.
class DColor {
public:
  DColor(int red, int green, int blue) : m_red(red & 255), m_green(green & 255), m_blue(blue & 255) {}
  // A private copy of another colour.
  explicit DColor(const DColor* other);
  int red() const { return m_red; }
  int green() const { return m_green; }
  int blue() const { return m_blue; }
  int index() const { return m_index; }
  bool equal(int red, int green, int blue) const { return red == m_red && green == m_green && blue == m_blue; }
  static bool equal(const DColor* a, const DColor* b);
  // The shared colour of those components, made on first use.
  static DColor* getColor(int red, int green, int blue);
  // Every shared colour, in the order of first use.
  static QList<DColor*> colors();
  // Deletes every shared colour.
  static void removeAll();

private:
  unsigned char m_red, m_green, m_blue;
  int m_index = -1;
};

// A font: family, point size and style mask (1 bold, 2 italic, 4 underline,
// 8 dashed). Shared fonts come from getFont and never change.
class DFont {
public:
  enum StyleBits { Bold = 1, Italic = 2, Underline = 4, Dashed = 8 };
  DFont(const QString& name, int size, int style) : m_name(name), m_size(size), m_style(style) {}
  // A private copy of another font.
  explicit DFont(const DFont* other);
  QString name() const { return m_name; }
  int size() const { return m_size; }
  int style() const { return m_style; }
  int index() const { return m_index; }
  bool equal(const QString& name, int size, int style) const {
    return size == m_size && style == m_style && name == m_name;
  }
  static bool equal(const DFont* a, const DFont* b);
  // The mask with one bit set or cleared.
  static int withStyle(int mask, int bit, bool on) { return on ? (mask | bit) : (mask & ~bit); }
  // The shared font of those values, made on first use.
  static DFont* getFont(const QString& name, int size, int style);
  // Every shared font, in the order of first use.
  static QList<DFont*> fonts();
  static void removeAll();

private:
  QString m_name;
  int m_size;
  int m_style;
  int m_index = -1;
};

// A named style: font and colours, each possibly unset (null).
class DStyle {
public:
  DStyle() = default;
  DStyle(const QString& name, DFont* font, DColor* foreColor, DColor* backColor, bool registerIt = false);
  // A style named `name` with the font and colours of `base` (not registered).
  DStyle(const DStyle* base, const QString& name);
  QString name() const { return m_name; }
  void setName(const QString& name) { m_name = name; }
  DFont* font() const { return m_font; }
  void setFont(DFont* font) { m_font = font; }
  DColor* foreColor() const { return m_fore; }
  void setForeColor(DColor* color) { m_fore = color; }
  DColor* backColor() const { return m_back; }
  void setBackColor(DColor* color) { m_back = color; }
  // Overlays another style: its non-null font and colours replace these.
  void compose(const DStyle* other);
  // Registers the style under its name (the last registered wins a search).
  static void addStyle(DStyle* style);
  static DStyle* search(const QString& name);
  // Every registered style, in the order of registration.
  static QList<DStyle*> styles();
  static void removeAll();

private:
  QString m_name;
  DFont* m_font = nullptr;
  DColor* m_fore = nullptr;
  DColor* m_back = nullptr;
};
