#include "qdtracerpref.h"

#include <QApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPalette>
#include <QPrinter>

#include <algorithm>

#include "qdtracerprefgeneral.h"
#include "qdtsearchdialog.h"
#include "qdtstylepanel.h"
#include "tcf.h"

const char* const QDTracerPref::stepKeys[StepKindCount] = {"message", "return", "instance", "i_delete",
                                                          "i_note",  "action", "synchro"};

namespace {

// One saved setting: its group (null: directly in "tracer"), key, kind and place.
struct Setting {
  const char* group;
  const char* key;
  enum Kind { Int, Float, Bool, Color, String } kind;
  void* value;
  // An int equal to this is not written (when `skippable`).
  int skipValue = 0;
  bool skippable = false;
};

std::vector<Setting> settingsOf(QDTracerPref& p) {
  std::vector<Setting> s = {
      {"zoom", "user1", Setting::Float, &p.userZoom[0]},
      {"zoom", "user2", Setting::Float, &p.userZoom[1]},
      {"zoom", "user3", Setting::Float, &p.userZoom[2]},
      {"printer", "from_page", Setting::Int, &p.fromPage},
      {"printer", "to_page", Setting::Int, &p.toPage},
      {"printer", "min_page", Setting::Int, &p.minPage},
      {"printer", "max_page", Setting::Int, &p.maxPage},
      {"printer", "page_size", Setting::Int, &p.pageSize},
      {"printer", "full_page", Setting::Bool, &p.fullPage},
      {"printer", "output_to_file", Setting::Bool, &p.outputToFile},
      {"printer", "output_filename", Setting::String, &p.outputFileName},
      {"printer", "page_order", Setting::Int, &p.pageOrder},
      {"printer", "color_mode", Setting::Int, &p.colorMode},
      {"printer", "num_copies", Setting::Int, &p.copies},
      {"printer", "orientation", Setting::Int, &p.orientation},
      {"print", "header", Setting::Bool, &p.printHeader},
      {"print", "footer", Setting::Bool, &p.printFooter},
      {"print", "footer_h", Setting::Int, &p.footerHeight, 30, true},
      {"print", "footer_m", Setting::Int, &p.footerGap, 5, true},
      {"print", "header_h", Setting::Int, &p.headerHeight, 50, true},
      {"print", "header_m", Setting::Int, &p.headerGap, 5, true},
      {"colors", "background", Setting::Color, &p.background},
      {"colors", "selection", Setting::Color, &p.selection},
      {"colors", "pane_foreground", Setting::Color, &p.paneForeground},
      {"colors", "pane_background", Setting::Color, &p.paneBackground},
      {"colors", "memory_usage", Setting::Color, &p.memoryUsage},
      {"colors", "coverage", Setting::Color, &p.coverage},
      {"print_zone", "on", Setting::Bool, &p.pageBreaks},
      {"print_zone", "color", Setting::Color, &p.pageBreakColor},
      {"print_zone", "pen_width", Setting::Int, &p.pageBreakPenWidth, 3, true},
      {"search", "use_wildcard", Setting::Bool, &p.useWildcard},
      {nullptr, "tooltip", Setting::Bool, &p.tooltip},
  };
  for (int k = 0; k < QDTracerPref::StepKindCount; ++k)
    s.push_back({"step_by_step", QDTracerPref::stepKeys[k], Setting::Bool, &p.step[k]});
  return s;
}

QDRes* entryOf(const Setting& s) {
  switch (s.kind) {
    case Setting::Int: return new QDResInt(s.key, *static_cast<int*>(s.value));
    case Setting::Float: return new QDResFloat(s.key, *static_cast<float*>(s.value));
    case Setting::Bool: return new QDResBoolean(s.key, *static_cast<bool*>(s.value));
    case Setting::String: return new QDResString(s.key, *static_cast<QString*>(s.value));
    case Setting::Color: {
      const QColor& c = *static_cast<QColor*>(s.value);
      return new QDResRGB(s.key, c.red(), c.green(), c.blue());
    }
  }
  return nullptr;
}

bool written(const Setting& s) {
  if (s.skippable && *static_cast<int*>(s.value) == s.skipValue) return false;
  if (s.kind == Setting::String) return !static_cast<QString*>(s.value)->isEmpty();
  return true;
}

void take(const Setting& s, QDRes* e) {
  switch (s.kind) {
    case Setting::Int: if (QDResInt* v = e->toResInt()) *static_cast<int*>(s.value) = v->value(); break;
    case Setting::Float: if (QDResFloat* v = e->toResFloat()) *static_cast<float*>(s.value) = v->value(); break;
    case Setting::Bool: if (QDResBoolean* v = e->toResBoolean()) *static_cast<bool*>(s.value) = v->value(); break;
    case Setting::String: if (QDResString* v = e->toResString()) *static_cast<QString*>(s.value) = v->value(); break;
    case Setting::Color:
      if (QDResRGB* v = e->toResRGB()) *static_cast<QColor*>(s.value) = QColor(v->R(), v->G(), v->B());
      break;
  }
}

// The entry of a group (null: in "tracer" itself) with that key, or null.
const Setting* find(const std::vector<Setting>& all, const char* group, const QByteArray& key) {
  for (const Setting& s : all)
    if (qstrcmp(s.group, group) == 0 && key == s.key) return &s;
  return nullptr;
}

}  // namespace

