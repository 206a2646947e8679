// The memory-profiling report: a document with a section per checked test
// (summary charts, page bar, events with their detail rows, exit code,
// leaks) and, for Java tests, one sortable table per heap snapshot.
#include "qdsvi.h"

#include "qdprofview.h"

#include "javasig.h"
#include "tdfobjects.h"

#include "project/qdstplugin.h"
#include "repdoc/ditem.h"
#include "repdoc/diterator.h"
#include "toolkit/qdanalysemsg.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

QString trTMF(const char* text, const char* comment = nullptr) {
  return QCoreApplication::translate("TMF", text, comment);
}

QString hex(uint64_t v) { return QString::number(v, 16); }

template <class T>
T* chain(T* item, DItem* parent, DItem** last) {
  return profChain(item, parent, last);
}

// A container's children are appended in order through this helper.
struct Appender {
  DItem* parent;
  DItem* last = nullptr;
  template <class T>
  T* add(T* item) {
    return chain(item, parent, &last);
  }
};

QString absolutePath(const QString& file) {
  return QFileInfo(file).isAbsolute() ? file : QDir::current().absoluteFilePath(file);
}

QString sourceFileOf(TDFModel* model) {
  if (!model || !model->block() || !model->block()->source()) return QString();
  return model->block()->source()->fileName;
}

// "file line N" of a definition.
QString sourceTarget(TDFModel* model) {
  return absolutePath(sourceFileOf(model)) + QStringLiteral(" line ") + QString::number(model->linkLine());
}

QString signedText(int64_t v) { return QString::number(v); }

// A paragraph holding (after an anchor when a tag is given) a borderless table of one row and one cell; the
// paragraph inside the cell, where the content goes.
DParagraph* oneCellParagraph(DItem* parent, DItem** last, DStyle* style, const QString& tag = QString()) {
  auto* p = chain(new DParagraph(DParagraph::LEFT), parent, last);
  p->setStyle(style);
  DItem* in = nullptr;
  if (!tag.isNull()) chain(new DTag(tag), p, &in);
  auto* table = chain(new DTable(0), p, &in);
  auto* row = new DRow;
  table->setChild(row);
  auto* cell = new DCell(1, 0);
  row->setChild(cell);
  auto* inner = new DParagraph(DParagraph::LEFT);
  cell->setChild(inner);
  return inner;
}

}  // namespace

uint32_t sviHandle(const void* object) {
  static QHash<const void*, uint32_t> handles;
  static uint32_t next = 2;
  auto it = handles.constFind(object);
  if (it != handles.constEnd()) return *it;
  const uint32_t h = next;
  next += 2;
  handles.insert(object, h);
  return h;
}

// ---------------------------------------------------------------- event rows

