// The report markup reader: attribute parsing, element dispatch, building
// and linking of items, the tables of a read, and error reports.
#include "drmlreader.h"

#include "diterator.h"

#include <QCoreApplication>
#include <QFile>
#include <QXmlAttributes>
#include <QXmlInputSource>

#include <cmath>
#include <cstdio>

namespace {

enum TableIds { IdRepdoc = 1000, IdColors = 1001, IdFonts = 1002, IdStyles = 1003, IdColor = 1004, IdFont = 1005,
                IdStyle = 1006 };

QString tr(const char* context, const char* text) { return QCoreApplication::translate(context, text); }

QString trHandler(const char* text) { return tr("DRmlHandler", text); }

QString badValue(const char* context, const QString& name) {
  return tr(context, "bad %1 attribute value.").arg(name);
}

// Attribute declarations shared by several elements.
struct StyleAtt : DXmlAttString {
  StyleAtt() : DXmlAttString(QStringLiteral("STYLE"), false) {}
};

// Pieces of a WIDTH value as fractions; false when a piece is no number.
bool parseWidths(const QString& text, QVector<float>& widths) {
  const QStringList pieces = text.split(QLatin1Char(','));
  for (qsizetype i = 0; i < pieces.size(); ++i) {
    const QString piece = pieces[i].trimmed();
    if (i == pieces.size() - 1 && pieces[i].isEmpty()) break;
    bool ok = false;
    const float value = piece.toFloat(&ok);
    if (!ok || !std::isfinite(value)) return false;
    widths.append(value * 0.01f);
  }
  return true;
}

}  // namespace

bool DXmlAttString::parse(const QString& name, const QString& value, bool* error, QString&) {
  *error = false;
  if (name != this->name()) return false;
  m_value = value;
  setDefined();
  return true;
}

bool DXmlAttInt::parse(const QString& name, const QString& value, bool* error, QString& message) {
  *error = false;
  if (name != this->name()) return false;
  bool ok = false;
  const int v = value.toInt(&ok, 10);
  if (ok && v >= m_min && v <= m_max) {
    m_value = v;
    setDefined();
  } else {
    *error = true;
    message = badValue("DXmlAttInt", name);
  }
  return true;
}

bool DXmlAttFloat::parse(const QString& name, const QString& value, bool* error, QString& message) {
  *error = false;
  if (name != this->name()) return false;
  bool ok = false;
  const float v = value.toFloat(&ok);
  // Infinite or not-a-number values would reach the chart loops and sizes.
  if (ok && std::isfinite(v) && v >= m_min && v <= m_max) {
    m_value = v;
    setDefined();
  } else {
    *error = true;
    message = badValue("DXmlAttFloat", name);
  }
  return true;
}

bool DXmlAttList::parse(const QXmlAttributes& attributes, QString& message) {
  for (DXmlAttribute* a : m_list) a->reset();
  for (int i = 0; i < attributes.count(); ++i) {
    const QString name = attributes.qName(i);
    const QString value = attributes.value(i);
    bool claimed = false;
    for (DXmlAttribute* a : m_list) {
      bool error = false;
      if (a->parse(name, value, &error, message)) {
        if (error) return false;
        claimed = true;
        break;
      }
    }
    if (!claimed) {
      message = tr("DXmlAttList", "unknown attribute \"%1\"").arg(name);
      return false;
    }
  }
  for (DXmlAttribute* a : m_list) {
    if (a->required() && !a->defined()) {
      message = tr("DXmlAttList", "missing %1 attribute.").arg(a->name());
      return false;
    }
  }
  return true;
}

// ---------------------------------------------------------------- handler

DRmlHandler::DRmlHandler() = default;

DRmlHandler::~DRmlHandler() = default;

int DRmlHandler::elementId(const QString& name) {
  bool ok = false;
  const int id = toItemType(name, &ok);
  if (ok) return id;
  static const char* const tables[] = {"REPDOC", "COLORS", "FONTS", "STYLES", "COLOR", "FONT", "STYLE"};
  for (int i = 0; i < 7; ++i)
    if (name == QLatin1String(tables[i])) return IdRepdoc + i;
  return -1;
}

