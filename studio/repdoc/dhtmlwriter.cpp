// The HTML writer: output files, templates per item kind, text conversion,
// font markup, images and chart pictures.
#include "dhtmlwriter.h"

#include "dchartpainter.h"
#include "toolkit/qdres.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QSaveFile>
#include <QStringConverter>

#include <cmath>

DHTMLWriter::DHTMLWriter(QTextStream* stream) : m_mode(STREAM), m_stream(stream) {
  if (m_stream) m_stream->setEncoding(QStringConverter::Utf8);
  m_valuator.setFileExtension(m_config.fileExtension());
}

DHTMLWriter::DHTMLWriter(const QString& directory, Mode mode) : m_mode(mode), m_directory(directory) {
  m_valuator.setFileExtension(m_config.fileExtension());
}

DHTMLWriter::DHTMLWriter() : m_mode(SECTION_FILES) { m_valuator.setFileExtension(m_config.fileExtension()); }

DHTMLWriter::~DHTMLWriter() {
  discardFile();
  delete m_configTree;
}

bool DHTMLWriter::setConfig(const QString& fileName) {
  delete m_configTree;
  m_configTree = nullptr;
  if (fileName.isEmpty()) return true;
  m_configTree = QDRes::read(fileName, false);
  if (!m_configTree) return false;
  m_config.fromResources(m_configTree, &m_valuator);
  m_valuator.setFileExtension(m_config.fileExtension());
  m_valuator.setMaxHTMLTitleLevel(m_config.titleMaxLevel());
  return true;
}

void DHTMLWriter::addPixmapPath(const QString& path) {
  if (!path.isEmpty() && !m_pixmapPaths.contains(path)) m_pixmapPaths.append(path);
}

void DHTMLWriter::removePixmapPath(const QString& path) {
  if (!path.isEmpty()) m_pixmapPaths.removeAll(path);
}

QTextStream& DHTMLWriter::out() {
  if (m_mode == STREAM && m_stream) return *m_stream;
  if (m_fileStream) return *m_fileStream;
  m_discard.clear();
  return m_discardStream;
}

void DHTMLWriter::write(DVarExpr* expr) {
  if (expr) expr->generate(out(), &m_valuator);
}

void DHTMLWriter::openFile(const QString& name) {
  closeFile();
  m_valuator.removeSpecialVar(DHTMLValuator::HTML_FILE_NAME, true);
  // A name given twice in one run gets a number: no file replaces another.
  QString file = dHtmlFileName(name, m_config.fileExtension());
  const QString extension = dHtmlFileName(QStringLiteral("x"), m_config.fileExtension()).mid(1);
  const QString base = file.left(file.size() - extension.size());
  for (int n = 2; m_usedNames.contains(file); ++n) file = base + QLatin1Char('_') + QString::number(n) + extension;
  m_usedNames.insert(file);
  m_fileName = file;
  m_file = std::make_unique<QSaveFile>(m_directory + m_fileName);
  if (!m_file->open(QIODevice::WriteOnly)) {
    m_file.reset();
    throw Error{QCoreApplication::translate("DHTMLWriter", "Can't open file \"%1\"\n", "Error Message, %1 is a filename")
                    .arg(m_fileName)};
  }
  m_fileStream = std::make_unique<QTextStream>(m_file.get());
  m_fileStream->setEncoding(QStringConverter::Utf8);
  m_valuator.insertSpecialVar(new DVStr(DHTMLValuator::HTML_FILE_NAME, m_fileName));
  m_valuator.setGraphicNamePrefix(file.left(file.size() - extension.size()) + QLatin1Char('_'));
  newFile();
}

void DHTMLWriter::closeFile() {
  if (m_file) {
    m_fileStream->flush();
    const bool ok = m_fileStream->status() == QTextStream::Ok && m_file->commit();
    const QString name = m_fileName;
    m_fileStream.reset();
    m_file.reset();
    m_valuator.removeSpecialVar(DHTMLValuator::HTML_FILE_NAME, true);
    if (!ok)
      throw Error{QCoreApplication::translate("DHTMLWriter", "Can't open file \"%1\"\n", "Error Message, %1 is a filename")
                      .arg(name)};
    return;
  }
  m_valuator.removeSpecialVar(DHTMLValuator::HTML_FILE_NAME, true);
}

