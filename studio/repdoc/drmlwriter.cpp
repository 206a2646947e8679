// The report markup writer: tables with identifiers of their own, items one
// element a line, texts and attribute values escaped.
#include "drmlwriter.h"

#include <QSet>
#include <QTextStream>

namespace {

// Escapes `text`; the double quote too when `quote`. Every character below
// 32 or beyond ASCII becomes a reference to its code (the reader takes back
// every code, NUL and lone surrogates included).
QString escape(const QString& text, bool quote) {
  QString out;
  out.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    char32_t c = text[i].unicode();
    if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
      c = QChar::surrogateToUcs4(text[i], text[i + 1]);
      ++i;
    }
    if (c < 32 || c >= 128 || c == '&' || c == '<' || c == '>' || (quote && c == '"'))
      out += QStringLiteral("&#%1;").arg(uint(c));
    else
      out += QChar(char16_t(c));
  }
  return out;
}

// A valid XML name (ASCII subset), usable as an attribute name.
bool isXmlName(const QString& name) {
  if (name.isEmpty()) return false;
  for (qsizetype i = 0; i < name.size(); ++i) {
    const QChar c = name[i];
    const bool letter = (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
                        (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || c == QLatin1Char('_');
    const bool other = c.isDigit() || c == QLatin1Char('-') || c == QLatin1Char('.');
    if (!(letter || (i > 0 && other))) return false;
  }
  return true;
}

QString floatText(float value) { return QString::number(double(value), 'g', 6); }

}  // namespace

DRmlWriter::DRmlWriter(QTextStream& stream) : m_out(&stream) {}

QString DRmlWriter::escapeAttribute(const QString& text) { return escape(text, true); }

QString DRmlWriter::escapeText(const QString& text) { return escape(text, false); }

void DRmlWriter::collectTables(DDocument* first) {
  m_colors.clear();
  m_fonts.clear();
  m_styles.clear();
  m_colorIds.clear();
  m_fontIds.clear();
  // One entry a style name: the style a search of that name finds.
  QSet<QString> names;
  for (DStyle* style : DStyle::styles()) {
    if (names.contains(style->name())) continue;
    names.insert(style->name());
    m_styles.append(DStyle::search(style->name()));
  }
  // Styles the documents use without having them registered.
  std::vector<DItem*> stack;
  for (DItem* doc = first; doc; doc = doc->next()) stack.push_back(doc);
  while (!stack.empty()) {
    DItem* item = stack.back();
    stack.pop_back();
    DStyle* style = item->style();
    if (style && !names.contains(style->name())) {
      names.insert(style->name());
      m_styles.append(style);
    }
    if (DSection* section = item->toSection()) {
      if (section->header()) stack.push_back(section->header());
      if (section->footer()) stack.push_back(section->footer());
    }
    if (DItemContainer* c = item->toItemContainer())
      for (DItem* child = c->child(); child; child = child->next()) stack.push_back(child);
  }
  // Every shared colour and font, then the private ones of the styles.
  auto addColor = [this](DColor* color) {
    if (color && !m_colorIds.contains(color)) {
      m_colorIds.insert(color, int(m_colors.size()));
      m_colors.append(color);
    }
  };
  auto addFont = [this](DFont* font) {
    if (font && !m_fontIds.contains(font)) {
      m_fontIds.insert(font, int(m_fonts.size()));
      m_fonts.append(font);
    }
  };
  for (DColor* color : DColor::colors()) addColor(color);
  for (DFont* font : DFont::fonts()) addFont(font);
  for (DStyle* style : std::as_const(m_styles)) {
    addFont(style->font());
    addColor(style->foreColor());
    addColor(style->backColor());
  }
}

void DRmlWriter::doAll(DDocument* first) {
  collectTables(first);
  *m_out << "<REPDOC>\n";
  DIterator::doAll(first);
  *m_out << "</REPDOC>\n";
}

void DRmlWriter::doColors() {
  if (m_colors.isEmpty()) return;
  *m_out << "<COLORS>\n";
  for (DColor* color : std::as_const(m_colors)) doColor(color);
  *m_out << "</COLORS>\n";
}

void DRmlWriter::doFonts() {
  if (m_fonts.isEmpty()) return;
  *m_out << "<FONTS>\n";
  for (DFont* font : std::as_const(m_fonts)) doFont(font);
  *m_out << "</FONTS>\n";
}

void DRmlWriter::doStyles() {
  if (m_styles.isEmpty()) return;
  *m_out << "<STYLES>\n";
  for (DStyle* style : std::as_const(m_styles)) doStyle(style);
  *m_out << "</STYLES>\n";
}

void DRmlWriter::doColor(DColor* color) {
  *m_out << " <COLOR";
  attribute("ID", m_colorIds.value(color));
  attribute("R", color->red());
  attribute("G", color->green());
  attribute("B", color->blue());
  *m_out << "/>\n";
}

void DRmlWriter::doFont(DFont* font) {
  *m_out << " <FONT";
  attribute("ID", m_fontIds.value(font));
  attribute("NAME", font->name());
  attribute("SIZE", font->size());
  attribute("STYLE", font->style());
  *m_out << "/>\n";
}

void DRmlWriter::doStyle(DStyle* style) {
  *m_out << " <STYLE";
  attribute("NAME", style->name());
  if (style->font()) attribute("FONT", m_fontIds.value(style->font()));
  if (style->foreColor()) attribute("FORECOLOR", m_colorIds.value(style->foreColor()));
  if (style->backColor()) attribute("BACKCOLOR", m_colorIds.value(style->backColor()));
  *m_out << "/>\n";
}

void DRmlWriter::attribute(const char* name, const QString& value) {
  *m_out << ' ' << name << "=\"" << escapeAttribute(value) << '"';
}

void DRmlWriter::attribute(const char* name, int value) { *m_out << ' ' << name << "=\"" << value << '"'; }

void DRmlWriter::attributeFloat(const char* name, float value) {
  *m_out << ' ' << name << "=\"" << floatText(value) << '"';
}

void DRmlWriter::writeStyleAttribute(DItem* item) {
  if (item->style()) attribute("STYLE", item->style()->name());
}

void DRmlWriter::open(const char* name) { *m_out << '<' << name; }

void DRmlWriter::container(const char* name, DItem* item) {
  writeStyleAttribute(item);
  *m_out << ">\n";
  doItemChildren(item);
  *m_out << "</" << name << ">\n";
}

void DRmlWriter::empty(DItem* item) {
  writeStyleAttribute(item);
  *m_out << "/>\n";
}

void DRmlWriter::doDocument(DItem* item) {
  DDocument* doc = item->toDocument();
  if (!doc) return;
  open("DOCUMENT");
  attribute("TITLE", doc->title());
  if (!doc->tag().isNull()) attribute("TAG", doc->tag());
  container("DOCUMENT", item);
}

void DRmlWriter::doSection(DItem* item) {
  DSection* section = item->toSection();
  if (!section) return;
  open("SECTION");
  if (!section->tag().isNull()) attribute("TAG", section->tag());
  writeStyleAttribute(item);
  *m_out << ">\n";
  if (section->header()) doItem(section->header());
  if (section->footer()) doItem(section->footer());
  doItemChildren(item);
  *m_out << "</SECTION>\n";
}

void DRmlWriter::doTitle(DItem* item) {
  DTitle* title = item->toTitle();
  if (!title) return;
  open("TITLE");
  attribute("LEVEL", title->level());
  attribute("TAG", title->tag().isNull() ? QLatin1String("") : title->tag());
  container("TITLE", item);
}

void DRmlWriter::doHeader(DItem* item) {
  if (!item->toHeader()) return;
  open("HEADER");
  container("HEADER", item);
}

void DRmlWriter::doFooter(DItem* item) {
  if (!item->toFooter()) return;
  open("FOOTER");
  container("FOOTER", item);
}

void DRmlWriter::doPageBreak(DItem* item) {
  if (!item->toPageBreak()) return;
  open("PAGE_BREAK");
  empty(item);
}

void DRmlWriter::doParagraph(DItem* item) {
  DParagraph* paragraph = item->toParagraph();
  if (!paragraph) return;
  open("PARAGRAPH");
  attribute("ALIGN", paragraph->strAlign());
  container("PARAGRAPH", item);
}

void DRmlWriter::doText(DItem* item) {
  DText* text = item->toText();
  if (!text) return;
  open("TEXT");
  writeStyleAttribute(item);
  *m_out << '>' << escapeText(text->text()) << "</TEXT>\n";
}

void DRmlWriter::doImage(DItem* item) {
  DImage* image = item->toImage();
  if (!image) return;
  open("IMAGE");
  attribute("NAME", image->name());
  empty(item);
}

void DRmlWriter::doList(DItem* item) {
  DList* list = item->toList();
  if (!list) return;
  open("LIST");
  attribute("TYPE", list->strListType());
  container("LIST", item);
}

void DRmlWriter::doLink(DItem* item) {
  DLink* link = item->toLink();
  if (!link) return;
  open("LINK");
  attribute("TARGET", link->target());
  container("LINK", item);
}

void DRmlWriter::doPopupLink(DItem* item) {
  DPopupLink* link = item->toPopupLink();
  if (!link) return;
  open("POPUP_LINK");
  attribute("TARGET", link->target());
  attribute("METHOD", link->strMethodType());
  container("POPUP_LINK", item);
}

void DRmlWriter::doPopup(DItem* item) {
  DPopup* popup = item->toPopup();
  if (!popup) return;
  open("POPUP");
  attribute("TAG", popup->tag().isNull() ? QLatin1String("") : popup->tag());
  container("POPUP", item);
}

void DRmlWriter::doTag(DItem* item) {
  DTag* tag = item->toTag();
  if (!tag) return;
  open("TAG");
  attribute("NAME", tag->name());
  empty(item);
}

void DRmlWriter::doTagPointer(DItem* item) {
  DTagPointer* pointer = item->toTagPointer();
  if (!pointer) return;
  open("TAG");
  attribute("NAME", QString::number(qint64(reinterpret_cast<qintptr>(pointer->pointer()))));
  empty(item);
}

void DRmlWriter::doTable(DItem* item) {
  DTable* table = item->toTable();
  if (!table) return;
  open("TABLE");
  attribute("BORDER", table->border());
  if (table->widthLength() > 0) {
    QStringList widths;
    for (float w : table->width()) widths.append(floatText(w * 100.0f));
    attribute("WIDTH", widths.join(QLatin1Char(',')));
  }
  container("TABLE", item);
}

void DRmlWriter::doRow(DItem* item) {
  if (!item->toRow()) return;
  open("ROW");
  container("ROW", item);
}

void DRmlWriter::doCell(DItem* item) {
  DCell* cell = item->toCell();
  if (!cell) return;
  open("CELL");
  if (cell->colSpan() > 0) attribute("COLSPAN", QString::number(cell->colSpan()));
  if (cell->rowSpan() > 0) attribute("ROWSPAN", QString::number(cell->rowSpan()));
  container("CELL", item);
}

void DRmlWriter::doCellText(DItem* item) {
  DCellText* cell = item->toCellText();
  if (!cell) return;
  open("CELL_TEXT");
  if (cell->colSpan() > 0) attribute("COLSPAN", QString::number(cell->colSpan()));
  if (cell->rowSpan() > 0) attribute("ROWSPAN", QString::number(cell->rowSpan()));
  writeStyleAttribute(item);
  *m_out << '>' << escapeText(cell->text()) << "</CELL_TEXT>\n";
}

void DRmlWriter::doSummary(DItem* item) {
  DSummary* summary = item->toSummary();
  if (!summary) return;
  open("SUMMARY");
  attribute("MAX_LEVEL", summary->maxLevel());
  attribute("TYPE", summary->strIndexType());
  if (!summary->tag().isNull()) attribute("TAG", summary->tag());
  *m_out << "/>\n";
}

void DRmlWriter::doIndex(DItem* item) {
  DIndex* index = item->toIndex();
  if (!index) return;
  open("INDEX");
  attribute("ITEM", strItemType(index->indexOf()));
  attribute("TYPE", index->strIndexType());
  if (!index->tag().isNull()) attribute("TAG", index->tag());
  *m_out << "/>\n";
}

void DRmlWriter::doGraphic(DItem* item) {
  DGraphic* graphic = item->toGraphic();
  if (!graphic) return;
  open("GRAPHIC");
  attribute("TYPE", graphic->strGraphicType());
  if (!graphic->title().isNull()) attribute("TITLE", graphic->title());
  if (!graphic->tag().isNull()) attribute("TAG", graphic->tag());
  if (graphic->width() != 1.0f) attributeFloat("WIDTH", graphic->width() * 100.0f);
  if (graphic->height() != 1.0f) attributeFloat("HEIGHT", graphic->height() * 100.0f);
  if (graphic->display() != DGraphic::FULL) attribute("DISPLAY", graphic->strDisplay());
  if (graphic->graphicType() == DGraphic::XYZ || graphic->graphicType() == DGraphic::SURFACE) {
    attributeFloat("T", graphic->theta());
    attributeFloat("P", graphic->phi());
  }
  writeStyleAttribute(item);
  *m_out << ">\n";
  // Axes first: a point names axes read before it.
  for (DItem* child = graphic->child(); child; child = child->next())
    if (child->toAxis()) doItem(child);
  for (DItem* child = graphic->child(); child; child = child->next())
    if (!child->toAxis()) doItem(child);
  *m_out << "</GRAPHIC>\n";
}

void DRmlWriter::doAxis(DItem* item) {
  DAxis* axis = item->toAxis();
  if (!axis) return;
  open("AXIS");
  attribute("NAME", axis->name());
  if (!axis->unit().isNull()) attribute("UNIT", axis->unit());
  if (!axis->title().isNull()) attribute("TITLE", axis->title());
  static const struct {
    const char* name;
    int property;
  } properties[] = {{"MIN", DAxis::MIN}, {"MAX", DAxis::MAX}, {"UNITS", DAxis::UNITS}, {"LINES", DAxis::LINES},
                    {"DOTS", DAxis::DOTS}};
  for (const auto& p : properties)
    if (axis->hasProperty(p.property)) attributeFloat(p.name, axis->property(p.property));
  empty(item);
}

void DRmlWriter::doCurve(DItem* item) {
  DCurve* curve = item->toCurve();
  if (!curve) return;
  open("CURVE");
  attribute("TYPE", curve->strCurveType());
  attribute("NAME", curve->name().isNull() ? QLatin1String("") : curve->name());
  container("CURVE", item);
}

void DRmlWriter::doPoint(DItem* item) {
  DPoint* point = item->toPoint();
  if (!point) return;
  open("POINT");
  // A coordinate is an attribute named after its axis: an axis whose name
  // is no XML name, or a second coordinate on one axis, cannot be written.
  QSet<QString> written;
  for (DCoord* c = point->coords(); c; c = c->next()) {
    if (!c->axis()) continue;
    const QString name = c->axis()->name();
    if (!isXmlName(name) || written.contains(name)) continue;
    written.insert(name);
    *m_out << ' ' << name << "=\"" << floatText(c->value()) << '"';
  }
  *m_out << "/>";
}