bool DRmlHandler::fail(const QString& message) {
  m_message = message;
  return false;
}

bool DRmlHandler::startDocument() {
  m_elements.clear();
  m_message = QLatin1String("");
  m_colors.clear();
  m_fonts.clear();
  m_localColors.clear();
  m_localFonts.clear();
  m_axes.clear();
  m_styleTable.clear();
  for (DStyle* style : m_styles)
    if (style) m_styleTable.insert(style->name(), style);
  m_items.clear();
  m_first = nullptr;
  m_lastDocument = nullptr;
  m_current = nullptr;
  m_axisGraphic = nullptr;
  m_graphicAxes.clear();
  m_error = false;
  return true;
}

bool DRmlHandler::endDocument() {
  if (m_first) {
    DUpdater updater;
    updater.doAll(m_first);
  }
  return true;
}

bool DRmlHandler::startElement(const QString&, const QString&, const QString& qName,
                               const QXmlAttributes& attributes) {
  const int id = elementId(qName);
  if (id < 0) return fail(trHandler("Unknown element \"%1\"").arg(qName));
  // Every visitor of the library descends recursively: refuse what would
  // exhaust the call stack.
  if (m_elements.size() >= size_t(MaxDepth)) return fail(trHandler("elements nested too deeply."));
  switch (id) {
    case IdRepdoc:
      if (!m_elements.empty()) return fail(trHandler("nested REPDOC element.\n"));
      m_elements.push_back(id);
      return true;
    case IdColors:
    case IdFonts:
    case IdStyles:
      if (m_elements.size() >= 2) return fail(trHandler("misplaced %1 element.\n").arg(qName));
      m_elements.push_back(id);
      return true;
    case IdColor:
      return defineColor(attributes);
    case IdFont:
      return defineFont(attributes);
    case IdStyle:
      return defineStyle(attributes);
    case ItemDocument:
      return startDDocument(attributes);
    case ItemHeader:
      return startDHeader(attributes, false);
    case ItemFooter:
      return startDHeader(attributes, true);
    default:
      break;
  }
  if (m_elements.empty() || !DChecker::maybeChildOf(m_elements.back(), id))
    return fail(trHandler("Element \"%1\" is not at the right place.").arg(qName));
  if (id == ItemPoint) return startDPoint(attributes);
  return startDItem(id, qName, attributes);
}

bool DRmlHandler::openItem(int id, const QString& name) {
  if (m_elements.size() < 2) return fail(trHandler("misplaced %1 element.").arg(name));
  m_elements.push_back(id);
  return true;
}

bool DRmlHandler::resolveStyle(DItem* item, const DXmlAttString* style) {
  if (!style || !style->defined()) return true;
  DStyle* found = m_styleTable.value(style->value(), nullptr);
  if (!found) found = DStyle::search(style->value());
  if (!found) return fail(tr("DRmlReaderAttStyle", "undefined STYLE name."));
  item->setStyle(found);
  return true;
}

bool DRmlHandler::addChild(Family& family, DItem* item) {
  if (family.last) {
    family.last->setNext(item);
    item->setParent(family.last->parent());
  } else {
    DItemContainer* container = family.item->toItemContainer();
    if (!container) {
      m_message = tr("DRmlReaderItemFamily", "Internal: trying to add child to a non container item.");
      return false;
    }
    container->setChild(item);
  }
  family.last = item;
  return true;
}

bool DRmlHandler::endDItem(DItem* item, const DXmlAttString* style) {
  if (!resolveStyle(item, style) || m_items.empty() || !addChild(m_items.back(), item)) {
    delete item;
    return false;
  }
  m_items.push_back(Family{item});
  m_current = item;
  return true;
}