namespace {

void frameParagraph(const TMFFrame& frame, DItem* parent, DItem** last, DStyle* linkStyle) {
  auto* p = chain(new DParagraph(DParagraph::LEFT), parent, last);
  Appender a{p};
  a.add(new DText(QStringLiteral("      ")));
  TDFMessageModel* fn = frame.function();
  const QString name = fn ? fn->name() : QString();
  QString label, target;
  QString file;
  if (frame.sourceReference()) {
    QDStAnalyseMsg analyser;
    analyser.analyze(frame.sourceReference()->name());
    file = absolutePath(analyser.filename());
    label = QStringLiteral("%1 [%2]").arg(name, file) + u' ' +
            trTMF("line %1", "%1 is the line number").arg(analyser.line());
    target = frame.sourceReference()->name();
  } else {
    const QString stored = sourceFileOf(fn);
    file = absolutePath(stored);
    label = QStringLiteral("%1 [%2]").arg(name, stored);
    target = file;
    const uint32_t first = fn ? fn->linkLine() : 0;
    if (first != 0 && first != 0xFFFFFFFFu) {
      const uint32_t line = first + frame.lineOffset();
      label += u' ' + trTMF("line %1", "%1 is the line number").arg(line);
      target += QStringLiteral(" line ") + QString::number(line);
    }
  }
  if (!file.isEmpty() && QFileInfo::exists(file)) {
    auto* link = a.add(new DLink(target));
    link->setStyle(linkStyle);
    link->setChild(new DText(label));
  } else {
    a.add(new DText(label));
  }
}

// The heading followed by one paragraph per frame.
void stackParagraph(const QString& heading, TMFCallStack* stack, DItem* parent, DItem** last, DStyle* linkStyle) {
  auto* p = chain(new DParagraph(DParagraph::LEFT), parent, last);
  p->setChild(new DText(heading));
  DItem* inner = p->child();
  if (stack)
    for (const TMFFrame& f : stack->frames()) frameParagraph(f, p, &inner, linkStyle);
}

bool hasFrames(TMFCallStack* stack) { return stack && !stack->frames().empty(); }

DCell* newCell(DRow* row, DItem** last) { return chain(new DCell(1, 0), row, last); }

DRow* newRow(DTable* table, DItem** last) { return chain(new DRow, table, last); }

void eventStack(TMFEvent* e, const QString& with, const QString& without, DCell* cell, DStyle* linkStyle) {
  DItem* last = nullptr;
  TMFCallStack* stack = e->holds(TMFEvent::HoldsCallStack) ? e->callStack() : nullptr;
  stackParagraph(QStringLiteral("    ") + (hasFrames(stack) ? with : without), stack, cell, &last, linkStyle);
}

void blockRow(TMFEvent* e, DTable* table, DItem** rows, DStyle* linkStyle) {
  DRow* row = newRow(table, rows);
  DItem* c = nullptr;
  DCell* cell = newCell(row, &c);
  TMFBlock* block = e->holds(TMFEvent::HoldsBlock) ? e->block() : nullptr;
  if (!block) return;
  const bool frames = hasFrames(block->callStack());
  const QString heading =
      frames ? trTMF("This %1 byte block was allocated here: ", "%1 is the format size").arg(block->size())
             : trTMF("This %1 byte block was allocated before or after the top-level instrumented function has been "
                     "called",
                     "%1 is the size")
                   .arg(block->size());
  DItem* last = nullptr;
  stackParagraph(QStringLiteral("    ") + heading, block->callStack(), cell, &last, linkStyle);
}

QString abwlDescription(TMFEvent* e) {
  const uint64_t a = e->address(), b = e->blockAddress();
  const uint64_t s = e->holds(TMFEvent::HoldsBlock) && e->block() ? e->block()->size() : 0;
  const auto ctx = "TMFEventABWL";
  const char* comment = "%1 is the byte amount, %1 an hexadecimal address";
  if (!(b > a))
    return QCoreApplication::translate(
               ctx, "A write operation %1 byte(s) past the end of the memory block at 0x%2 address has been detected",
               comment)
        .arg(int32_t(uint32_t(a - b - s + 1)))
        .arg(hex(b));
  return QCoreApplication::translate(
             ctx, "A write operation %1 byte(s) before the beginning of the memory block at 0x%2 address has been detected",
             comment)
      .arg(int32_t(uint32_t(b - a)))
      .arg(hex(b));
}

QString segmentText(TMFEvent* e) {
  int32_t kind = int32_t(e->segmentKind());
  if (kind > 3) kind = 0;
  QString name;
  if (kind == 1) name = trTMF("static or global", "is the segment name");
  else if (kind == 2) name = trTMF("Heap", "is the segment name");
  else if (kind == 3 || kind < 0) name = trTMF("Stack", "is the segment name");
  if (name.isEmpty()) return QString();
  return trTMF("A reference has been found in %1 segment", "%1 is the segment name").arg(name);
}

}  // namespace

