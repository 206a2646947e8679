// The testability metrics graph: ranges and steps from the cells, box
// placement with grouping, the grid, titles and names.
#include "tagview/qdstgraphicaltagview.h"

#include "project/qdsttrace.h"
#include "windows/qdsttagselector.h"

#include <QButtonGroup>
#include <QEvent>
#include <QHash>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QSet>
#include <QStyle>
#include <QStyleOptionButton>
#include <QToolTip>

#include <cmath>

namespace {

// A cell text as a whole number; anything else (the placeholder, a fraction) counts as 0.
int cellValue(QTreeWidgetItem* item, int column) {
  bool ok = false;
  const int v = item->text(column).trimmed().toInt(&ok, 10);
  return ok ? v : 0;
}

// The neighbour of f (floor or ceiling) farther from it; floor on a tie; f itself when whole.
int farther(double f) {
  const double down = std::floor(f);
  if (down == f) return int(f);
  const double frac = f - down;
  return frac <= 0.5 && frac != 0.5 ? int(down) + 1 : int(down);
}

}  // namespace

// --- QDStGraphicalTagItem ---

QDStGraphicalTagItem::QDStGraphicalTagItem(QDStCheckTestedTagItem* item, QWidget* parent, const char* name,
                                           bool multipleAssociation)
    : QCheckBox(parent), m_item(item), m_name(item ? item->text(0) : QString()), m_multiAssoc(multipleAssociation) {
  if (name) setObjectName(QString::fromLatin1(name));
  if (item) m_assocList.append(item);
  // A button without a group looks through all its siblings each time it is
  // unchecked; a group of its own keeps that to itself, so unchecking
  // thousands of boxes costs no more than thousands of boxes.
  auto* own = new QButtonGroup(this);
  own->setExclusive(false);
  own->addButton(this);
  adjustSize();
  setToolTip(m_name);
  connect(this, &QCheckBox::toggled, this, &QDStGraphicalTagItem::itemToggled);
}

void QDStGraphicalTagItem::addAssoc(QDStGraphicalTagItem* other) {
  if (!other) return;
  if (!(isChecked() && other->isChecked()) && isChecked()) {
    const bool blocked = blockSignals(true);
    setChecked(false);
    blockSignals(blocked);
  }
  if (other->m_item) m_assocList.append(other->m_item);
  // The tooltip of a group is joined when it is shown: joining it at each
  // addition would cost the square of the group's size.
  m_tipStale = true;
}

void QDStGraphicalTagItem::clean() {
  m_assocList.clear();
  if (m_item) m_assocList.append(m_item);
  m_tipStale = false;
  setToolTip(m_name);
}

QString QDStGraphicalTagItem::tipText() const {
  QStringList names;
  names.reserve(m_assocList.size());
  for (QDStCheckTestedTagItem* i : m_assocList) names.append(i->text(0));
  return names.join(u'\n');
}

bool QDStGraphicalTagItem::event(QEvent* event) {
  if (event->type() == QEvent::ToolTip && m_tipStale) {
    setToolTip(tipText());
    m_tipStale = false;
  }
  return QCheckBox::event(event);
}

QRect QDStGraphicalTagItem::checkableRect() const {
  QStyleOptionButton option;
  option.initFrom(this);
  const QRect r = style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, this);
  return QStyle::visualRect(layoutDirection(), rect(), r);
}

QRect QDStGraphicalTagItem::labelRect() const {
  QStyleOptionButton option;
  option.initFrom(this);
  const QRect r = style()->subElementRect(QStyle::SE_CheckBoxContents, &option, this);
  return QStyle::visualRect(layoutDirection(), rect(), r);
}

void QDStGraphicalTagItem::itemToggled(bool on) { emit toggled(on, this); }

// --- QDStGraphicalTagView ---

QDStGraphicalTagView::QDStGraphicalTagView(int mode, QWidget* parent, const char* name, Qt::WindowFlags flags)
    : QFrame(parent, flags), m_mode(mode) {
  if (name) setObjectName(QString::fromLatin1(name));
  setFocusPolicy(Qt::WheelFocus);
  setMinimumSize(300, 300);
  setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  setAutoFillBackground(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, Qt::white);
  setPalette(p);
}

QDStGraphicalTagView::~QDStGraphicalTagView() = default;

QString QDStGraphicalTagView::text(int mode, int column) {
  if (mode == 1) {
    switch (column) {
      case 2: return tr("Cyclomatic Complexity Number - V(g) -");
      case 3: return tr("Number of statements");
      case 4: return tr("Nested Level");
      case 5: return tr("External Components Calls");
      case 6: return tr("External Variables Uses");
      default: return QString();
    }
  }
  switch (column) {
    case 1: return tr("Source Lines");
    case 2: return tr("Halstead Metric - Size -");
    case 3: return tr("Halstead Metric - Difficulty -");
    case 4: return tr("Total Number of Statements");
    case 5: return tr("Sum of V(g)");
    default: return QString();
  }
}