QDTracerPref* QDTracerPref::instance() {
  static QDTracerPref* pref = new QDTracerPref;
  return pref;
}

QDTracerPref::QDTracerPref() { defaults(); }
QDTracerPref::~QDTracerPref() = default;

QDTracerPrefGeneral* QDTracerPref::generalPage() {
  if (m_general) return m_general.get();
  m_general = std::make_unique<QDTracerPrefGeneral>();
  // One style page per configuration, in load order, under the general page.
  QStringList names;
  PreferenceItem* last = nullptr;
  for (TCFList* list : m_configurations)
    for (int c = 0; c < list->count(); ++c) {
      if (names.contains(list->at(c)->name())) continue;
      names << list->at(c)->name();
      auto* panel = new QDTStylePanel(list->at(c));
      last ? last->setNext(panel) : m_general->setChild(panel);
      last = panel;
    }
  return m_general.get();
}

void QDTracerPref::applyPrinterSettings(QPrinter& printer) const {
  // The page range is offered by the print dialog (its minimum and maximum are set there).
  if (fromPage >= 0 && toPage >= fromPage) printer.setFromTo(fromPage, toPage);
  const QPageSize::PageSizeId id = pageSize >= 0 && pageSize < QPageSize::LastPageSize
                                       ? QPageSize::PageSizeId(pageSize) : QPageSize::A4;
  printer.setPageSize(QPageSize(id));
  printer.setFullPage(fullPage);
  if (outputToFile) printer.setOutputFormat(QPrinter::PdfFormat);
  if (!outputFileName.isEmpty()) printer.setOutputFileName(outputFileName);
  printer.setPageOrder(pageOrder == 1 ? QPrinter::LastPageFirst : QPrinter::FirstPageFirst);
  printer.setColorMode(colorMode == 0 ? QPrinter::GrayScale : QPrinter::Color);
  printer.setCopyCount(std::max(1, copies));
  printer.setPageOrientation(orientation == 1 ? QPageLayout::Landscape : QPageLayout::Portrait);
}

void QDTracerPref::takePrinterSettings(const QPrinter& printer) {
  fromPage = printer.fromPage();
  toPage = printer.toPage();
  pageSize = int(printer.pageLayout().pageSize().id());
  fullPage = printer.fullPage();
  outputToFile = printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty();
  outputFileName = printer.outputFileName();
  pageOrder = printer.pageOrder() == QPrinter::LastPageFirst ? 1 : 0;
  colorMode = printer.colorMode() == QPrinter::GrayScale ? 0 : 1;
  copies = printer.copyCount();
  orientation = printer.pageLayout().orientation() == QPageLayout::Landscape ? 1 : 0;
  m_pageSizeKnown = false;
}

int QDTracerPref::pageWidth() const {
  computePageSize();
  return m_pageWidth;
}

int QDTracerPref::pageHeight() const {
  computePageSize();
  return m_pageHeight;
}

