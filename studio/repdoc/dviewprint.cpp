// The document view's popup windows (pointer, detached, tooltip) and the
// printing of the current document page by page with section headers and
// footers.
#include "drepdocview.h"

#include "dtextview.h"
#include "toolkit/qdmessagebox.h"

#include <QApplication>
#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QToolTip>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

// Keeps a window of `size` whose top-left corner is wanted at `at` on the screen.
QPoint onScreen(QPoint at, const QSize& size, const QWidget* near) {
  const QScreen* screen = near->screen();
  const QRect desk = screen ? screen->geometry() : QRect(0, 0, 1280, 1024);
  if (at.x() + size.width() > desk.right() + 1) at.setX(desk.right() + 1 - size.width());
  if (at.y() + size.height() > desk.bottom() + 1) at.setY(desk.bottom() + 1 - size.height());
  if (at.x() < 0) at.setX(0);
  if (at.y() < 0) at.setY(0);
  return at;
}

}  // namespace

void DRepdocView::setPopup(DPopup* popup) {
  m_builder->reset();
  m_builder->setWordWrap(m_wordWrap);
  m_builder->setMaxWidth(500);
  m_builder->setDrawPopup(true);
  m_builder->make(popup, viewport());
  m_builder->setDrawPopup(false);
  m_layout = m_builder->text();
  resizeContents(m_layout->w(), m_layout->h());
  const QMargins m = contentsMargins();
  resize(m_layout->w() + m.left() + m.right(), m_layout->h() + m.top() + m.bottom());
}

void DRepdocView::popupDetail(DPopup* popup, const QPoint& globalPosition) {
  clearTooltip();
  auto* window = new QFrame(this, Qt::Popup);
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->setObjectName(QStringLiteral("automatic QText detail widget"));
  window->setFrameStyle(QFrame::Box | QFrame::Plain);
  window->setMaximumSize(320, 250);
  auto* layout = new QHBoxLayout(window);
  layout->setContentsMargins(0, 0, 0, 0);
  DRepdocView* view = popupView(this, window, true);
  view->setFrameStyle(QFrame::Panel | QFrame::Raised);
  view->setPopup(popup);
  view->setMinimumSize(10, 10);
  layout->addWidget(view);
  QPalette palette = QToolTip::palette();
  palette.setColor(QPalette::Mid, Qt::black);
  view->viewport()->setPalette(palette);
  window->resize(std::min(view->getTextItem()->w() + 5, 320), std::min(view->getTextItem()->h(), 250));
  connect(view, &DRepdocView::activatedLink, this, &DRepdocView::activatePopup);
  m_popupWindow = window;
  window->move(onScreen(globalPosition, window->size(), this));
  window->show();
}

QWidget* DRepdocView::detachedDetail(DPopup* popup, const QPoint& globalPosition) {
  clearTooltip();
  auto* dialog = new QDialog(this);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setObjectName(QStringLiteral("automatic QText detail widget"));
  dialog->setWindowTitle(windowTitle());
  dialog->setModal(false);
  auto* layout = new QHBoxLayout(dialog);
  layout->setContentsMargins(0, 0, 0, 0);
  DRepdocView* view = popupView(this, dialog, false);
  view->setPopup(popup);
  view->setMinimumSize(50, 18);
  layout->addWidget(view);
  connect(view, &DRepdocView::activatedLink, this, &DRepdocView::activatePopup);
  connect(this, &DRepdocView::closeDetachedPopups, dialog, &QDialog::close);
  const QMargins frame = view->contentsMargins();
  // The frame and a little room keep scroll bars away from a popup that fits.
  int width = std::max(view->getTextItem()->w() + frame.left() + frame.right() + 10, 100);
  int height = std::clamp(view->getTextItem()->h() + frame.top() + frame.bottom() + 4, 50, 250);
  if (width > 500) {
    width = 500;
    height += 18;
  }
  dialog->resize(width, height);
  dialog->move(onScreen(globalPosition, dialog->size(), this));
  dialog->show();
  return dialog;
}