int QDStGraphicalTagView::automaticStep(int spread) {
  if (spread <= 0) return 1;
  if (spread < 15) return 2;
  if (spread < 40) return 5;
  if (spread < 100) return 10;
  return spread / 10;
}

void QDStGraphicalTagView::data(const QList<QDStCheckTestedTagItem*>& items, int hAxis, int vAxis, int hStep,
                                int vStep) {
  int hLow = 100, hHigh = 0, vLow = 100, vHigh = 0;
  bool any = false;
  for (QDStCheckTestedTagItem* item : items) {
    if (!item) continue;
    any = true;
    const int v = cellValue(item, vAxis);
    vHigh = std::max(vHigh, v);
    vLow = std::min(vLow, v);
    const int h = cellValue(item, hAxis);
    hHigh = std::max(hHigh, h);
    hLow = std::min(hLow, h);
  }
  if (!any) hLow = hHigh = vLow = vHigh = 0;
  m_hDataMin = hLow;
  m_hDataMax = hHigh;
  m_vDataMin = vLow;
  m_vDataMax = vHigh;
  m_hMin = hLow;
  m_hMax = hHigh;
  m_vMin = vLow;
  m_vMax = vHigh;
  if (m_hMin == m_hMax) --m_hMin, ++m_hMax;
  if (m_vMin == m_vMax) --m_vMin, ++m_vMax;
  if (hStep == -1 && vStep == -1) {
    m_hStep = automaticStep(hHigh - hLow);
    m_vStep = automaticStep(vHigh - vLow);
  } else {
    m_hStep = std::max(1, hStep);
    m_vStep = std::max(1, vStep);
  }
  qCWarning(lcModelTrace, "X_min = %d, X_max = %d, Y_min = %d, Y_max = %d", m_hMin, m_hMax, m_vMin, m_vMax);
}

void QDStGraphicalTagView::data(int hAxis, int vAxis, int hStep, int vStep) {
  QList<QDStCheckTestedTagItem*> items;
  items.reserve(m_boxes.size());
  for (QDStGraphicalTagItem* b : std::as_const(m_boxes)) items.append(b->assoc());
  data(items, hAxis, vAxis, hStep, vStep);
}

void QDStGraphicalTagView::setItems(const QList<QDStCheckTestedTagItem*>& items, int horizontalAxis, int verticalAxis) {
  data(items, horizontalAxis, verticalAxis, -1, -1);
  for (QDStCheckTestedTagItem* item : items) {
    if (!item) continue;
    auto* box = new QDStGraphicalTagItem(item, this, nullptr, false);
    box->hide();
    connect(box, qOverload<bool, QDStGraphicalTagItem*>(&QDStGraphicalTagItem::toggled), this,
            &QDStGraphicalTagView::itemToggled);
    box->setChecked(item->checkState(0) == Qt::Checked);
    m_boxes.append(box);
  }
  m_hAxis = horizontalAxis;
  m_vAxis = verticalAxis;
  // Placed now when the view already has its size; else by its first resize.
  if (width() > 0 && height() > 0 && isVisible()) viewResized();
}

void QDStGraphicalTagView::updatePlot(int hAxis, int vAxis, int hStep, int vStep, bool names) {
  m_displayNames = names;
  m_hAxis = hAxis;
  m_vAxis = vAxis;
  data(hAxis, vAxis, hStep, vStep);
  viewResized();
}

void QDStGraphicalTagView::eps() {
  const double q = double(m_right - m_left) * m_hStep / double(m_hMax - m_hMin);
  m_hPixel = int(q);
  m_hRest = float(q - m_hPixel);
  const double r = double(m_bottom - m_top) * m_vStep / double(m_vMax - m_vMin);
  m_vPixel = int(r);
  m_vRest = float(r - m_vPixel);
  // A step far smaller than the range would give lines 0 pixels apart and a
  // grid that never ends: the lines stand at least a pixel apart.
  m_hPixel = std::max(1, m_hPixel);
  m_vPixel = std::max(1, m_vPixel);
}

int QDStGraphicalTagView::xCoord(QDStGraphicalTagItem*, int v) const {
  return m_left + ((m_right - m_left) * (v - m_hMin)) / (m_hMax - m_hMin) - 6 -
         farther(double(v) * m_hRest / m_hStep);
}