DRow* sviMakeRows(TMFEvent* e, DTable* table, DStyle* linkStyle) {
  DItem* rows = nullptr;
  // Rows follow whatever the table holds already.
  if (table->child())
    for (rows = table->child(); rows->next(); rows = rows->next()) {
    }
  DItem* before = rows;
  const QString code = e->shortName();
  const QString addr = hex(e->holds(TMFEvent::HoldsAddress) ? e->address() : 0);
  auto cellRow = [&]() {
    DRow* row = newRow(table, &rows);
    DItem* c = nullptr;
    return newCell(row, &c);
  };
  if (code == QLatin1String("FFM")) {
    eventStack(e, trTMF("An attempt to free the already released memory block at address 0x%1 occurs here: ", "%1 is the address").arg(addr),
               trTMF("An attempt to free the yet freed memory block at 0x%1 address occurs before or after the top-level instrumented function has been called", "%1 is the address").arg(addr),
               cellRow(), linkStyle);
    blockRow(e, table, &rows, linkStyle);
  } else if (code == QLatin1String("FIM")) {
    const QString t = trTMF("Invalid instruction to free memory block at address 0x%1 occurs here: ", "%1 is the address").arg(addr);
    eventStack(e, t, t, cellRow(), linkStyle);
    blockRow(e, table, &rows, linkStyle);
  } else if (code == QLatin1String("FUM")) {
    eventStack(e, trTMF("This attempt to free the memory block at address 0x%1 occurs here:", "%1 is the address").arg(addr),
               trTMF("This attempt to free the memory block at address 0x%1 occurs before or after the top-level instrumented function has been called", "%1 is the address").arg(addr),
               cellRow(), linkStyle);
  } else if (code == QLatin1String("MAF")) {
    const uint64_t size = e->holds(TMFEvent::HoldsSize) ? e->size() : 0;
    eventStack(e, trTMF("This attempt to allocate a %1 byte(s) memory block occurs here:", "%1 is the byte amount").arg(size),
               trTMF("This attempt to allocate a %1 byte(s) memory block occurs before or after the top-level instrumented function has been called", "%1 is a number of memory block, %2 is the lite quantities text").arg(size),
               cellRow(), linkStyle);
  } else if (code == QLatin1String("ABWL")) {
    DCell* cell = cellRow();
    cell->setChild(new DText(QStringLiteral("    ") + abwlDescription(e)));
    blockRow(e, table, &rows, linkStyle);
  } else if (code == QLatin1String("FMWL")) {
    DCell* cell = cellRow();
    auto* p = new DParagraph(DParagraph::LEFT);
    cell->setChild(p);
    p->setChild(new DText(QStringLiteral("    ") +
                          trTMF("A write operation at offset %1 in a freed memory block has been detected", "%1 is the offset")
                              .arg(e->holds(TMFEvent::HoldsOffset) ? e->offset() : 0)));
    blockRow(e, table, &rows, linkStyle);
    eventStack(e, trTMF("It was freed here:"), trTMF("It has been freed before or after the top-level instrumented function has been called"),
               cellRow(), linkStyle);
  } else if (code == QLatin1String("MLK") || code == QLatin1String("MPK")) {
    blockRow(e, table, &rows, linkStyle);
  } else if (code == QLatin1String("MIU")) {
    blockRow(e, table, &rows, linkStyle);
    const QString segment = segmentText(e);
    if (!segment.isEmpty()) cellRow()->setChild(new DText(QStringLiteral("    ") + segment));
  } else if (code == QLatin1String("FIU")) {
    DCell* cell = cellRow();
    auto* list = e->holds(TMFEvent::HoldsDescriptors) ? e->fileDescriptors() : nullptr;
    if (!list || list->empty()) {
      cell->setChild(new DText(QStringLiteral("    ") + trTMF("No file descriptor are still opened")));
    } else {
      DItem* last = nullptr;
      for (const TMFFileDescriptor& d : *list) {
        auto* p = chain(new DParagraph(DParagraph::LEFT), cell, &last);
        Appender a{p};
        a.add(new DText(QStringLiteral("    ")));
        a.add(new DImage(d.status ? QStringLiteral("svi_warning.xpm") : QStringLiteral("svi_info.xpm")));
        a.add(new DText(u' ' + trTMF("File descriptor") + QStringLiteral(" #%1 ").arg(d.descriptor) +
                        (d.status ? trTMF("still open") : trTMF("<internal use>"))));
      }
    }
  } else if (code == QLatin1String("SIG")) {
    eventStack(e, trTMF("It occurs near after:"), trTMF("It occurs before or after the top-level instrumented function has been called"),
               cellRow(), linkStyle);
  } else if (code == QLatin1String("COR") || code == QLatin1String("CHK")) {
    DCell* cell = cellRow();
    TMFCallStack* stack = e->holds(TMFEvent::HoldsCallStack) ? e->callStack() : nullptr;
    if (hasFrames(stack)) {
      DItem* last = nullptr;
      stackParagraph(QStringLiteral("    ") +
                         (code == QLatin1String("COR") ? trTMF("It occurs near after:") : trTMF("Previous errors detected here:")),
                     stack, cell, &last, linkStyle);
    }
  }
  return static_cast<DRow*>(before ? before->next() : table->child());
}

// ---------------------------------------------------------------- browser

QDSVIBrowser::QDSVIBrowser(QDSVIPref* pref, StudioInterface* studio, QWidget* parent, const char* name)
    : DRepdocView(parent, name), m_pref(pref), m_studio(studio) {
  setMargin(8, 4, 4, 4);
  setTitleSpacing(1.0f);
  connect(this, &DRepdocView::activatedLink, this, &QDSVIBrowser::activated);
  if (m_studio && !m_studio->pixmapDir().isEmpty()) insertSearchPath(m_studio->pixmapDir());
}

QDSVIBrowser::~QDSVIBrowser() {
  clearDocs();
  setDocument(nullptr, true);
  delete m_document;
}

DStyle* QDSVIBrowser::st(const char* key) const { return m_pref ? m_pref->style(key) : nullptr; }

void QDSVIBrowser::setColumns(uint16_t mask) {
  m_columns[0] = mask & 1;
  m_columns[1] = m_columns[6] = m_columns[7] = mask & 2;
  m_columns[2] = mask & 4;
  m_columns[3] = mask & 8;
  m_columns[4] = mask & 16;
  m_columns[5] = mask & 32;
  m_columns[8] = mask & 256;
}

void QDSVIBrowser::clearComparisonMarks() {
  if (!m_units) return;
  for (auto& u : *m_units)
    for (auto& t : u->tests())
      for (auto& s : t->snapshots()) s->compareMark = false;
}