bool DRmlHandler::startDDocument(const QXmlAttributes& attributes) {
  if (m_elements.size() != 1) return fail(trHandler("misplaced DOCUMENT element."));
  m_elements.push_back(ItemDocument);
  DXmlAttString title(QStringLiteral("TITLE"), true), tag(QStringLiteral("TAG"), false);
  StyleAtt style;
  DXmlAttList list;
  list.append(&title);
  list.append(&tag);
  list.append(&style);
  if (!list.parse(attributes, m_message)) return false;
  auto* document = new DDocument(title.value(), tag.value());
  if (!resolveStyle(document, &style)) {
    delete document;
    return false;
  }
  if (m_lastDocument)
    m_lastDocument->setNext(document);
  else
    m_first = document;
  m_lastDocument = document;
  m_items.push_back(Family{document});
  m_current = document;
  return true;
}

bool DRmlHandler::startDHeader(const QXmlAttributes& attributes, bool footer) {
  const QString name = footer ? QStringLiteral("FOOTER") : QStringLiteral("HEADER");
  if (!openItem(footer ? ItemFooter : ItemHeader, name)) return false;
  StyleAtt style;
  DXmlAttList list;
  list.append(&style);
  if (!list.parse(attributes, m_message)) return false;
  DSection* section = m_items.empty() ? nullptr : m_items.back().item->toSection();
  if (!section)
    return fail(footer ? trHandler("FOOTER can't find current section.\n")
                       : trHandler("HEADER can't find current section.\n"));
  if (footer ? section->footer() != nullptr : section->header() != nullptr)
    return fail(footer ? trHandler("FOOTER already defined for this section.\n")
                       : trHandler("HEADER already defined for this section.\n"));
  DItemContainer* item = footer ? static_cast<DItemContainer*>(new DFooter) : new DHeader;
  if (!resolveStyle(item, &style)) {
    delete item;
    return false;
  }
  item->setParent(section);
  if (footer)
    section->setFooter(item->toFooter());
  else
    section->setHeader(item->toHeader());
  m_items.push_back(Family{item});
  m_current = item;
  return true;
}

bool DRmlHandler::startDPoint(const QXmlAttributes& attributes) {
  if (!openItem(ItemPoint, QStringLiteral("POINT"))) return false;
  std::vector<std::pair<DAxis*, float>> coords;
  for (int i = 0; i < attributes.count(); ++i) {
    const QString axisName = attributes.qName(i);
    DAxis* axis = m_axes.value(axisName, nullptr);
    if (!axis) return fail(trHandler("undefined axis ") + axisName);
    bool ok = false;
    const float value = attributes.value(i).toFloat(&ok);
    if (!ok || !std::isfinite(value)) return fail(trHandler("Bad coord. value for axis %1").arg(axisName));
    coords.emplace_back(axis, value);
  }
  auto* point = new DPoint;
  // addCoord prepends: adding from the last attribute keeps attribute order.
  for (auto it = coords.rbegin(); it != coords.rend(); ++it) point->addCoord(it->first, it->second);
  return endDItem(point, nullptr);
}

