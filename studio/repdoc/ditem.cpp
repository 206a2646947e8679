// The report document model: item behaviour, string forms of the kinds and
// enumerations, and the process-wide colour, font and style tables.
#include "ditem.h"

#include <QHash>
#include <QStringList>

#include <algorithm>

namespace {

const char* const kItemNames[DItemTypeCount] = {
    "DOCUMENT", "SECTION", "TITLE",      "HEADER", "FOOTER",     "PAGE_BREAK", "PARAGRAPH",
    "TEXT",     "IMAGE",   "LIST",       "LINK",   "TAG",        "TAG_POINTER", "TABLE",
    "ROW",      "CELL",    "CELL_TEXT",  "POPUP_LINK", "POPUP",  "DATA",       "INDEX",
    nullptr,    "SUMMARY", nullptr,      "GRAPHIC", "AXIS",      "CURVE",      "POINT"};

// The string of `value` in a table of names; null outside it.
QString nameOf(const char* const* names, int count, int value) {
  return value >= 0 && value < count ? QString::fromLatin1(names[value]) : QString();
}

// Parses `text` against the names listed in `order` (values of `names`).
int parseName(const char* const* names, std::initializer_list<int> order, int fallback, const QString& text,
              bool* ok) {
  for (int value : order) {
    if (text == QLatin1String(names[value])) {
      if (ok) *ok = true;
      return value;
    }
  }
  if (ok) *ok = false;
  return fallback;
}

const char* const kAlignNames[] = {"LEFT", "RIGHT", "CENTER", "JUSTIFY"};
const char* const kListNames[] = {"NUMBERED", "BULLETED"};
const char* const kMethodNames[] = {"POINTER", "DETACHED", "TOOLTIP"};
const char* const kIndexNames[] = {"SECTION", "DOCUMENT", "ALL"};
const char* const kGraphicNames[] = {"XY",     "SECTORS",  "HISTOGRAM", "HISTOGRAM3D", "HISTOGRAM_BS",
                                     "HISTORS", "BARGRAPH", "XYZ",       "SURFACE",     "SECTORS3D"};
const char* const kDisplayNames[] = {"GRAPH", "LEGEND", "FULL", "NOLEGEND"};
const char* const kCurveNames[] = {"LINE", "BAR", "SECTOR", "POINTS"};

// A table of shared objects keyed by text, listed in the order of first use.
template <typename T>
struct SharedTable {
  QHash<QString, T*> byKey;
  QList<T*> inOrder;
  void clear() {
    qDeleteAll(inOrder);
    inOrder.clear();
    byKey.clear();
  }
};

SharedTable<DColor>& colorTable() {
  static SharedTable<DColor> table;
  return table;
}

SharedTable<DFont>& fontTable() {
  static SharedTable<DFont> table;
  return table;
}

// Styles: a name may be registered several times; the last one wins a search.
struct StyleTable {
  QHash<QString, DStyle*> last;
  QList<DStyle*> inOrder;
};

StyleTable& styleTable() {
  static StyleTable table;
  return table;
}

}  // namespace

QString strItemType(int type) {
  if (type < 0 || type >= DItemTypeCount || !kItemNames[type]) return QStringLiteral("<unknown-type>");
  return QString::fromLatin1(kItemNames[type]);
}

DItemType toItemType(const QString& name, bool* ok) {
  for (int i = 0; i < DItemTypeCount; ++i) {
    if (kItemNames[i] && name == QLatin1String(kItemNames[i])) {
      *ok = true;
      return DItemType(i);
    }
  }
  *ok = false;
  return DItemType(DItemTypeCount);
}

DItem::DItem(DItem* parent, DItem* next) : m_next(next), m_parent(parent) {
  if (parent) {
    if (DItemContainer* container = parent->toItemContainer()) {
      if (!container->child()) container->setChild(this);
    }
  }
}