void QDSVIBrowser::buildDocument(const std::vector<std::unique_ptr<TMF>>* units, const QString& title,
                                 uint16_t eventMask, uint16_t javaMask) {
  m_units = units;
  m_title = title;
  userReference = currentSnapshot = previousSnapshot = nullptr;
  m_eventMask = eventMask;
  m_javaMask = javaMask;
  build(QStringLiteral("index"));
}

void QDSVIBrowser::rebuildDocument(uint16_t eventMask, uint16_t javaMask) {
  m_eventMask = eventMask;
  m_javaMask = javaMask;
  build(QStringLiteral("ScourelLT_Doc"));
}

void QDSVIBrowser::build(const QString& tag) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  clearDocs();
  DDocument* old = m_document;
  m_document = nullptr;
  setColumns(m_javaMask);
  auto* section = new DSection(tr("Top"));
  auto* document = new DDocument(m_title, tag, section);
  auto* body = new DParagraph(DParagraph::LEFT);
  section->setChild(body);
  DItem* last = nullptr;
  if (m_units)
    for (auto& unit : *m_units) {
      auto* title = chain(new DTitle(0, tr("Title")), body, &last);
      title->setStyle(st("sty_title1"));
      title->setChild(new DText(unit->unitName().isNull() ? tr("Memory Profile") : unit->unitName()));
      bool any = false;
      for (auto& test : unit->tests()) {
        if (!test->checked()) continue;
        any = true;
        DItem* first = test->isJava() ? buildJavaTestSection(test.get(), body, &last)
                                      : buildTestSection(test.get(), body, &last);
        Q_UNUSED(first);
      }
      if (!any) {
        auto* p = chain(new DParagraph(DParagraph::LEFT), body, &last);
        p->setStyle(st("sty_normal"));
        p->setChild(new DText(tr("No selected tests.")));
      }
    }
  DUpdater updater;
  updater.doAll(document);
  m_document = document;
  setDocument(document, true);
  delete old;
  QApplication::restoreOverrideCursor();
}