bool DRmlHandler::startDItem(int id, const QString& name, const QXmlAttributes& attributes) {
  if (!openItem(id, name)) return false;
  StyleAtt style;
  DXmlAttList list;
  DItem* item = nullptr;
  auto parse = [&](std::initializer_list<DXmlAttribute*> atts) {
    for (DXmlAttribute* a : atts) list.append(a);
    list.append(&style);
    return list.parse(attributes, m_message);
  };
  switch (id) {
    case ItemSection: {
      DXmlAttString tag(QStringLiteral("TAG"), false);
      if (!parse({&tag})) return false;
      item = new DSection(tag.value());
      break;
    }
    case ItemTitle: {
      // Levels beyond the updater's title stack are refused, not wrapped.
      DXmlAttInt level(QStringLiteral("LEVEL"), true, 0, 0, DUpdater::MaxTitleLevel);
      DXmlAttString tag(QStringLiteral("TAG"), false);
      if (!parse({&level, &tag})) return false;
      item = new DTitle(level.value(), tag.value());
      break;
    }
    case ItemPageBreak:
    case ItemRow:
      if (!parse({})) return false;
      item = id == ItemRow ? static_cast<DItem*>(new DRow) : new DPageBreak;
      break;
    case ItemParagraph: {
      DXmlAttEnum<DParagraph::Align> align(QStringLiteral("ALIGN"), false, &DParagraph::toAlign, DParagraph::LEFT);
      if (!parse({&align})) return false;
      item = new DParagraph(align.value());
      break;
    }
    case ItemText:
      if (!parse({})) return false;
      item = new DText;
      break;
    case ItemImage: {
      DXmlAttString imageName(QStringLiteral("NAME"), true);
      if (!parse({&imageName})) return false;
      item = new DImage(imageName.value());
      break;
    }
    case ItemList: {
      DXmlAttEnum<DList::Type> type(QStringLiteral("TYPE"), true, &DList::toType, DList::BULLETED);
      if (!parse({&type})) return false;
      item = new DList(type.value());
      break;
    }
    case ItemLink: {
      DXmlAttString target(QStringLiteral("TARGET"), true);
      if (!parse({&target})) return false;
      item = new DLink(target.value());
      break;
    }
    case ItemPopupLink: {
      DXmlAttString target(QStringLiteral("TARGET"), true);
      DXmlAttEnum<DPopupLink::Type> method(QStringLiteral("METHOD"), true, &DPopupLink::toType, DPopupLink::POINTER);
      if (!parse({&target, &method})) return false;
      item = new DPopupLink(target.value(), method.value());
      break;
    }
    case ItemPopup: {
      DXmlAttString tag(QStringLiteral("TAG"), true);
      if (!parse({&tag})) return false;
      item = new DPopup(tag.value());
      break;
    }
    case ItemTag: {
      DXmlAttString tagName(QStringLiteral("NAME"), true);
      if (!parse({&tagName})) return false;
      item = new DTag(tagName.value());
      break;
    }
    case ItemTable: {
      DXmlAttInt border(QStringLiteral("BORDER"), false, 0, -128, 127);
      DXmlAttString width(QStringLiteral("WIDTH"), false);
      if (!parse({&border, &width})) return false;
      QVector<float> widths;
      if (width.defined() && !parseWidths(width.value(), widths)) return fail(trHandler("can't parse table width."));
      auto* table = new DTable(border.value());
      if (width.defined()) table->setWidth(widths);
      item = table;
      break;
    }
    case ItemCell:
    case ItemCellText: {
      // A column span reaches at most the last of a row's 100 columns; a row
      // span at most what an HTML table takes.
      DXmlAttInt rowSpan(QStringLiteral("ROWSPAN"), false, 0, 0, 65533);
      DXmlAttInt colSpan(QStringLiteral("COLSPAN"), false, 0, 0, DUpdater::RowSlots - 1);
      if (!parse({&rowSpan, &colSpan})) return false;
      if (id == ItemCell)
        item = new DCell(unsigned(colSpan.value()), unsigned(rowSpan.value()));
      else
        item = new DCellText(QString(), unsigned(colSpan.value()), unsigned(rowSpan.value()));
      break;
    }
    case ItemIndex:
    case ItemSummary: {
      DXmlAttString of(QStringLiteral("ITEM"), true);
      DXmlAttInt maxLevel(QStringLiteral("MAX_LEVEL"), true);
      DXmlAttEnum<DIndex::Type> type(QStringLiteral("TYPE"), false, &DIndex::toType, DIndex::DOCUMENT);
      DXmlAttString tag(QStringLiteral("TAG"), false);
      if (!parse({id == ItemIndex ? static_cast<DXmlAttribute*>(&of) : &maxLevel, &type, &tag})) return false;
      if (id == ItemSummary) {
        item = new DSummary(tag.value(), maxLevel.value(), type.value());
      } else {
        bool ok = false;
        const DItemType kind = toItemType(of.value(), &ok);
        if (!ok) return fail(trHandler("bad value for ITEM attribute."));
        item = new DIndex(tag.value(), kind, type.value());
      }
      break;
    }
    case ItemGraphic: {
      DXmlAttEnum<DGraphic::Type> type(QStringLiteral("TYPE"), true, &DGraphic::toType, DGraphic::XY);
      DXmlAttString title(QStringLiteral("TITLE"), false), tag(QStringLiteral("TAG"), false);
      DXmlAttEnum<DGraphic::Display> display(QStringLiteral("DISPLAY"), false, &DGraphic::toDisplay, DGraphic::FULL);
      // Sizes are percentages of the page: refuse what no page can hold.
      DXmlAttFloat width(QStringLiteral("WIDTH"), false, 100.0f, 1.0e-3f, 10000.0f);
      DXmlAttFloat height(QStringLiteral("HEIGHT"), false, 100.0f, 1.0e-3f, 10000.0f);
      DXmlAttFloat theta(QStringLiteral("T"), false), phi(QStringLiteral("P"), false);
      if (!parse({&type, &title, &tag, &display, &width, &height, &theta, &phi})) return false;
      auto* graphic = new DGraphic(title.value(), type.value(), tag.value());
      graphic->setDisplay(display.value());
      if (width.defined()) graphic->setWidth(width.value() * 0.01f);
      if (height.defined()) graphic->setHeight(height.value() * 0.01f);
      if (theta.defined()) graphic->setTheta(theta.value());
      if (phi.defined()) graphic->setPhi(phi.value());
      item = graphic;
      break;
    }
    case ItemAxis: {
      DXmlAttString axisName(QStringLiteral("NAME"), true), unit(QStringLiteral("UNIT"), false),
          title(QStringLiteral("TITLE"), false);
      DXmlAttFloat min(QStringLiteral("MIN"), false), max(QStringLiteral("MAX"), false),
          units(QStringLiteral("UNITS"), false), lines(QStringLiteral("LINES"), false),
          dots(QStringLiteral("DOTS"), false);
      if (!parse({&axisName, &unit, &title, &min, &max, &units, &lines, &dots})) return false;
      DGraphic* graphic = m_items.empty() ? nullptr : m_items.back().item->toGraphic();
      if (graphic != m_axisGraphic) {
        m_axisGraphic = graphic;
        m_graphicAxes.clear();
      }
      // Within one chart an axis name stands once: the points could not tell
      // two axes of one name apart.
      if (m_graphicAxes.contains(axisName.value())) return fail(trHandler("AXIS already defined."));
      m_graphicAxes.append(axisName.value());
      auto* axis = new DAxis(axisName.value());
      if (unit.defined()) axis->setUnit(unit.value());
      if (title.defined()) axis->setTitle(title.value());
      if (min.defined()) axis->setProperty(DAxis::MIN, min.value());
      if (max.defined()) axis->setProperty(DAxis::MAX, max.value());
      if (units.defined()) axis->setProperty(DAxis::UNITS, units.value());
      if (lines.defined()) axis->setProperty(DAxis::LINES, lines.value());
      if (dots.defined()) axis->setProperty(DAxis::DOTS, dots.value());
      item = axis;
      break;
    }
    case ItemCurve: {
      DXmlAttEnum<DCurve::Type> type(QStringLiteral("TYPE"), false, &DCurve::toType, DCurve::LINE);
      DXmlAttString curveName(QStringLiteral("NAME"), true);
      if (!parse({&type, &curveName})) return false;
      DGraphic* graphic = nullptr;
      for (auto it = m_items.rbegin(); it != m_items.rend() && !graphic; ++it) graphic = it->item->toGraphic();
      if (!graphic) return fail(trHandler("This curve is not a child of Graph.\n"));
      item = new DCurve(type.defined() ? int(type.value()) : graphic->defaultCurveType(), curveName.value());
      break;
    }
    default:
      return fail(trHandler("Internal#202: Unhandled item type (%1-%2)").arg(id).arg(name));
  }
  if (!endDItem(item, &style)) return false;
  // Later points name this axis: the last axis read of a name wins.
  if (DAxis* axis = item->toAxis()) m_axes.insert(axis->name(), axis);
  return true;
}

