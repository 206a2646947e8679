// Reading the HTML configuration, and the HTML variables of its valuator.
#include "dhtmlres.h"

#include "toolkit/qdres.h"

#include <QCoreApplication>
#include <QTextStream>

namespace {

const char* const kHtmlNames[] = {
    "HTML_FILE_NAME",  "HTML_TITLE_LEVEL", "HTML_LIST_TYPE",    "HTML_LINK",          "HTML_TABLE_WIDTH",
    "HTML_CELL_COLSPAN", "HTML_CELL_ROWSPAN", "HTML_CELL_WIDTH", "HTML_BACK_COLOR",    "HTML_FORE_COLOR",
    "HTML_BGCOLOR",    "HTML_COLOR",       "HTML_GRAPHIC_WIDTH", "HTML_GRAPHIC_HEIGHT", "HTML_GRAPHIC_FILE_NAME",
    "HTML_PNG_FILE_NAME"};

// A string written with HTML escapes.
class DVHtmlStr : public DVStr {
public:
  using DVStr::DVStr;
  void generate(QTextStream& stream) const override { stream << DHTMLValuator::escape(value()); }
};

QString trRes(const char* text) { return QCoreApplication::translate("DHTMLRes", text, "Error Message"); }

[[noreturn]] void fail(const QString& message) { throw DHTMLRes::Error{message}; }

// The child named `key` among `first` and its siblings.
QDRes* find(QDRes* first, const char* key) { return first ? first->search(key) : nullptr; }

// The first child of the group `key`; null when absent; throws when not a group.
QDRes* childOfGroup(QDRes* first, const char* key, const QString& message, bool* present = nullptr) {
  QDRes* entry = find(first, key);
  if (present) *present = entry != nullptr;
  if (!entry) return nullptr;
  QDResGroup* group = entry->toResGroup();
  if (!group) fail(message);
  return group->child();
}

std::unique_ptr<DVarExpr> expression(QDRes* entry, DValuator* valuator) {
  auto expr = std::make_unique<DVarExpr>();
  if (!expr->fromResources(entry, valuator)) return nullptr;
  return expr;
}

std::unique_ptr<DVarExpr> templateOf(QDRes* first, const char* key, DValuator* valuator) {
  return expression(find(first, key), valuator);
}

}  // namespace

// ---------------------------------------------------------------- valuator

QString DHTMLValuator::escape(const QString& text) {
  QString out;
  out.reserve(text.size());
  for (QChar c : text) {
    switch (c.unicode()) {
      case '&': out += QLatin1String("&amp;"); break;
      case '<': out += QLatin1String("&lt;"); break;
      case '>': out += QLatin1String("&gt;"); break;
      case '"': out += QLatin1String("&quot;"); break;
      case '\'': out += QLatin1String("&#39;"); break;
      default: out += c;
    }
  }
  return out;
}

DVar* DHTMLValuator::makeString(int id, const QString& value) { return new DVHtmlStr(id, value); }

void DHTMLValuator::setGraphicNamePrefix(const QString& prefix) { m_graphicPrefix = prefix; }

QString DHTMLValuator::strVarType(int id, bool ownOnly) const {
  if (id >= HTML_FILE_NAME && id <= LAST_HTML_VAR) return QString::fromLatin1(kHtmlNames[id - HTML_FILE_NAME]);
  if (ownOnly) return QString(QLatin1String(""));
  return DValuator::strVarType(id, false);
}

int DHTMLValuator::toVarType(const QString& name, bool ownOnly) const {
  for (int i = HTML_FILE_NAME; i <= LAST_HTML_VAR; ++i)
    if (name == QLatin1String(kHtmlNames[i - HTML_FILE_NAME])) return i;
  return ownOnly ? -1 : DValuator::toVarType(name, false);
}