void DHTMLWriter::discardFile() {
  // A file left open by a failed write is dropped, not committed: the
  // previous file of that name stays as it was.
  m_fileStream.reset();
  if (m_file) m_file->cancelWriting();
  m_file.reset();
}

void DHTMLWriter::doItem(DItem* item) {
  if (!item) return;
  m_valuator.pushItemVar(item);
  const bool outermost = !m_started;
  if (m_mode == STREAM && outermost) {
    write(m_config.fileBegin());
    m_started = true;
  }
  try {
    DIterator::doItem(item);
  } catch (...) {
    m_started = !outermost;
    m_valuator.popItemVar();
    if (outermost) discardFile();
    throw;
  }
  m_started = !outermost;
  if (m_mode == STREAM && outermost) write(m_config.fileEnd());
  m_valuator.popItemVar();
}

void DHTMLWriter::doConvertText(const QString& text) {
  if (text.isEmpty()) return;
  QTextStream& stream = out();
  bool afterOther = true;
  for (QChar c : text) {
    if (const DHTMLReplace* r = m_config.textReplace(c.unicode())) {
      r->expr->generate(stream, nullptr);
      afterOther = true;
    } else if (c == QLatin1Char(' ')) {
      if (DVarExpr* e = afterOther ? m_config.textFirstSpace() : m_config.textExtraSpace()) e->generate(stream, nullptr);
      afterOther = false;
    } else {
      // Markup characters the configuration leaves alone are escaped: a
      // report's text never becomes markup.
      switch (c.unicode()) {
        case '<': stream << "&lt;"; break;
        case '>': stream << "&gt;"; break;
        case '&': stream << "&amp;"; break;
        default:
          // Control characters HTML does not allow are left out.
          if (c.unicode() >= 32 || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            stream << c;
      }
      afterOther = true;
    }
  }
}

int DHTMLWriter::startFontStyle(const DStyle* style) {
  if (!style) return 0;
  QTextStream& stream = out();
  int flags = 0;
  if (style->font() && m_config.isTTFont(style->font()->name())) {
    stream << "<TT>";
    flags |= 0x20;
  }
  if (DColor* c = style->foreColor()) {
    stream << "<FONT COLOR=\""
           << QStringLiteral("#%1%2%3")
                  .arg(c->red(), 2, 16, QLatin1Char('0'))
                  .arg(c->green(), 2, 16, QLatin1Char('0'))
                  .arg(c->blue(), 2, 16, QLatin1Char('0'))
                  .toUpper()
           << "\">";
    flags |= 0x10;
  }
  if (!style->font()) return flags;
  const int s = style->font()->style();
  if (s & (DFont::Underline | DFont::Dashed)) {
    stream << "<U>";
    flags |= 4;
  }
  if (s & DFont::Italic) {
    stream << "<I>";
    flags |= 2;
  }
  if (s & DFont::Bold) {
    stream << "<B>";
    flags |= 1;
  }
  return flags;
}

void DHTMLWriter::endFontStyle(int flags) {
  QTextStream& stream = out();
  if (flags & 1) stream << "</B>";
  if (flags & 2) stream << "</I>";
  if (flags & 4) stream << "</U>";
  if (flags & 0x10) stream << "</FONT>";
  if (flags & 0x20) stream << "</TT>";
}

// The style of a cell composed from its table's, its row's and its own.
static DStyle cellStyle(DItem* item) {
  DStyle style;
  DItem* row = item->parent();
  if (row && row->toRow() && row->parent() && row->parent()->toTable()) style.compose(row->parent()->style());
  if (row) style.compose(row->style());
  style.compose(item->style());
  return style;
}

void DHTMLWriter::doDocument(DItem* item) {
  DDocument* document = item->toDocument();
  if (!document) return;
  m_document = document;
  if (m_mode == DOCUMENT_FILES) {
    openFile(document->tag().section(QLatin1Char('/'), -1));
    write(m_config.fileBegin());
  }
  write(m_config.get(DHTMLRes::DocumentBegin));
  doItemChildren(item);
  write(m_config.get(DHTMLRes::DocumentEnd));
  if (m_mode == DOCUMENT_FILES) {
    write(m_config.fileEnd());
    closeFile();
  }
}

void DHTMLWriter::doSection(DItem* item) {
  DSection* section = item->toSection();
  if (!section) return;
  if (m_mode == SECTION_FILES) {
    openFile(section->tag());
    write(m_config.fileBegin());
  }
  write(m_config.get(DHTMLRes::SectionBegin));
  const int flags = startFontStyle(section->style());
  doItemChildren(item);
  endFontStyle(flags);
  write(m_config.get(DHTMLRes::SectionEnd));
  if (m_mode == SECTION_FILES) {
    write(m_config.fileEnd());
    closeFile();
  }
}

void DHTMLWriter::doTitle(DItem* item) {
  const int flags = startFontStyle(item->style());
  write(m_config.titleBegin());
  doItemChildren(item);
  write(m_config.titleEnd());
  endFontStyle(flags);
}

void DHTMLWriter::doPageBreak(DItem*) { write(m_config.get(DHTMLRes::PageBreakText)); }

void DHTMLWriter::doParagraph(DItem* item) {
  if (!m_inList) write(m_config.get(DHTMLRes::ParagraphBegin));
  doItemChildren(item);
  if (!m_inList) write(m_config.get(DHTMLRes::ParagraphEnd));
}

void DHTMLWriter::doText(DItem* item) {
  DText* text = item->toText();
  if (!text) return;
  const int flags = startFontStyle(text->style());
  doConvertText(text->text());
  endFontStyle(flags);
}

void DHTMLWriter::doList(DItem* item) {
  DList* list = item->toList();
  if (!list) return;
  write(m_config.get(DHTMLRes::ListBegin));
  const bool saved = m_inList;
  m_inList = true;
  for (DItem* child = list->child(); child; child = child->next()) {
    write(m_config.get(DHTMLRes::ListItemBegin));
    doItem(child);
    write(m_config.get(DHTMLRes::ListItemEnd));
    if (cancelled()) break;
  }
  m_inList = saved;
  write(m_config.get(DHTMLRes::ListEnd));
}

void DHTMLWriter::doLink(DItem* item) {
  write(m_config.get(DHTMLRes::LinkBegin));
  doItemChildren(item);
  write(m_config.get(DHTMLRes::LinkEnd));
}

void DHTMLWriter::doPopupLink(DItem* item) {
  DPopupLink* link = item->toPopupLink();
  if (!link) return;
  write(m_config.popupLinkBegin(link->method()));
  doItemChildren(item);
  write(m_config.popupLinkEnd(link->method()));
  DPopup* popup = findPopup(m_document, link);
  if (!popup || m_openPopups.contains(popup)) return;
  m_openPopups.insert(popup);
  m_valuator.pushItemVar(popup);
  write(m_config.get(DHTMLRes::PopupBegin));
  doItemChildren(popup);
  write(m_config.get(DHTMLRes::PopupEnd));
  m_valuator.popItemVar();
  m_openPopups.remove(popup);
}

void DHTMLWriter::doTag(DItem*) { write(m_config.get(DHTMLRes::TagText)); }

void DHTMLWriter::doTagPointer(DItem*) { write(m_config.get(DHTMLRes::TagPointerText)); }

void DHTMLWriter::doTable(DItem* item) {
  write(m_config.get(DHTMLRes::TableBegin));
  doItemChildren(item);
  write(m_config.get(DHTMLRes::TableEnd));
}

void DHTMLWriter::doRow(DItem* item) {
  write(m_config.get(DHTMLRes::RowBegin));
  doItemChildren(item);
  write(m_config.get(DHTMLRes::RowEnd));
}

void DHTMLWriter::doCell(DItem* item) {
  write(m_config.get(DHTMLRes::CellBegin));
  const DStyle style = cellStyle(item);
  const int flags = startFontStyle(&style);
  doItemChildren(item);
  endFontStyle(flags);
  write(m_config.get(DHTMLRes::CellEnd));
}

void DHTMLWriter::doCellText(DItem* item) {
  DCellText* cell = item->toCellText();
  if (!cell) return;
  write(m_config.get(DHTMLRes::CellTextBegin));
  const DStyle style = cellStyle(item);
  const int flags = startFontStyle(&style);
  doConvertText(cell->text());
  endFontStyle(flags);
  write(m_config.get(DHTMLRes::CellTextEnd));
}

void DHTMLWriter::doSummary(DItem* item) {
  write(m_config.get(DHTMLRes::SummaryBegin));
  doItemChildren(item);
  write(m_config.get(DHTMLRes::SummaryEnd));
}

void DHTMLWriter::doSEntry(DItem* item) {
  DSEntry* entry = item->toSEntry();
  if (!entry) return;
  write(m_config.get(DHTMLRes::SEntryBegin));
  if (!entry->text().isNull()) doConvertText(entry->text());
  write(m_config.get(DHTMLRes::SEntryEnd));
}

void DHTMLWriter::doIndex(DItem* item) {
  DIndex* index = item->toIndex();
  if (!index) return;
  write(m_config.indexBegin(index->indexOf()));
  doItemChildren(item);
  write(m_config.indexEnd(index->indexOf()));
}

void DHTMLWriter::doIEntry(DItem* item) {
  DIndex* index = item->parent() ? item->parent()->toIndex() : nullptr;
  write(index ? m_config.indexEntry(index->indexOf()) : m_config.get(DHTMLRes::IndexEntry));
}

QString DHTMLWriter::findImage(const QString& name) const {
  // Only files below a pixmap directory are taken: a name cannot reach out.
  const QString clean = QDir::cleanPath(name);
  if (clean.isEmpty() || QDir::isAbsolutePath(clean) || clean == QLatin1String("..") ||
      clean.startsWith(QLatin1String("../")))
    return QString();
  for (const QString& dir : m_pixmapPaths) {
    const QString path = dir + QLatin1Char('/') + clean;
    if (QFileInfo(path).isFile()) return path;
  }
  return QString();
}

void DHTMLWriter::doImage(DItem* item) {
  DImage* image = item->toImage();
  if (!image) return;
  if (const DHTMLReplace* r = m_config.imageReplace(image->name())) {
    write(r->expr.get());
    return;
  }
  const QString found = m_config.imagePNG() ? findImage(image->name()) : QString();
  if (found.isEmpty()) {
    write(m_config.get(DHTMLRes::ImageText));
    return;
  }
  // Each source file gets a PNG name of its own, decided on first use.
  const QString source = QFileInfo(found).absoluteFilePath();
  QString png = m_pngOfImage.value(source);
  bool ok = true;
  if (png.isEmpty()) {
    const QString base = dHtmlFileName(QFileInfo(found).baseName(), QString());
    png = base + QStringLiteral(".png");
    for (int n = 2; m_pngNames.contains(png); ++n) png = base + QLatin1Char('_') + QString::number(n) + QStringLiteral(".png");
    QImage picture(found);
    QSaveFile file(m_directory + png);
    ok = !picture.isNull() && file.open(QIODevice::WriteOnly) && picture.save(&file, "PNG") && file.commit();
    if (ok) {
      m_pngNames.insert(png);
      m_pngOfImage.insert(source, png);
    }
  }
  if (!ok) return;
  m_valuator.insertSpecialVar(new DVStr(DHTMLValuator::HTML_PNG_FILE_NAME, png));
  write(m_config.imagePNG());
  m_valuator.removeSpecialVar(DHTMLValuator::HTML_PNG_FILE_NAME, true);
}

void DHTMLWriter::doGraphic(DItem* item) {
  DGraphic* graphic = item->toGraphic();
  if (!graphic) return;
  write(m_config.graphic());
  double factor = 1.0;
  int column = 0;
  for (DItem* a = graphic->parent(); a; a = a->parent()) {
    if (DCell* cell = a->toCell()) column = cell->colNum();
    if (DTable* table = a->toTable()) factor *= table->getColumnWidth(column);
  }
  const double page = m_config.graphicPageWidth();
  auto side = [](double v) { return std::isfinite(v) ? int(std::clamp(v, 1.0, double(MaxPictureSide))) : 1; };
  const int width = side(graphic->width() * page * factor);
  int height = side(graphic->height() * page * factor);
  if (graphic->graphicType() == DGraphic::BARGRAPH && m_config.graphicBargraphFixedHeight())
    height = side(m_config.graphicBargraphHeight());
  DVar* name = m_valuator.search(DHTMLValuator::HTML_GRAPHIC_FILE_NAME);
  DVStr* str = name ? name->toVStr() : nullptr;
  if (!str) return;
  QImage picture(width, height, QImage::Format_RGB32);
  if (picture.isNull()) return;
  picture.fill(Qt::white);
  {
    QPainter painter(&picture);
    painter.setBackground(Qt::white);
    DChartPainter chart;
    chart.draw(&painter, QRect(0, 0, width, height), graphic);
  }
  QSaveFile file(m_directory + str->value() + QStringLiteral(".png"));
  if (file.open(QIODevice::WriteOnly) && picture.save(&file, "PNG")) file.commit();
}