bool DRmlHandler::defineColor(const QXmlAttributes& attributes) {
  if (m_elements.empty() || m_elements.back() != IdColors)
    return fail(trHandler("COLOR element must take place inside COLORS table."));
  m_elements.push_back(IdColor);
  DXmlAttInt id(QStringLiteral("ID"), true), r(QStringLiteral("R"), false), g(QStringLiteral("G"), false),
      b(QStringLiteral("B"), false);
  DXmlAttList list;
  for (DXmlAttribute* a : {static_cast<DXmlAttribute*>(&id), static_cast<DXmlAttribute*>(&r),
                           static_cast<DXmlAttribute*>(&g), static_cast<DXmlAttribute*>(&b)})
    list.append(a);
  if (!list.parse(attributes, m_message)) return false;
  if (m_colors.contains(id.value())) return fail(trHandler("COLOR ID already defined."));
  if (m_localStyle) {
    m_localColors.push_back(std::make_unique<DColor>(r.value(), g.value(), b.value()));
    m_colors.insert(id.value(), m_localColors.back().get());
  } else {
    m_colors.insert(id.value(), DColor::getColor(r.value(), g.value(), b.value()));
  }
  return true;
}

bool DRmlHandler::defineFont(const QXmlAttributes& attributes) {
  if (m_elements.empty() || m_elements.back() != IdFonts)
    return fail(trHandler("FONT element must take place inside FONTS table."));
  m_elements.push_back(IdFont);
  DXmlAttInt id(QStringLiteral("ID"), true);
  DXmlAttString name(QStringLiteral("NAME"), true);
  // Point sizes beyond any screen or page are refused.
  DXmlAttInt size(QStringLiteral("SIZE"), true, 0, 0, 1000);
  DXmlAttInt style(QStringLiteral("STYLE"), false);
  DXmlAttList list;
  for (DXmlAttribute* a : {static_cast<DXmlAttribute*>(&id), static_cast<DXmlAttribute*>(&name),
                           static_cast<DXmlAttribute*>(&size), static_cast<DXmlAttribute*>(&style)})
    list.append(a);
  if (!list.parse(attributes, m_message)) return false;
  if (m_fonts.contains(id.value())) return fail(trHandler("FONT ID already defined."));
  if (m_localStyle) {
    m_localFonts.push_back(std::make_unique<DFont>(name.value(), size.value(), style.value()));
    m_fonts.insert(id.value(), m_localFonts.back().get());
  } else {
    m_fonts.insert(id.value(), DFont::getFont(name.value(), size.value(), style.value()));
  }
  return true;
}