DItem* QDSVIBrowser::buildTestSection(TMFTest* test, DItem* parent, DItem** last) {
  const uint32_t h = sviHandle(test);
  auto* title = new DTitle(1, QString::number(int32_t(h)));
  title->setParent(parent);
  title->setStyle(st("sty_title2"));
  title->setChild(new DText(test->name()));
  if (*last) (*last)->setNext(title);
  else if (auto* c = parent->toItemContainer(); c && !c->child()) c->setChild(title);
  *last = title;

  const bool summaries = test->blocksSummaryPresent || test->bytesSummaryPresent;
  const bool notices = test->staticTraceMissing || test->loadingCancelled() || !test->runDate().isNull();
  if (summaries || notices) {
    auto* p = chain(new DParagraph(DParagraph::LEFT), parent, last);
    p->setStyle(st("sty_normal"));
    auto* table = new DTable(0);
    p->setChild(table);
    DItem* rows = nullptr;
    if (summaries) {
      DRow* charts = newRow(table, &rows);
      DItem* cells = nullptr;
      auto chart = [&](const TMFSummary& s) {
        if (!s.allocated && !s.notFreed && !s.maximum) return;
        auto* cell = chain(new DCell(0, 0), charts, &cells);
        auto* g = new DGraphic(s.title(), DGraphic::HISTOGRAM3D, QString());
        cell->setChild(g);
        g->setStyle(st("sty_graphic"));
        g->setDisplay(DGraphic::FULL);
        Appender a{g};
        auto* axis = a.add(new DAxis(QStringLiteral("v"), s.unitName(), QString()));
        axis->setProperty(DAxis::MIN, 0);
        const struct {
          const char* name;
          const char* style;
          uint64_t value;
        } curves[] = {{"Allocated", "sty_curve1", s.allocated},
                      {"Unfreed", "sty_curve2", s.notFreed},
                      {"Maximum", "sty_curve3", s.maximum}};
        for (const auto& c : curves) {
          auto* curve = a.add(new DCurve(DCurve::BAR, tr(c.name)));
          curve->setStyle(st(c.style));
          auto* point = new DPoint;
          curve->setChild(point);
          point->addCoord(axis, float(c.value));
        }
      };
      if (test->blocksSummaryPresent) chart(test->blocksSummary());
      if (test->bytesSummaryPresent) chart(test->bytesSummary());
      auto textRow = [&](const TMFSummary& s) {
        DRow* row = newRow(table, &rows);
        DItem* c = nullptr;
        DCell* cell = newCell(row, &c);
        DItem* ps = nullptr;
        auto para = [&](const char* image, const char* style, const QString& text) {
          auto* p = chain(new DParagraph(DParagraph::LEFT), cell, &ps);
          p->setStyle(st(style));
          Appender a{p};
          a.add(new DImage(QString::fromLatin1(image)));
          a.add(new DText(text));
        };
        para("svi_info.xpm", "sty_normal", s.allocatedText());
        if (s.notFreed > 0) para("svi_warning.xpm", "sty_warn", s.notFreedText());
        else para("svi_info.xpm", "sty_normal", s.notFreedText());
        if (s.maximum > 0) para("svi_info.xpm", "sty_normal", s.maximumText());
      };
      if (test->blocksSummaryPresent) textRow(test->blocksSummary());
      if (test->bytesSummaryPresent) textRow(test->bytesSummary());
    }
    if (notices) {
      DRow* row = newRow(table, &rows);
      DItem* c = nullptr;
      DCell* cell = newCell(row, &c);
      auto* np = new DParagraph(DParagraph::LEFT);
      cell->setChild(np);
      np->setStyle(st("sty_normal"));
      Appender a{np};
      auto notice = [&](const QString& text) {
        a.add(new DImage(QStringLiteral("svi_error.xpm")));
        a.add(new DText(u' ' + text))->setStyle(st("sty_warn"));
      };
      if (test->staticTraceMissing)
        notice(tr("Static files are missing or have been generated again, this test is incomplete or obsolete.\n"));
      if (test->loadingCancelled())
        notice(tr("Loading has been cancelled, here is incomplete information. You may reload it.\n"));
      if (!test->runDate().isNull()) {
        a.add(new DImage(QStringLiteral("svi_info.xpm")));
        a.add(new DText(u' ' + tr("Run @ %1\n", "%1 is the date").arg(test->runDate())));
      }
    }
  }
  const uint32_t total = test->eventsHandedOver();
  const bool paged = total > TMF_PAGE_SIZE;
  const uint32_t pages = (total + TMF_PAGE_SIZE - 1) / TMF_PAGE_SIZE;
  if (paged) {
    auto* p = chain(new DParagraph(DParagraph::LEFT), parent, last);
    p->setStyle(st("sty_normal"));
    addPageBar(test, p);
  }
  for (auto& e : test->events())
    if (e->isSelected(m_eventMask)) chain(buildEventEntry(e.get(), parent), parent, last);
  if (test->exitCodePresent) {
    Appender a{oneCellParagraph(parent, last, st("sty_normal"))};
    const bool bad = test->exitCode != 0;
    a.add(new DImage(bad ? QStringLiteral("svi_warning.xpm") : QStringLiteral("svi_info.xpm")));
    auto* text = a.add(new DText(u' ' + tr("Program exit code: %1", "%1 is the exit code").arg(test->exitCode)));
    if (bad) text->setStyle(st("sty_warn"));
  }
  const bool hasLeaks = !test->leaks().empty();
  if (hasLeaks || !paged || test->pageShown() + 1 >= pages) {
    Appender b{oneCellParagraph(parent, last, st("sty_normal"), QString::number(int32_t(h + 1)))};
    b.add(new DImage(hasLeaks ? QStringLiteral("svi_warning.xpm") : QStringLiteral("svi_info.xpm")));
    auto* text = b.add(new DText(u' ' + test->leakSummaryText()));
    if (hasLeaks) text->setStyle(st("sty_warn"));
  }
  bool shown = false;
  for (auto& e : test->leaks())
    if (e->isSelected(m_eventMask)) {
      chain(buildEventEntry(e.get(), parent), parent, last);
      shown = true;
    }
  if (hasLeaks && !shown) {
    auto* p = chain(new DParagraph(DParagraph::LEFT), parent, last);
    p->setStyle(st("sty_normal"));
    p->setChild(new DText(QStringLiteral("  ") + tr("Please Select MLK and MPK to see details")));
  }
  return title;
}

void QDSVIBrowser::addPageBar(TMFTest* test, DItem* paragraph) {
  const QString h = hex(sviHandle(test));
  const uint32_t total = test->eventsHandedOver();
  const uint32_t n = (total + TMF_PAGE_SIZE - 1) / TMF_PAGE_SIZE;
  const uint32_t p = test->pageShown();
  Appender a{paragraph};
  a.add(new DText(QStringLiteral("\n")));
  a.add(new DImage(QStringLiteral("svi_warning.xpm")));
  a.add(new DText(u' ' + tr("This part of the report contains so many topics that it has been split in pages.\n    There is a total "
                            "of %1 errors or warnings. Each page displays %2 of them.\n    You are reading page %3/%4; use these "
                            "links to navigate to first, previous, next and last pages: ",
                            "%1 is the total number of errors or warnings, %2 is the maximum number of errors or warnings in "
                            "one page, %3 is the current page number and %4 is the total number of pages")
                             .arg(total)
                             .arg(TMF_PAGE_SIZE)
                             .arg(p + 1)
                             .arg(n)))
      ->setStyle(st("sty_warn"));
  auto link = [&](uint32_t page, const char* image) {
    auto* l = a.add(new DLink(QStringLiteral("page:0x%1:%2").arg(h).arg(page)));
    Appender in{l};
    in.add(new DText(QStringLiteral("  ")));
    in.add(new DImage(QString::fromLatin1(image)));
  };
  auto disabled = [&](const char* image) {
    a.add(new DText(QStringLiteral(" ")));
    a.add(new DImage(QString::fromLatin1(image)));
  };
  if (p > 0) {
    link(0, "first.xpm");
    link(p - 1, "prev.xpm");
  } else {
    disabled("firstd.xpm");
    disabled("prevd.xpm");
  }
  if (p + 1 < n) {
    link(p + 1, "next.xpm");
    link(n - 1, "last.xpm");
  } else {
    disabled("nextd.xpm");
    disabled("lastd.xpm");
  }
  a.add(new DText(QStringLiteral("\n\n")));
}