int QDStGraphicalTagView::yCoord(QDStGraphicalTagItem* box, int v) const {
  return m_bottom + ((m_top - m_bottom) * (v - m_vMin)) / (m_vMax - m_vMin) - box->height() / 2 +
         farther(double(v) * m_vRest / m_vStep);
}

namespace {
quint64 cellKey(int cx, int cy) { return (quint64(quint32(cx)) << 32) | quint32(cy); }
}  // namespace

bool QDStGraphicalTagView::isDrawable(QDStGraphicalTagItem* box, const QRect& indicator, const QPoint& position) {
  const QRect candidate(position, indicator.size());
  // The placed rectangles are kept in cells as large as a box, so only the
  // few cells the candidate covers are looked at; the earliest placed
  // rectangle that meets it wins, as a walk over all of them would find.
  const int size = std::max(1, std::max(indicator.width(), indicator.height()));
  if (size != m_cellSize) {
    m_cellSize = size;
    m_cells.clear();
    for (int i = 0; i < int(m_placed.size()); ++i) addToCells(i);
  }
  int first = -1;
  const int x0 = int(std::floor(double(candidate.left()) / size)), x1 = int(std::floor(double(candidate.right()) / size));
  const int y0 = int(std::floor(double(candidate.top()) / size)), y1 = int(std::floor(double(candidate.bottom()) / size));
  for (int cx = x0; cx <= x1; ++cx)
    for (int cy = y0; cy <= y1; ++cy) {
      const auto it = m_cells.constFind(cellKey(cx, cy));
      if (it == m_cells.constEnd()) continue;
      for (int i : *it)
        if ((first < 0 || i < first) && m_placed[size_t(i)].rect.intersects(candidate)) first = i;
    }
  if (first >= 0) {
    QDStGraphicalTagItem* owner = m_placed[size_t(first)].box;
    owner->addAssoc(box);
    qCWarning(lcModelTrace, "NE PEUT DEPLACER   => %s", qPrintable(box->name()));
    box->hide();
    return false;
  }
  m_placed.push_back({box, candidate});
  addToCells(int(m_placed.size()) - 1);
  box->move(position);
  return true;
}

void QDStGraphicalTagView::addToCells(int index) {
  const QRect& r = m_placed[size_t(index)].rect;
  const int size = m_cellSize;
  const int x0 = int(std::floor(double(r.left()) / size)), x1 = int(std::floor(double(r.right()) / size));
  const int y0 = int(std::floor(double(r.top()) / size)), y1 = int(std::floor(double(r.bottom()) / size));
  for (int cx = x0; cx <= x1; ++cx)
    for (int cy = y0; cy <= y1; ++cy) m_cells[cellKey(cx, cy)].append(index);
}

void QDStGraphicalTagView::insertItem(QDStGraphicalTagItem* box, int hValue, int vValue) {
  box->clean();
  box->show();
  isDrawable(box, box->checkableRect(), QPoint(xCoord(box, hValue), yCoord(box, vValue)));
}

void QDStGraphicalTagView::moveItems(int hAxis, int vAxis) {
  const bool blocked = blockSignals(true);
  m_placed.clear();
  m_cells.clear();
  for (QDStGraphicalTagItem* box : std::as_const(m_boxes)) {
    box->clean();
    box->show();
    QDStCheckTestedTagItem* item = box->assoc();
    const int x = xCoord(box, item ? cellValue(item, hAxis) : 0);
    const int y = yCoord(box, item ? cellValue(item, vAxis) : 0);
    isDrawable(box, box->checkableRect(), QPoint(x, y));
  }
  blockSignals(blocked);
}

QList<QDStGraphicalTagItem*> QDStGraphicalTagView::placedBoxes() const {
  QList<QDStGraphicalTagItem*> boxes;
  boxes.reserve(qsizetype(m_placed.size()));
  for (const Placement& p : m_placed) boxes.append(p.box);
  return boxes;
}

void QDStGraphicalTagView::viewResized() {
  m_left = 50;
  m_right = width() - 30;
  m_top = 40;
  m_bottom = height() - 42;
  eps();
  moveItems(m_hAxis, m_vAxis);
  update();
}

void QDStGraphicalTagView::resizeEvent(QResizeEvent* event) {
  QFrame::resizeEvent(event);
  viewResized();
}

void QDStGraphicalTagView::setChecked(const QList<QDStTestedTag*>& tags, bool on) {
  const QSet<QDStTestedTag*> listed(tags.cbegin(), tags.cend());
  const bool blocked = blockSignals(true);
  for (QDStGraphicalTagItem* box : std::as_const(m_boxes)) {
    const bool mine = box->assoc() && listed.contains(box->assoc()->testedTag());
    box->setChecked(mine ? on : !on);
  }
  blockSignals(blocked);
}