DItemContainer::DItemContainer(DItem* parent, DItem* next, DItem* child) : DItem(parent, next), m_child(child) {
  if (child) child->setParent(this);
}

DItemContainer::~DItemContainer() {
  DItem* item = m_child;
  while (item) {
    DItem* next = item->next();
    delete item;
    item = next;
  }
}

void DItemContainer::setChild(DItem* child) {
  m_child = child;
  if (child) child->setParent(this);
}

void DItemContainer::swapChildren() {
  DItem* reversed = nullptr;
  DItem* item = m_child;
  while (item) {
    DItem* next = item->next();
    item->setNext(reversed);
    reversed = item;
    item = next;
  }
  m_child = reversed;
}

DDocument::DDocument(const QString& title, const QString& tag, DItem* child, DItem* next)
    : DTaggedItemContainer(tag, nullptr, next, child), m_title(title) {}

void DDocument::deleteDocuments(DDocument* first) {
  DItem* document = first;
  while (document) {
    DItem* next = document->next();
    delete document;
    document = next;
  }
}

DSection::DSection(const QString& tag, DItem* child) : DTaggedItemContainer(tag, nullptr, nullptr, child) {}

DSection::~DSection() {
  // Nothing else holds a section's header and footer: they go with it.
  if (m_footer != static_cast<DItem*>(m_header)) delete m_footer;
  delete m_header;
}

DTitle::DTitle(int level, const QString& tag, DItem* parent, DItem* next, DItem* child)
    : DTaggedItemContainer(tag, parent, next, child), m_level(level) {}

QString DTitle::strFullNumber() const {
  QStringList numbers;
  const DTitle* current = this;
  for (int level = m_level; level >= 0 && current; --level) {
    if (current->level() == level) {
      numbers.prepend(QString::number(current->number()));
      current = current->parentTitle();
    }
  }
  return numbers.join(QLatin1Char('.'));
}

QString DParagraph::strAlign(int align) { return nameOf(kAlignNames, 4, align); }

DParagraph::Align DParagraph::toAlign(const QString& text, bool* ok) {
  return Align(parseName(kAlignNames, {LEFT, RIGHT, CENTER, JUSTIFY}, LEFT, text, ok));
}

QString DList::strType(int type) { return nameOf(kListNames, 2, type); }

DList::Type DList::toType(const QString& text, bool* ok) {
  return Type(parseName(kListNames, {BULLETED, NUMBERED}, BULLETED, text, ok));
}

void DLink::split(QString& first, QString& second, QString& third) const {
  const QStringList parts = m_target.split(QLatin1Char(':'));
  if (parts.size() > 0) first = parts[0];
  if (parts.size() > 1) second = parts[1];
  if (parts.size() > 2) third = parts[2];
}

QString DPopupLink::strType(int type) { return nameOf(kMethodNames, 3, type); }

DPopupLink::Type DPopupLink::toType(const QString& text, bool* ok) {
  return Type(parseName(kMethodNames, {POINTER, DETACHED, TOOLTIP}, POINTER, text, ok));
}

DPopup* findPopup(DDocument* first, DLink* link) {
  if (!first || !link || link->target().isEmpty()) return nullptr;
  QString tag, section, document;
  link->split(tag, section, document);
  DDocument* doc = first;
  if (!document.isEmpty() && document != first->tag()) {
    doc = nullptr;
    for (DItem* item = first; item; item = item->next()) {
      DDocument* candidate = item->toDocument();
      if (candidate && candidate->tag() == document) {
        doc = candidate;
        break;
      }
    }
    if (!doc) return nullptr;
  }
  DSection* sect = doc->child() ? doc->child()->toSection() : nullptr;
  if (!section.isEmpty()) {
    while (sect && sect->tag() != section) {
      DItem* next = sect->next();
      sect = next ? next->toSection() : nullptr;
    }
  }
  if (!sect || tag.isEmpty()) return nullptr;
  for (DItem* item = sect->child(); item; item = item->next()) {
    DPopup* popup = item->toPopup();
    if (popup && popup->tag() == tag) return popup;
  }
  return nullptr;
}