bool DRmlHandler::defineStyle(const QXmlAttributes& attributes) {
  if (m_elements.empty() || m_elements.back() != IdStyles)
    return fail(trHandler("STYLE element must take place inside STYLES table."));
  m_elements.push_back(IdStyle);
  DXmlAttString name(QStringLiteral("NAME"), true);
  DXmlAttInt font(QStringLiteral("FONT"), false), fore(QStringLiteral("FORECOLOR"), false),
      back(QStringLiteral("BACKCOLOR"), false);
  DXmlAttList list;
  for (DXmlAttribute* a : {static_cast<DXmlAttribute*>(&name), static_cast<DXmlAttribute*>(&font),
                           static_cast<DXmlAttribute*>(&fore), static_cast<DXmlAttribute*>(&back)})
    list.append(a);
  if (!list.parse(attributes, m_message)) return false;
  if (m_styleTable.contains(name.value())) return fail(trHandler("STYLE NAME already defined."));
  DFont* f = nullptr;
  DColor *fc = nullptr, *bc = nullptr;
  if (font.defined() && !(f = m_fonts.value(font.value(), nullptr))) return fail(trHandler("undefined font id."));
  if (fore.defined() && !(fc = m_colors.value(fore.value(), nullptr)))
    return fail(trHandler("undefined fore color id."));
  if (back.defined() && !(bc = m_colors.value(back.value(), nullptr)))
    return fail(trHandler("undefined back color id."));
  DStyle* style;
  if (m_localStyle)
    style = new DStyle(name.value(), f ? new DFont(f) : nullptr, fc ? new DColor(fc) : nullptr,
                       bc ? new DColor(bc) : nullptr, false);
  else
    style = new DStyle(name.value(), f, fc, bc, true);
  m_styleTable.insert(name.value(), style);
  m_styleNames.append(name.value());
  m_styles.append(style);
  return true;
}