QString dHtmlFileName(const QString& tag, const QString& extension) {
  auto safe = [](const QString& text, bool leadingDot) {
    QString out = text;
    for (qsizetype i = 0; i < out.size(); ++i) {
      const QChar c = out[i];
      const bool ok = (c.unicode() < 128 && c.isLetterOrNumber()) || c == QLatin1Char('-') ||
                      c == QLatin1Char('_') || (c == QLatin1Char('.') && (i > 0 || leadingDot));
      if (!ok) out[i] = QLatin1Char('_');
    }
    return out;
  };
  return (tag.isEmpty() ? QStringLiteral("_") : safe(tag, false)) + safe(extension, true);
}

QString DHTMLValuator::sectionFileName(const QString& section) const {
  return dHtmlFileName(section, m_fileExtension);
}

QString DHTMLValuator::htmlLink(DLink* link, QString& tag, QString& section, QString& document) const {
  link->split(tag, section, document);
  QString reference;
  if (!section.isEmpty()) reference = sectionFileName(section);
  if (!tag.isEmpty()) reference += QLatin1Char('#') + tag;
  return reference;
}

void DHTMLValuator::htmlColor(QString& hex, QString& attribute, const QString& attributeName, DColor* color) const {
  if (!color) {
    hex = QStringLiteral("#000000");
    attribute = QLatin1String("");
    return;
  }
  hex = QStringLiteral("#%1%2%3")
            .arg(color->red(), 2, 16, QLatin1Char('0'))
            .arg(color->green(), 2, 16, QLatin1Char('0'))
            .arg(color->blue(), 2, 16, QLatin1Char('0'))
            .toUpper();
  attribute = attributeName + QStringLiteral("=\"") + hex + QLatin1Char('"');
}

void DHTMLValuator::insertColors(const DStyle* style) {
  QString hex, attribute;
  htmlColor(hex, attribute, QStringLiteral("BGCOLOR"), style ? style->backColor() : nullptr);
  insertVar(new DVStr(HTML_BACK_COLOR, hex));
  insertVar(new DVStr(HTML_BGCOLOR, attribute));
  htmlColor(hex, attribute, QStringLiteral("COLOR"), style ? style->foreColor() : nullptr);
  insertVar(new DVStr(HTML_FORE_COLOR, hex));
  insertVar(new DVStr(HTML_COLOR, attribute));
}

void DHTMLValuator::insertPercent(int from, int id) {
  DVar* var = search(from);
  DVFloat* f = var ? var->toVFloat() : nullptr;
  if (f) insertVar(new DVInt(id, int(f->value() * 100.0f)));
}

void DHTMLValuator::doDocument(DItem* item) {
  insertColors(item->style());
  DValuator::doDocument(item);
}

void DHTMLValuator::doSection(DItem* item) {
  insertColors(item->style());
  DValuator::doSection(item);
}

void DHTMLValuator::doTitle(DItem* item) {
  DValuator::doTitle(item);
  if (DTitle* t = item->toTitle()) insertVar(new DVInt(HTML_TITLE_LEVEL, std::min(m_maxTitleLevel, t->level() + 1)));
}

void DHTMLValuator::doList(DItem* item) {
  DValuator::doList(item);
  DList* l = item->toList();
  if (!l) return;
  const char* tag = l->listType() == DList::NUMBERED ? "OL" : l->listType() == DList::BULLETED ? "UL" : nullptr;
  insertVar(new DVStr(HTML_LIST_TYPE, tag ? QString::fromLatin1(tag) : QString()));
}

void DHTMLValuator::doLink(DItem* item) {
  DValuator::doLink(item);
  if (DLink* link = item->toLink()) {
    QString tag, section, document;
    insertString(HTML_LINK, htmlLink(link, tag, section, document));
  }
}

void DHTMLValuator::doTable(DItem* item) {
  DValuator::doTable(item);
  insertColors(item->style());
  insertPercent(TABLE_WIDTH, HTML_TABLE_WIDTH);
}