DItem* QDSVIBrowser::buildEventEntry(TMFEvent* event, DItem* parent) {
  auto* p = new DParagraph(DParagraph::LEFT);
  p->setParent(parent);
  p->setStyle(st("sty_normal"));
  Appender a{p};
  a.add(new DTag(QString::number(int32_t(sviHandle(event)))));
  auto* table = a.add(new DTable(0));
  auto* row = new DRow;
  table->setChild(row);
  auto* cell = new DCell(1, 0);
  row->setChild(cell);
  auto* head = new DParagraph(DParagraph::LEFT);
  cell->setChild(head);
  Appender h{head};
  h.add(new DImage(event->iconFile()));
  const QString text =
      event->occurrences() > 1
          ? tr("%1 (%2) %3 times", "%1 event's code, %2 event's name, %3 instance's name")
                .arg(event->shortName(), event->longName())
                .arg(event->occurrences())
          : tr("%1 (%2)", "%1 event's code, %2 event's name").arg(event->shortName(), event->longName());
  h.add(new DText(u' ' + text))->setStyle(st("sty_warn"));
  sviMakeRows(event, table, st("sty_code_link"));
  return p;
}

// ---------------------------------------------------------------- Java tests

DItem* QDSVIBrowser::buildJavaTestSection(TMFTest* test, DItem* parent, DItem** last) {
  auto* title = chain(new DTitle(1, QString::number(int32_t(sviHandle(test)))), parent, last);
  title->setStyle(st("sty_title2"));
  title->setChild(new DText(test->name()));
  if (test->loadingCancelled() || !test->runDate().isNull()) {
    DParagraph* inner = oneCellParagraph(parent, last, st("sty_normal"));
    inner->setStyle(st("sty_normal"));
    Appender a{inner};
    if (test->loadingCancelled()) {
      a.add(new DImage(QStringLiteral("svi_error.xpm")));
      a.add(new DText(u' ' + tr("Loading has been cancelled, here is incomplete information. You may reload it.\n")))
          ->setStyle(st("sty_warn"));
    }
    if (!test->runDate().isNull()) {
      a.add(new DImage(QStringLiteral("svi_info.xpm")));
      a.add(new DText(u' ' + tr("Run @ %1\n", "%1 is the date").arg(test->runDate())));
    }
  }
  for (auto& s : test->snapshots()) {
    if (s->isEmpty()) continue;
    const QString tag = QString::number(int32_t(sviHandle(s.get())));
    auto* st3 = chain(new DTitle(2, tag), parent, last);
    st3->setStyle(st("sty_title3"));
    Appender a{st3};
    a.add(new DTag(tag));
    a.add(new DText(s->name()));
    const bool user = userReference && s->compareMark;
    if (user) {
      auto* p = chain(new DParagraph(DParagraph::LEFT), parent, last);
      p->setChild(new DText(tr("Diff With %1", "%1 is the user def name").arg(userReference->name())));
    }
    chain(buildSnapshotTable(s.get(), parent, user), parent, last);
  }
  return title;
}

namespace {

struct Column {
  const char* header;
  int key;  // -1: no sort key
  int flag;
};
const Column kColumns[] = {{"Method", 0, 0},
                           {"Referenced Object Class", -1, 1},
                           {"Allocated Objects", 1, 2},
                           {"Allocated Bytes", 2, 3},
                           {"L + D Allocated Objects", 3, 4},
                           {"Local + D Allocated Bytes", 4, 5},
                           {"Referenced Objects", 5, 6},
                           {"Referenced Bytes", 6, 7},
                           {"Referenced Objects Diff AUTO", 7, 8},
                           {"Referenced Bytes Diff AUTO", 8, 8},
                           {"Referenced Objects Diff USER", 9, -1},
                           {"Referenced Bytes Diff USER", 10, -1}};

}  // namespace