void QDTracerPref::computePageSize() const {
  if (m_pageSizeKnown) return;
  m_pageSizeKnown = true;
  // A PDF printer at screen resolution stands for the printer: it measures the same page and never
  // asks the print system for anything.
  QPrinter printer(QPrinter::ScreenResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  applyPrinterSettings(printer);
  const int r = printer.resolution() > 0 ? printer.resolution() : 72;
  QMarginsF margins;
  if (printer.fullPage()) margins = printer.pageLayout().marginsPixels(r);
  m_pageWidth = int(printer.width() * 72.0 / r - 2 * margins.left());
  m_pageHeight = int(printer.height() * 72.0 / r - footerGap - headerGap - footerHeight - headerHeight - 2 * margins.top());
}

void QDTracerPref::defaults() {
  m_pageSizeKnown = false;
  userZoom[0] = 0.8f;
  userZoom[1] = 0.3f;
  userZoom[2] = 0.2f;
  paneBackground = QColor(255, 255, 200);
  paneForeground = QColor(0, 0, 255);
  coverage = QColor(0, 255, 0);
  memoryUsage = QColor(255, 0, 0);
  background = qApp ? QApplication::palette().color(QPalette::Active, QPalette::Base) : QColor(Qt::white);
  selection = QColor(200, 200, 200);
  printHeader = printFooter = true;
  headerHeight = 50;
  footerHeight = 30;
  headerGap = footerGap = 5;
  tooltip = true;
  for (bool& b : step) b = true;
  fromPage = toPage = minPage = 1;
  maxPage = 1000;
  pageSize = 0;
  fullPage = outputToFile = false;
  outputFileName.clear();
  pageOrder = 0;
  colorMode = 1;
  copies = 1;
  orientation = 0;
  pageBreaks = true;
  pageBreakColor = QColor(200, 200, 200);
  pageBreakPenWidth = 0;
  useWildcard = true;
  timeFormats = {tr("%ss %mms %uus %nns"), tr("%ss %mms %uus"), tr("%ss %mms"), tr("%ss"),
                 tr("%mms"),              tr("%uus"),          tr("%nns"),     tr("%0H:%0M.%0s")};
  selectedTimeFormat = 0;
  timeFormat = tr("%ss %mms %uus %nns");
  QDTSearchDialog::setUseWildcard(useWildcard);
}

void QDTracerPref::setUserZoom(int type, float factor) {
  if (type < 7 || type > 9) return;
  factor = std::clamp(factor, 0.01f, 5.0f);
  if (userZoom[type - 7] == factor) return;
  userZoom[type - 7] = factor;
  emit zoomValueChanged(type, factor);
}

void QDTracerPref::addConfigurations(TCFList* list) {
  if (list) m_configurations.push_back(list);
}

QDRes* QDTracerPref::toResources(const QByteArray& name) {
  useWildcard = QDTSearchDialog::useWildcard();
  QDRes* first = nullptr;
  auto add = [&first](QDRes* e) { first ? first->append(e) : void(first = e); };
  const std::vector<Setting> all = settingsOf(*this);
  for (size_t i = 0; i < all.size();) {
    if (!all[i].group) {
      if (written(all[i])) add(entryOf(all[i]));
      ++i;
      continue;
    }
    QDRes* children = nullptr;
    const char* group = all[i].group;
    for (; i < all.size() && qstrcmp(all[i].group, group) == 0; ++i) {
      if (!written(all[i])) continue;
      QDRes* e = entryOf(all[i]);
      children ? children->append(e) : void(children = e);
    }
    add(new QDResGroup(group, children));
  }
  QDRes* formats = new QDResInt("selected", selectedTimeFormat);
  for (const QString& f : timeFormats) formats->append(new QDResString("format", f));
  add(new QDResGroup("time_format", formats));
  // Every configuration list is read from the same installation file: each name is saved once.
  QStringList names;
  for (TCFList* list : m_configurations)
    for (int c = 0; c < list->count(); ++c) {
      TCF* tcf = list->at(c);
      if (names.contains(tcf->name())) continue;
      names << tcf->name();
      QDRes* styles = new QDResString("name", tcf->name());
      for (int s = 0; s < tcf->styles().count(); ++s) styles->append(tcf->styles().at(s)->toSettings("style"));
      add(new QDResGroup("tcf_style", styles));
    }
  return new QDResGroup(name.isEmpty() ? QByteArray("tracer") : name, first);
}

void QDTracerPref::read(const QDRes* settings) {
  if (!settings) return;
  // The group itself, a chain holding it, or the studio's settings tree holding it.
  const QDRes* tracer = settings->isTagType("tracer", QDRes::Group) ? settings : settings->search("tracer");
  if (!tracer && settings->type() == QDRes::Group)
    if (QDRes* child = const_cast<QDRes*>(settings)->toResGroup()->child()) tracer = child->search("tracer");
  QDResGroup* group = tracer ? const_cast<QDRes*>(tracer)->toResGroup() : nullptr;
  if (!group) return;
  const std::vector<Setting> all = settingsOf(*this);
  m_pageSizeKnown = false;  // the saved printer may have another page
  for (QDRes* e = group->child(); e; e = e->next()) {
    if (e->isTagType("time_format", QDRes::Group)) {
      timeFormats.clear();
      for (QDRes* f = e->toResGroup()->child(); f; f = f->next()) {
        if (QDResInt* v = f->isTag("selected") ? f->toResInt() : nullptr) selectedTimeFormat = v->value();
        if (QDResString* v = f->isTag("format") ? f->toResString() : nullptr) timeFormats << v->value();
      }
      if (selectedTimeFormat >= 0 && selectedTimeFormat < timeFormats.size())
        timeFormat = timeFormats[selectedTimeFormat];
    } else if (e->isTagType("tcf_style", QDRes::Group)) {
      QDRes* children = e->toResGroup()->child();
      QDRes* name = children ? children->search("name") : nullptr;
      if (!name || !name->toResString()) continue;
      // Every loaded copy of the named configuration takes the saved styles.
      for (TCFList* list : m_configurations)
        for (int c = 0; c < list->count(); ++c) {
          TCF* tcf = list->at(c);
          if (tcf->name() != name->toResString()->value()) continue;
          for (QDRes* s = children; s; s = s->next()) {
            if (!s->isTagType("style", QDRes::Group)) continue;
            QDRes* id = s->toResGroup()->child() ? s->toResGroup()->child()->search("id") : nullptr;
            if (!id || !id->toResInt()) continue;
            if (TCFStyle* style = tcf->findStyle(id->toResInt()->value())) style->fromSettings(s, false);
          }
        }
    } else if (e->type() == QDRes::Group) {
      for (QDRes* c = e->toResGroup()->child(); c; c = c->next())
        if (const Setting* s = find(all, e->tag().constData(), c->tag())) take(*s, c);
    } else if (const Setting* s = find(all, nullptr, e->tag())) {
      take(*s, e);
    }
  }
  QDTSearchDialog::setUseWildcard(useWildcard);
}