// The style of a row or cell composed with those of its row and table.
static DStyle composedStyle(DItem* item) {
  DStyle style;
  DItem* row = item->toRow() ? item : (item->parent() && item->parent()->toRow() ? item->parent() : nullptr);
  DItem* table = row && row->parent() ? row->parent() : nullptr;
  if (table && table->toTable()) style.compose(table->style());
  if (row && row != item) style.compose(row->style());
  style.compose(item->style());
  return style;
}

void DHTMLValuator::doRow(DItem* item) {
  DValuator::doRow(item);
  const DStyle style = composedStyle(item);
  insertColors(&style);
}

void DHTMLValuator::doCell(DItem* item) {
  DValuator::doCell(item);
  DCell* cell = item->toCell();
  if (!cell) return;
  const DStyle style = composedStyle(item);
  insertColors(&style);
  insertVar(new DVInt(HTML_CELL_COLSPAN, int(cell->colSpan()) + 1));
  insertVar(new DVInt(HTML_CELL_ROWSPAN, int(cell->rowSpan()) + 1));
  insertPercent(CELL_WIDTH, HTML_CELL_WIDTH);
}

void DHTMLValuator::doCellText(DItem* item) { doCell(item); }

void DHTMLValuator::doPopup(DItem* item) {
  DValuator::doPopup(item);
  insertColors(item->style());
}

void DHTMLValuator::doGraphic(DItem* item) {
  DValuator::doGraphic(item);
  DGraphic* g = item->toGraphic();
  if (!g) return;
  insertVar(new DVInt(HTML_GRAPHIC_WIDTH, int(g->width() * 100.0f)));
  insertVar(new DVInt(HTML_GRAPHIC_HEIGHT, int(g->height() * 100.0f)));
  // Pictures are numbered in writing order: the same report gives the same
  // names, and two charts never share one.
  insertString(HTML_GRAPHIC_FILE_NAME, m_graphicPrefix + QStringLiteral("img") + QString::number(++m_graphicCount, 16));
}

// ---------------------------------------------------------------- configuration

DHTMLRes::DHTMLRes() { clear(); }

DHTMLRes::~DHTMLRes() = default;

void DHTMLRes::clear() {
  for (auto& t : m_templates) t.reset();
  for (auto& kind : m_indexTemplates)
    for (auto& t : kind) t.reset();
  m_imageReplace.reset();
  m_textReplace.reset();
  m_ttFonts.clear();
  m_fileExtension = QStringLiteral(".html");
  m_titleMaxLevel = 5;
  m_pageWidth = 500;
  m_bargraphHeight = -1;
}

DVarExpr* DHTMLRes::indexBegin(int kind) const {
  DVarExpr* e = kind >= 0 && kind < DItemTypeCount ? m_indexTemplates[0][kind].get() : nullptr;
  return e ? e : get(IndexBegin);
}

DVarExpr* DHTMLRes::indexEnd(int kind) const {
  DVarExpr* e = kind >= 0 && kind < DItemTypeCount ? m_indexTemplates[1][kind].get() : nullptr;
  return e ? e : get(IndexEnd);
}

DVarExpr* DHTMLRes::indexEntry(int kind) const {
  DVarExpr* e = kind >= 0 && kind < DItemTypeCount ? m_indexTemplates[2][kind].get() : nullptr;
  return e ? e : get(IndexEntry);
}

DVarExpr* DHTMLRes::popupLinkBegin(int method) const {
  if (method < 0 || method > 2) return nullptr;
  return get(Key(PopupPointerBegin + 2 * method));
}

DVarExpr* DHTMLRes::popupLinkEnd(int method) const {
  if (method < 0 || method > 2) return nullptr;
  return get(Key(PopupPointerEnd + 2 * method));
}

const DHTMLReplace* DHTMLRes::imageReplace(const QString& name) const {
  for (const DHTMLReplace* r = m_imageReplace.get(); r; r = r->next.get())
    if (r->name == name) return r;
  return nullptr;
}