DItem* QDSVIBrowser::buildSnapshotTable(TMFSnapshot* snapshot, DItem* parent, bool user) {
  auto* table = new DTable(1);
  table->setParent(parent);
  table->setWidth({0.3f, 0.2f});
  DItem* rows = nullptr;
  DRow* header = newRow(table, &rows);
  DItem* cells = nullptr;
  for (const Column& c : kColumns) {
    if (c.flag >= 0 ? !m_columns[c.flag] : !user) continue;
    if (c.key < 0) {
      chain(new DCellText(tr(c.header), 0, 0), header, &cells)->setStyle(st("sty_snap_title"));
      continue;
    }
    auto* cell = chain(new DCell(0, 0), header, &cells);
    cell->setStyle(st("sty_snap_title"));
    auto* p = new DParagraph(DParagraph::LEFT);
    cell->setChild(p);
    Appender a{p};
    auto* link = a.add(new DLink(QStringLiteral("sort:%1:%2").arg(m_ascending ? 1 : 0).arg(c.key)));
    link->setChild(new DText(tr(c.header)));
    if (c.key == m_sortKey)
      a.add(new DImage(m_ascending ? QStringLiteral("duv_sort_u.xpm") : QStringLiteral("duv_sort_d.xpm")));
  }
  std::unique_ptr<TMFSortedList<TMFMethodCall>> sorted =
      snapshot->methods().sortedCopy(m_sortKey, m_ascending, false);
  if (m_columns[8] && snapshot->previous()) snapshot->previous()->methods().clearMatchedFlags();
  if (user && userReference) userReference->methods().clearMatchedFlags();
  for (TMFMethodCall* call : sorted->rows()) {
    DItem* lastCell = nullptr;
    TMFMethodCall* previousMatch = nullptr;
    TMFMethodCall* referenceMatch = nullptr;
    DRow* row = buildMethodCallRow(snapshot, call, table, &lastCell, &previousMatch, &referenceMatch);
    chain(row, table, &rows);
    if (!m_columns[1]) continue;
    auto objects = call->objects().sortedCopy(m_sortKey, m_ascending, false);
    for (TMFObject* object : objects->rows()) {
      DRow* orow = newRow(table, &rows);
      DItem* oc = nullptr;
      auto textCell = [&](const QString& text, const char* style) {
        auto* cell = chain(new DCell(0, 0), orow, &oc);
        cell->setStyle(st(style));
        cell->setChild(new DText(text));
      };
      TMFObject* autoMatch = nullptr;
      TMFObject* userMatch = nullptr;
      if (m_columns[8] && previousMatch) findMatchingObject(object, previousMatch, &autoMatch);
      if (user && referenceMatch) findMatchingObject(object, referenceMatch, &userMatch);
      if (m_columns[0]) {
        auto* cell = chain(new DCell(0, 0), orow, &oc);
        cell->setStyle(st("sty_object_data"));
        DItem* ps = nullptr;
        for (const TMFFrame& f : object->callStack()->frames())
          if (DItem* p = buildCodeLocation(f.function(), cell)) chain(p, cell, &ps);
        if (!ps) cell->setChild(new DText(QString()));
      }
      if (m_columns[1]) {
        if (DCell* cell = buildObjectClassCell(object, orow)) chain(cell, orow, &oc);
      }
      for (int flag = 2; flag <= 5; ++flag)
        if (m_columns[flag]) textCell(QString(), "sty_object_data");
      if (m_columns[6]) textCell(QString::number(object->amount()), "sty_object_data");
      if (m_columns[7]) textCell(QString::number(object->size()), "sty_object_data");
      auto diffs = [&](TMFObject* m, const char* style) {
        textCell(m ? signedText(int64_t(object->amount()) - int64_t(m->amount())) : QString(), style);
        textCell(m ? signedText(int64_t(object->size()) - int64_t(m->size())) : QString(), style);
      };
      if (m_columns[8]) diffs(autoMatch, "sty_diff_object_data");
      if (user) diffs(userMatch, "sty_diff_user_object_data");
    }
  }
  return table;
}