float DTable::getColumnWidth(int column) const {
  const int n = int(m_width.size());
  // A table the updater has not counted yet counts as one column.
  const int columns = m_columns > 0 ? m_columns : 1;
  if (n == 0) return 1.0f / float(columns);
  if (unsigned(column) < unsigned(n)) return m_width[column];
  float sum = 0.0f;
  for (float w : m_width)
    if (w > 0.0f && w <= 1.0f) sum += w;
  if (sum >= 1.0f || columns <= n) return 0.0f;
  return (1.0f - sum) / float(unsigned(columns - n));
}

QString DIndex::strType(int type) { return nameOf(kIndexNames, 3, type); }

DIndex::Type DIndex::toType(const QString& text, bool* ok) {
  return Type(parseName(kIndexNames, {SECTION, DOCUMENT, ALL}, DOCUMENT, text, ok));
}

DSEntry::DSEntry(DTitle* title, const QString& text, int number, DItem* parent, DItem* next)
    : DIEntry(title, number, parent, next), m_text(text) {}

DTitle* DSEntry::title() const { return ref() ? ref()->toTitle() : nullptr; }

int DGraphic::defaultCurveType() const {
  switch (m_graphicType) {
    case SECTORS:
    case HISTORS:
    case SECTORS3D:
      return DCurve::SECTOR;
    case HISTOGRAM:
    case HISTOGRAM3D:
    case HISTOGRAM_BS:
    case BARGRAPH:
      return DCurve::BAR;
    default:
      return DCurve::LINE;
  }
}

DAxis* DGraphic::axis(const QString& name) const {
  for (DItem* item = child(); item; item = item->next()) {
    DAxis* axis = item->toAxis();
    if (axis && (name.isNull() || axis->name() == name)) return axis;
  }
  return nullptr;
}

QString DGraphic::strType(int type) { return nameOf(kGraphicNames, 10, type); }

DGraphic::Type DGraphic::toType(const QString& text, bool* ok) {
  return Type(parseName(kGraphicNames,
                        {XY, SECTORS, SECTORS3D, HISTOGRAM, HISTOGRAM3D, HISTOGRAM_BS, HISTORS, BARGRAPH, XYZ, SURFACE},
                        XY, text, ok));
}

QString DGraphic::strDisplay(int display) { return nameOf(kDisplayNames, 4, display); }

DGraphic::Display DGraphic::toDisplay(const QString& text, bool* ok) {
  return Display(parseName(kDisplayNames, {GRAPH, LEGEND, FULL, NOLEGEND}, FULL, text, ok));
}

void DAxis::setProperty(int p, float value) {
  if (p < 0 || p >= 7) return;
  m_values[p] = value;
  m_mask |= 1u << p;
}

void DAxis::unsetProperty(int p) {
  if (p >= 0 && p < 7) m_mask &= ~(1u << p);
}

QString DCurve::strType(int type) { return nameOf(kCurveNames, 4, type); }

DCurve::Type DCurve::toType(const QString& text, bool* ok) {
  return Type(parseName(kCurveNames, {LINE, BAR, SECTOR, POINTS}, LINE, text, ok));
}

DPoint::~DPoint() { setCoords(nullptr); }

void DPoint::setCoords(DCoord* coords) {
  DCoord* c = m_coords;
  while (c && c != coords) {
    DCoord* next = c->next();
    delete c;
    c = next;
  }
  m_coords = coords;
}

void DPoint::addCoord(DAxis* axis, float value) {
  m_coords = new DCoord(axis, value, m_coords);
  ++m_dimension;
}

bool DPoint::coord(const DAxis* axis, float* value) const {
  for (DCoord* c = m_coords; c; c = c->next()) {
    if (c->axis() == axis) {
      if (value) *value = c->value();
      return true;
    }
  }
  return false;
}