bool DRmlHandler::endElement(const QString&, const QString&, const QString& qName) {
  const int id = elementId(qName);
  if (id < 0) return fail(trHandler("Unknown element \"%1\"").arg(qName));
  if (m_elements.empty() || m_elements.back() != id) return fail(trHandler("Unbalanced element \"%1\"").arg(qName));
  m_elements.pop_back();
  if (id < DItemTypeCount && !m_items.empty()) m_items.pop_back();
  m_current = m_items.empty() ? nullptr : m_items.back().item;
  return true;
}

bool DRmlHandler::characters(const QString& text) {
  if (m_elements.empty() || !m_current) return true;
  // The parser hands a text over in pieces (one per reference): append in place.
  if (m_elements.back() == ItemText) {
    if (DText* t = m_current->toText()) t->ptrText()->append(text);
  } else if (m_elements.back() == ItemCellText) {
    if (DCellText* t = m_current->toCellText()) t->ptrText()->append(text);
  }
  return true;
}

void DRmlHandler::report(const char* kind, const QXmlParseException& exception) {
  QString line = QString::fromLatin1(kind);
  if (exception.lineNumber() > 0 && exception.columnNumber() > 0)
    line += QStringLiteral("%1:%2:").arg(exception.lineNumber()).arg(exception.columnNumber());
  line += exception.message();
  m_lastReport = line;
  if (m_toStderr) {
    const QByteArray bytes = (line + QLatin1Char('\n')).toLocal8Bit();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
  }
}

bool DRmlHandler::warning(const QXmlParseException& exception) {
  report("Warning:", exception);
  return true;
}

bool DRmlHandler::error(const QXmlParseException& exception) {
  report("Error:", exception);
  m_error = true;
  return false;
}

bool DRmlHandler::fatalError(const QXmlParseException& exception) {
  report("Fatal Error:", exception);
  m_error = true;
  return false;
}

bool DRmlHandler::startCDATA() {
  std::fputs("startCDATA()\n", stderr);
  return true;
}

bool DRmlHandler::endCDATA() {
  std::fputs("endCDATA()\n", stderr);
  return true;
}

// ---------------------------------------------------------------- reader

DRmlReader::DRmlReader() : m_handler(new DRmlHandler), m_owns(true) {
  setContentHandler(m_handler);
  setErrorHandler(m_handler);
}

DRmlReader::DRmlReader(DRmlHandler* handler) : m_handler(handler), m_owns(false) {
  setContentHandler(m_handler);
  setErrorHandler(m_handler);
}

DRmlReader::~DRmlReader() {
  if (m_owns) delete m_handler;
}

bool DRmlReader::parseData(const QByteArray& markup) {
  QXmlInputSource source;
  source.setData(markup);
  const bool ok = parse(&source, false);
  return ok && !m_handler->hasError();
}

bool DRmlReader::parseFile(const QString& fileName) {
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) return false;
  QXmlInputSource source(&file);
  const bool ok = parse(&source, false);
  return ok && !m_handler->hasError();
}