void DRepdocView::tooltipDetail(DPopup* popup, const QPoint& viewportPosition) {
  auto* window = new QFrame(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->setObjectName(QStringLiteral("automatic QText detail widget"));
  window->setFrameStyle(QFrame::Box | QFrame::Plain);
  auto* layout = new QHBoxLayout(window);
  layout->setContentsMargins(0, 0, 0, 0);
  DRepdocView* view = popupView(this, window, true);
  view->setMaximumSize(320, 250);
  view->setMinimumSize(10, 10);
  view->setFrameStyle(QFrame::Panel | QFrame::Raised);
  view->setPopup(popup);
  layout->addWidget(view);
  QPalette palette = QToolTip::palette();
  palette.setColor(QPalette::Mid, Qt::black);
  view->viewport()->setPalette(palette);
  connect(view, &DRepdocView::activatedLink, this, &DRepdocView::activatePopup);
  m_tooltipWindow = window;
  QPoint at = viewport()->mapToGlobal(viewportPosition) + QPoint(10, 10);
  const QPoint own = mapToGlobal(QPoint(0, 0));
  at.setX(std::max(at.x(), own.x()));
  at.setY(std::max(at.y(), own.y()));
  window->adjustSize();
  window->move(at);
  window->show();
}

DRepdocView* DRepdocView::popupView(DRepdocView* opener, QWidget* parent, bool sizedToContent) {
  auto* view = new DRepdocView(parent);
  view->m_parentView = opener;
  view->m_searchPaths = opener->searchPaths();
  view->m_wordWrap = false;
  view->m_builder->setWordWrap(false);
  view->m_builder->setFlatPopup(true);
  view->m_sizedToContent = sizedToContent;
  // Links in a popup are followed by the view that opened it.
  view->m_resolveLinks = false;
  return view;
}

void DRepdocView::startTooltip() {
  if (m_dragging || !m_hoveredLink) return;
  const QPoint p = viewport()->mapFromGlobal(QCursor::pos());
  if (p.x() < 0 || p.y() < 0 || p.x() > viewport()->width() || p.y() > viewport()->height()) return;
  DItem* item = mapPosToDitem(p + QPoint(contentsX(), contentsY()));
  if (!item || item->parent() != m_hoveredLink) return;
  DPopupLink* link = m_hoveredLink->toPopupLink();
  if (!link || link->method() != DPopupLink::TOOLTIP) return;
  DPopup* popup = searchPopup(link);
  clearTooltip();
  if (popup) tooltipDetail(popup, p);
}

void DRepdocView::clearTooltip() {
  if (m_tooltipWindow) m_tooltipWindow->close();
  m_tooltipWindow = nullptr;
}

void DRepdocView::closePopups() {
  clearTooltip();
  if (m_popupWindow) m_popupWindow->close();
  m_popupWindow = nullptr;
  emit closeDetachedPopups();
}

void DRepdocView::activatePopup(DLink* link) {
  if (m_popupWindow && QApplication::activePopupWidget() == m_popupWindow)
    m_popupWindow->close();
  else
    clearTooltip();
  // Links in popups are followed as clicks in the view are.
  if (link) handle(link, QCursor::pos());
}

// ---------------------------------------------------------------- printing

void DRepdocView::print() {
  if (!m_current) return;
  QPrinter printer(QPrinter::ScreenResolution);
  printer.setFromTo(1, 30000);
  QPrintDialog dialog(&printer, this);
  if (dialog.exec() != QDialog::Accepted) return;
  printTo(&printer, printer.fromPage(), printer.toPage());
}

int DRepdocView::printTo(QPrinter* printer, int from, int to) {
  if (!m_current || !printer) return 0;
  QPainter painter;
  if (!painter.begin(printer)) return 0;
  m_printer = printer;
  const QRect paper = printer->pageLayout().paintRectPixels(printer->resolution());
  const int pageW = paper.width(), pageH = paper.height();
  const int margin = 10;
  DTextviewBuilder builder(this);
  builder.setFlatPopup(true);
  builder.setWordWrap(true);
  builder.setMaxWidth(pageW - 20);
  builder.make(m_current, printer);
  DTextviewItem* root = builder.text();

  // Headers and footers of the sections, laid out at the page width.
  std::vector<DSection*> sections;
  for (DItem* c = m_current->child(); c; c = c->next())
    if (DSection* s = c->toSection()) sections.push_back(s);
  struct Decoration {
    std::unique_ptr<DTextviewItem> header, footer;
  };
  std::vector<Decoration> decorations(sections.size());
  for (size_t i = 0; i < sections.size(); ++i) {
    decorations[i].header.reset(builder.makeHeader(sections[i], pageW - 2 * margin, printer));
    decorations[i].footer.reset(builder.makeFooter(sections[i], pageW - 2 * margin, printer));
  }

  // Where each section starts, and every text cell's extent in the layout.
  std::vector<std::pair<int, size_t>> sectionStarts;
  struct Leaf {
    int top, bottom;
  };
  std::vector<Leaf> leaves;
  std::function<void(DTextviewItem*, int)> collect = [&](DTextviewItem* cells, int dy) {
    for (DTextviewItem* c = cells; c; c = c->next()) {
      if (dy == 0 && c->repdocItem() && c->repdocItem()->toSection()) {
        const auto it = std::find(sections.begin(), sections.end(), c->repdocItem()->toSection());
        // The marker sits on the baseline of the section's first line: the
        // section starts at the top of that line.
        int start = c->y();
        for (DTextviewItem* o = c; o && o->numberLine() == c->numberLine(); o = o->next()) start = std::min(start, o->y());
        if (it != sections.end()) sectionStarts.emplace_back(start, size_t(it - sections.begin()));
      }
      if (c->firstChild())
        collect(c->firstChild(), dy + c->y());
      else if (c->h() > 0)
        leaves.push_back(Leaf{dy + c->y(), dy + c->y() + c->h()});
    }
  };
  collect(root->firstChild(), 0);
  std::sort(leaves.begin(), leaves.end(), [](const Leaf& a, const Leaf& b) { return a.top < b.top; });

  // Pages: a page ends before the first line that does not fit (a line
  // taller than a page is cut) and before each new section.
  struct Page {
    int top, bottom;
    size_t section;
  };
  std::vector<Page> pages;
  const int total = std::max(root->h(), 1);
  int top = 0;
  size_t section = 0;
  size_t nextStart = sectionStarts.empty() ? 0 : 1;
  while (top < total) {
    while (nextStart < sectionStarts.size() && sectionStarts[nextStart].first <= top) {
      section = sectionStarts[nextStart].second;
      ++nextStart;
    }
    const Decoration* deco = section < decorations.size() ? &decorations[section] : nullptr;
    const int headerH = deco && deco->header ? deco->header->h() : 0;
    const int footerH = deco && deco->footer ? deco->footer->h() : 0;
    const int body = std::max(pageH - headerH - footerH - 4 * margin, 50);
    int bottom = top + body;
    const int forced = nextStart < sectionStarts.size() ? sectionStarts[nextStart].first : INT_MAX;
    if (forced < bottom) {
      bottom = forced;
    } else {
      for (bool moved = true; moved;) {
        moved = false;
        for (const Leaf& leaf : leaves) {
          if (leaf.top >= bottom) break;
          if (leaf.top > top && leaf.bottom > bottom) {
            bottom = leaf.top;
            moved = true;
            break;
          }
        }
      }
    }
    if (bottom <= top) bottom = top + body;
    pages.push_back(Page{top, bottom, section});
    top = bottom;
  }

  const int first = from > 0 ? from : 1;
  const int last = to > 0 ? std::min(to, int(pages.size())) : int(pages.size());
  int printed = 0;
  for (int n = first; n <= last; ++n) {
    const Page& page = pages[size_t(n - 1)];
    if (printed > 0) printer->newPage();
    ++printed;
    const Decoration* deco = page.section < decorations.size() ? &decorations[page.section] : nullptr;
    int headerH = 0;
    if (deco && deco->header) {
      headerH = deco->header->h();
      painter.save();
      painter.translate(margin, margin);
      paintRepdoc(&painter, deco->header.get(), QRect(0, 0, pageW, headerH), 0, 0, true);
      painter.restore();
    }
    if (deco && deco->footer) {
      painter.save();
      painter.translate(margin, pageH - margin - deco->footer->h());
      paintRepdoc(&painter, deco->footer.get(), QRect(0, 0, pageW, deco->footer->h()), 0, 0, true);
      painter.restore();
    }
    painter.save();
    const int contentTop = 2 * margin + headerH;
    painter.translate(margin, contentTop - page.top);
    const QRect clip(0, page.top, std::max(root->w(), pageW), page.bottom - page.top);
    painter.setClipRect(clip);
    // Texts print on the page where they start, and nowhere else.
    m_printBand = std::make_pair(page.top, page.bottom);
    paintRepdoc(&painter, root->firstChild(), clip, 0, 0, true);
    m_printBand.reset();
    painter.restore();
  }
  painter.end();
  m_printer = nullptr;
  return printed;
}