DRow* QDSVIBrowser::buildMethodCallRow(TMFSnapshot* snapshot, TMFMethodCall* call, DTable* table, DItem** lastCell,
                                       TMFMethodCall** previousMatch, TMFMethodCall** referenceMatch) {
  auto* row = new DRow;
  row->setParent(table);
  auto textCell = [&](const QString& text, const char* style) {
    auto* cell = chain(new DCell(0, 0), row, lastCell);
    cell->setStyle(st(style));
    cell->setChild(new DText(text));
  };
  if (m_columns[0]) {
    TDFMessageModel* m = call->method();
    if (!m) {
      chain(new DCellText(tr("Error"), 0, 0), row, lastCell)->setStyle(st("sty_method_data"));
    } else {
      auto* cell = chain(new DCell(0, 0), row, lastCell);
      cell->setStyle(st("sty_method_data"));
      cell->setChild(buildCodeLocation(m, cell));
    }
  }
  if (m_columns[1]) chain(new DCellText(QString(), 0, 0), row, lastCell)->setStyle(st("sty_method_data"));
  const uint32_t values[] = {call->allocatedObjects, call->allocatedBytes,
                             call->ldObjects ? call->ldObjects : call->allocatedObjects,
                             call->ldBytes ? call->ldBytes : call->allocatedBytes, call->referencedObjects,
                             call->referencedBytes};
  for (int i = 0; i < 6; ++i)
    if (m_columns[2 + i]) textCell(QString::number(values[i]), "sty_method_data");
  auto diffs = [&](TMFMethodCall* m, const char* style) {
    if (!m) {
      textCell(QString(), style);
      textCell(QString(), style);
      return;
    }
    call->difference1 = int64_t(call->referencedObjects) - int64_t(m->referencedObjects);
    call->difference2 = int64_t(call->referencedBytes) - int64_t(m->referencedBytes);
    textCell(signedText(call->difference1), style);
    textCell(signedText(call->difference2), style);
  };
  if (m_columns[8]) diffs(findMatchingPreviousMethodCall(snapshot, call, previousMatch), "sty_diff_method_data");
  if (userReference && snapshot->compareMark)
    diffs(findMatchingMethodCall(userReference, call, referenceMatch), "sty_diff_user_method_data");
  return row;
}

TMFMethodCall* QDSVIBrowser::findMatchingMethodCall(TMFSnapshot* snapshot, TMFMethodCall* call,
                                                    TMFMethodCall** match) {
  TMFMethodCall* found = nullptr;
  if (snapshot)
    for (TMFMethodCall* c : snapshot->methods().rows())
      if (!c->matched && c->equals(*call)) {
        c->matched = true;
        found = c;
        break;
      }
  if (match) *match = found;
  return found;
}

TMFMethodCall* QDSVIBrowser::findMatchingPreviousMethodCall(TMFSnapshot* snapshot, TMFMethodCall* call,
                                                            TMFMethodCall** match) {
  return findMatchingMethodCall(snapshot ? snapshot->previous() : nullptr, call, match);
}

TMFObject* QDSVIBrowser::findMatchingObject(TMFObject* object, TMFMethodCall* call, TMFObject** match) {
  if (!call) return nullptr;
  for (TMFObject* o : call->objects().rows())
    if (!o->matched && o->equals(*object)) {
      o->matched = true;
      if (match) *match = o;
      return o;
    }
  return nullptr;
}

DItem* QDSVIBrowser::buildCodeLocation(TDFMessageModel* definition, DItem* parent) {
  if (!definition) return nullptr;
  auto* p = new DParagraph(DParagraph::LEFT);
  p->setParent(parent);
  auto* text = new DText(javaMethodText(definition->name()));
  if (definition->linkLine() != 0) {
    auto* link = new DLink(sourceTarget(definition));
    link->setStyle(st("sty_code_link"));
    p->setChild(link);
    link->setChild(text);
  } else {
    p->setChild(text);
  }
  return p;
}

DCell* QDSVIBrowser::buildObjectClassCell(TMFObject* object, DRow* row) {
  if (!object) return nullptr;
  TDFMessageModel* def = object->classModel();
  DCell* cell = nullptr;
  if (!def) {
    cell = new DCell(0, 0);
    cell->setChild(new DText(object->className()));
  } else {
    QString text = def->name();
    text.replace(u'/', u'.');
    if (object->kind() == 2) text += QStringLiteral("[]");
    if (def->linkLine() != 0) {
      cell = new DCell(0, 0);
      auto* p = new DParagraph(DParagraph::LEFT);
      cell->setChild(p);
      auto* link = new DLink(sourceTarget(def));
      link->setStyle(st("sty_code_link"));
      p->setChild(link);
      link->setChild(new DText(text));
    } else {
      cell = new DCellText(text, 0, 0);
    }
  }
  cell->setParent(row);
  cell->setStyle(st("sty_object_data"));
  return cell;
}

void QDSVIBrowser::activated(DLink* link) {
  if (!link) return;
  const QString target = link->target();
  static const QRegularExpression pageLink(QStringLiteral("^page:(.*)$"));
  int key = 0;
  bool ascending = false, valid = false;
  if (profSortLink(target, "QDSVIBrowser", &key, &ascending, &valid)) {
    // Keys outside the table's columns change nothing.
    if (!valid || key > 10) return;
    m_ascending = key == m_sortKey ? !ascending : ascending;
    m_sortKey = key;
    rebuildDocument(m_eventMask, m_javaMask);
    return;
  }
  if (const auto m = pageLink.match(target); m.hasMatch()) {
    emit pageLinkClicked(m.captured(1));
    return;
  }
  if (m_studio) m_studio->openLink(target, 1, true);
}