const DHTMLReplace* DHTMLRes::textReplace(char16_t code) const {
  for (const DHTMLReplace* r = m_textReplace.get(); r; r = r->next.get())
    if (r->code == code) return r;
  return nullptr;
}

DVarExpr* DHTMLRes::imageGen(const QString& name) const {
  if (const DHTMLReplace* r = imageReplace(name)) return r->expr.get();
  return get(ImageText);
}

void DHTMLRes::fromResources(QDRes* entry, DValuator* valuator) {
  clear();
  if (!entry || !entry->isTag("dhtml")) return;
  QDResGroup* top = entry->toResGroup();
  if (!top) fail(trRes("dhtml must be a group."));
  QDRes* dhtml = top->child();

  if (QDRes* tt = find(dhtml, "tt_font")) {
    QDResList* list = tt->toResList();
    if (!list) fail(trRes("dhtml.font_tt must be a list of strings."));
    for (QDRes* e = list->child(); e; e = e->next())
      if (QDResString* s = e->toResString()) m_ttFonts.append(s->value());
  }

  auto group = [&](const char* key, std::initializer_list<std::pair<const char*, Key>> keys, QDRes** out = nullptr) {
    QDRes* first = childOfGroup(dhtml, key, QStringLiteral("dhtml.%1 must be a group").arg(QLatin1String(key)));
    if (out) *out = first;
    for (const auto& [name, slot] : keys) m_templates[slot] = templateOf(first, name, valuator);
    return first;
  };

  {
    QDRes* first = childOfGroup(dhtml, "title", QStringLiteral("dhtml.title must be a group"));
    if (QDRes* max = find(first, "max_level")) {
      QDResInt* i = max->toResInt();
      if (!i) fail(trRes("dhtml.title.max_level must ne a string."));
      m_titleMaxLevel = i->value();
    }
    m_templates[TitleBegin] = templateOf(first, "begin", valuator);
    m_templates[TitleEnd] = templateOf(first, "end", valuator);
  }
  group("paragraph", {{"begin", ParagraphBegin}, {"end", ParagraphEnd}});
  {
    QDRes* first = childOfGroup(dhtml, "image", QStringLiteral("dhtml.image must be a group"));
    for (QDRes* e = first; e; e = e->next()) {
      if (e->isTag("replace")) {
        QDResList* list = e->toResList();
        if (!list) fail(trRes("dhtml.image.replace must be a list."));
        QDResString* name = list->at(0) ? list->at(0)->toResString() : nullptr;
        if (!name) fail(trRes("dhtml.image.replace first element must be a string."));
        std::unique_ptr<DVarExpr> expr = expression(list->at(1), valuator);
        if (!expr) fail(trRes("dhtml.image.replace second element must be a list of string/identifier."));
        auto node = std::make_unique<DHTMLReplace>();
        node->expr = std::move(expr);
        node->name = name->value();
        node->next = std::move(m_imageReplace);
        m_imageReplace = std::move(node);
      } else if (e->isTag("text") || e->isTag("png")) {
        const bool text = e->isTag("text");
        std::unique_ptr<DVarExpr>& slot = m_templates[text ? ImageText : ImagePNG];
        if (slot) fail(text ? trRes("dhtml.image.text already defined.") : trRes("dhtml.image.png already defined."));
        slot = expression(e, valuator);
      }
    }
  }
  group("list", {{"begin", ListBegin}, {"end", ListEnd}, {"item_begin", ListItemBegin}, {"item_end", ListItemEnd}});
  group("page_break", {{"text", PageBreakText}});
  group("tag", {{"text", TagText}});
  group("tag_pointer", {{"text", TagPointerText}});
  group("popup", {{"begin", PopupBegin}, {"end", PopupEnd}});
  group("table", {{"begin", TableBegin}, {"end", TableEnd}});
  group("row", {{"begin", RowBegin}, {"end", RowEnd}});
  group("cell_text", {{"begin", CellTextBegin}, {"end", CellTextEnd}});
  group("cell", {{"begin", CellBegin}, {"end", CellEnd}});
  group("summary", {{"begin", SummaryBegin}, {"end", SummaryEnd}});
  group("summary_entry", {{"begin", SEntryBegin}, {"end", SEntryEnd}});
  {
    QDRes* first = group("index", {{"begin", IndexBegin}, {"end", IndexEnd}, {"entry", IndexEntry}});
    for (int kind = 0; kind < DItemTypeCount; ++kind) {
      const QByteArray name = strItemType(kind).toLatin1();
      QDRes* sub = find(first, name.constData());
      if (!sub) continue;
      QDResGroup* g = sub->toResGroup();
      if (!g)
        fail(QCoreApplication::translate("DHTMLRes", "dhtml.index.%1 must be a group.", "Error Message, %1 is the tag name")
                 .arg(QString::fromLatin1(name)));
      m_indexTemplates[0][kind] = templateOf(g->child(), "begin", valuator);
      m_indexTemplates[1][kind] = templateOf(g->child(), "end", valuator);
      m_indexTemplates[2][kind] = templateOf(g->child(), "entry", valuator);
    }
  }
  group("section", {{"begin", SectionBegin}, {"end", SectionEnd}});
  group("document", {{"begin", DocumentBegin}, {"end", DocumentEnd}});
  group("link", {{"begin", LinkBegin}, {"end", LinkEnd}});
  {
    QDRes* first = childOfGroup(dhtml, "popup_link", QStringLiteral("dhtml.popup_link must be a group"));
    static const char* const methods[3] = {"pointer", "detached", "tooltip"};
    for (int m = 0; m < 3; ++m) {
      QDRes* sub = childOfGroup(first, methods[m],
                                QStringLiteral("dhtml.popup_link.%1 must be a group").arg(QLatin1String(methods[m])));
      m_templates[PopupPointerBegin + 2 * m] = templateOf(sub, "begin", valuator);
      m_templates[PopupPointerEnd + 2 * m] = templateOf(sub, "end", valuator);
    }
  }
  {
    QDRes* first = group("graphic", {{"text", GraphicText}});
    if (QDRes* w = find(first, "page_width"))
      if (QDResInt* i = w->toResInt()) m_pageWidth = i->value();
    if (QDRes* h = find(first, "bargraph_height"))
      if (QDResInt* i = h->toResInt()) m_bargraphHeight = i->value();
  }
  {
    QDRes* first = group("file", {{"begin", FileBegin}, {"end", FileEnd}});
    if (QDRes* ext = find(first, "extension")) {
      QDResString* s = ext->toResString();
      if (!s) fail(trRes("dhtml.file.extension must be a defined string."));
      m_fileExtension = s->value();
    }
  }
  {
    QDRes* first = childOfGroup(dhtml, "convert_text", QStringLiteral("dhtml.convert_text must be a group"));
    m_templates[TextFirstSpace] = templateOf(first, "first_space", valuator);
    m_templates[TextExtraSpace] = templateOf(first, "extra_space", valuator);
    for (QDRes* e = first; e; e = e->next()) {
      if (!e->isTag("replace")) continue;
      QDResList* list = e->toResList();
      if (!list) fail(trRes("dhtml.convert_text.replace must be a list of two elements."));
      QDResChar* c = list->at(0) ? list->at(0)->toResChar() : nullptr;
      if (!c) fail(trRes("dhtml.convert_text.replace must have a char as first element."));
      std::unique_ptr<DVarExpr> expr = expression(list->at(1), valuator);
      if (!expr) fail(trRes("dhtml.convert_text.replace second element must be a list of string/identifier."));
      auto node = std::make_unique<DHTMLReplace>();
      node->expr = std::move(expr);
      node->code = c->value().unicode();
      node->next = std::move(m_textReplace);
      m_textReplace = std::move(node);
    }
  }
}