void QDStGraphicalTagView::changeSelection(SelectAction action) {
  for (const Placement& p : m_placed) {
    switch (action) {
      case SelectAll: p.box->setChecked(true); break;
      case UnselectAll: p.box->setChecked(false); break;
      case ReverseSelection: p.box->setChecked(!p.box->isChecked()); break;
    }
  }
}

void QDStGraphicalTagView::itemToggled(bool on, QDStGraphicalTagItem* box) { emit toggled(on, box); }

void QDStGraphicalTagView::mousePressEvent(QMouseEvent* event) {
  QFrame::mousePressEvent(event);
  if (event->button() != Qt::RightButton) return;
  QMenu menu(this);
  QAction* all = menu.addAction(tr("Select All"));
  QAction* none = menu.addAction(tr("Unselect All"));
  QAction* reverse = menu.addAction(tr("Reverse Selection"));
  menu.addSeparator();
  QAction* options = menu.addAction(tr("Options..."));
  QAction* chosen = menu.exec(event->globalPosition().toPoint());
  if (chosen == all) changeSelection(SelectAll);
  else if (chosen == none) changeSelection(UnselectAll);
  else if (chosen == reverse) changeSelection(ReverseSelection);
  else if (chosen == options) emit optionsCalled();
}

void QDStGraphicalTagView::paintEvent(QPaintEvent* event) {
  QFrame::paintEvent(event);
  QPainter painter(this);
  myDrawContents(painter);
}

void QDStGraphicalTagView::myDrawContents(QPainter& p) {
  const int flags = Qt::AlignCenter | Qt::TextWordWrap;
  p.setPen(Qt::gray);
  for (int k = 1;; ++k) {
    const int x = m_left + k * m_hPixel;
    if (x > m_right) break;
    p.drawLine(x, m_top, x, m_bottom);
    p.drawText(QRect(x - 10, m_bottom + 7, 20, 10), flags, QString::number(k * m_hStep + m_hMin));
  }
  for (int k = 1;; ++k) {
    const int y = m_bottom - k * m_vPixel;
    if (y < m_top) break;
    p.drawLine(m_left, y, m_right, y);
    p.drawText(QRect(m_left - 27, y - 5, 20, 10), flags, QString::number(k * m_vStep + m_vMin));
  }
  p.setPen(Qt::darkBlue);
  p.drawLine(m_left, m_top, m_left, m_bottom);
  p.drawText(QRect(m_left - 10, m_bottom + 7, 20, 10), flags, QString::number(m_hMin));
  p.drawLine(m_left, m_bottom, m_right, m_bottom);
  p.drawText(QRect(m_left - 27, m_bottom - 5, 20, 10), flags, QString::number(m_vMin));
  p.setPen(Qt::black);
  p.drawText(QRect(m_left, m_top - 40, m_right - m_left, 30), flags,
             tr("Graphical representation of units depending on their testability"));
  p.drawText(QRect(m_left, m_bottom + 12, m_right - m_left, 30), flags, text(m_mode, m_hAxis));
  p.save();
  p.rotate(-90);
  p.drawText(QRect(-m_bottom, m_left - 50, m_bottom - m_top, 30), flags, text(m_mode, m_vAxis));
  p.restore();
  if (!m_displayNames) return;
  const QRect band(QPoint(m_left, m_bottom - 6), QPoint(m_right - 1, m_bottom + 5));
  for (const Placement& record : m_placed) {
    QString label = record.box->name();
    if (record.box->assocList().size() > 1) label += tr("...");
    const QRect& r = record.rect;
    const QRect layout = r.intersects(band) ? QRect(QPoint(r.left() - 10, 2 * r.top() - r.bottom() - 3),
                                                    QPoint(r.left() + 9, r.top() - 4))
                                            : QRect(QPoint(r.right() + 2, r.top() + 1), QPoint(r.right() + 21, r.bottom()));
    QRect labelRect = p.boundingRect(layout, flags, label);
    for (const Placement& other : m_placed) {
      if (!labelRect.intersects(other.rect)) continue;
      qCWarning(lcModelTrace, "-- unable to draw text for %s on %s", qPrintable(record.box->name()), qPrintable(other.box->name()));
      labelRect.moveRight(other.rect.left() - 1);
    }
    if (labelRect.right() > width()) {
      labelRect.moveRight(width() - 4);
      labelRect.setTop(2 * r.top() - r.bottom() - 4);
      labelRect.setBottom(r.top() - 4);
    }
    p.drawText(labelRect, flags, label);
  }
}