void DPoint::copyCoord(const DPoint* other) {
  DGraphic* graphic = nullptr;
  for (DItem* item = parent(); item && !graphic; item = item->parent()) graphic = item->toGraphic();
  if (!graphic || !other) return;
  DCoord* head = nullptr;
  DCoord* tail = nullptr;
  for (DCoord* c = other->coords(); c; c = c->next()) {
    DCoord* copy = new DCoord(c->axis() ? graphic->axis(c->axis()->name()) : nullptr, c->value());
    if (tail)
      tail->setNext(copy);
    else
      head = copy;
    tail = copy;
  }
  setCoords(head);
}

DColor::DColor(const DColor* other)
    : m_red(other ? other->m_red : 0), m_green(other ? other->m_green : 0), m_blue(other ? other->m_blue : 0) {}

bool DColor::equal(const DColor* a, const DColor* b) {
  return a && b && a->equal(b->red(), b->green(), b->blue());
}

DColor* DColor::getColor(int red, int green, int blue) {
  red &= 255;
  green &= 255;
  blue &= 255;
  SharedTable<DColor>& table = colorTable();
  const QString key = QStringLiteral("%1:%2:%3").arg(red).arg(green).arg(blue);
  DColor*& color = table.byKey[key];
  if (!color) {
    color = new DColor(red, green, blue);
    table.inOrder.append(color);
  }
  return color;
}

QList<DColor*> DColor::colors() { return colorTable().inOrder; }

void DColor::removeAll() { colorTable().clear(); }

DFont::DFont(const DFont* other)
    : m_name(other ? other->m_name : QString()), m_size(other ? other->m_size : 0),
      m_style(other ? other->m_style : 0) {}

bool DFont::equal(const DFont* a, const DFont* b) { return a && b && a->equal(b->name(), b->size(), b->style()); }

DFont* DFont::getFont(const QString& name, int size, int style) {
  SharedTable<DFont>& table = fontTable();
  // Family, size and mask with separators: joined bare, "a1" 23 and "a12" 3
  // would share one key.
  const QString key = name + QLatin1Char('\x1f') + QString::number(size) + QLatin1Char('/') + QString::number(style);
  DFont*& font = table.byKey[key];
  if (!font) {
    font = new DFont(name, size, style);
    table.inOrder.append(font);
  }
  return font;
}

QList<DFont*> DFont::fonts() { return fontTable().inOrder; }

void DFont::removeAll() { fontTable().clear(); }

DStyle::DStyle(const QString& name, DFont* font, DColor* foreColor, DColor* backColor, bool registerIt)
    : m_name(name), m_font(font), m_fore(foreColor), m_back(backColor) {
  if (registerIt) addStyle(this);
}

DStyle::DStyle(const DStyle* base, const QString& name) : m_name(name) {
  if (base) {
    m_font = base->m_font;
    m_fore = base->m_fore;
    m_back = base->m_back;
  }
}

void DStyle::compose(const DStyle* other) {
  if (!other) return;
  if (other->m_font) m_font = other->m_font;
  if (other->m_fore) m_fore = other->m_fore;
  if (other->m_back) m_back = other->m_back;
}

void DStyle::addStyle(DStyle* style) {
  if (!style) return;
  StyleTable& table = styleTable();
  table.last.insert(style->name(), style);
  table.inOrder.append(style);
}

DStyle* DStyle::search(const QString& name) { return styleTable().last.value(name, nullptr); }

QList<DStyle*> DStyle::styles() { return styleTable().inOrder; }

void DStyle::removeAll() {
  StyleTable& table = styleTable();
  QList<DStyle*> all = table.inOrder;
  table.inOrder.clear();
  table.last.clear();
  // A style registered twice is deleted once.
  std::sort(all.begin(), all.end());
  all.erase(std::unique(all.begin(), all.end()), all.end());
  qDeleteAll(all);
}
