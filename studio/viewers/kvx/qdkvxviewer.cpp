// The curve viewer window: values list, chart building, studio menu,
// printing and HTML export.
#include "qdkvxviewer.h"

#include "qdkvxconfig.h"
#include "qdkvxgraphic.h"
#include "qdkvxpref.h"
#include "repdoc/dexporthtml.h"
#include "repdoc/diterator.h"
#include "toolkit/qdpixmap.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QPainter>
#include <QPixmapCache>
#include <QPrintDialog>
#include <QPrinter>
#include <QStatusBar>

#include <cmath>

namespace {

StudioInterface* g_studio = nullptr;
bool g_interactive = true;
int g_windowCount = 0;

// The built-in picture of a name: the letters it shows on a small tile.
QPixmap kvxPixmap(const QString& name) {
  QPixmap pixmap;
  if (QPixmapCache::find(name, &pixmap)) return pixmap;
  QString letters = name.section(u'_', 1, 1).toUpper();
  QColor color(0x1e, 0x3f, 0x8f);
  if (name == QLatin1String("kvx_0_xpm")) letters.clear();
  if (name == QLatin1String("kvx_t_xpm")) letters = QStringLiteral("~");
  if (name == QLatin1String("kvxviewer_xpm")) letters = QStringLiteral("~"), color = QColor(0x20, 0x80, 0x20);
  if (name == QLatin1String("reload_xpm")) letters = QString(QChar(0x21bb)), color = QColor(0x20, 0x80, 0x20);
  pixmap = QPixmap(16, 16);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(color);
  painter.setBrush(letters.isEmpty() ? QColor(Qt::transparent) : QColor(255, 255, 255));
  painter.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 3, 3);
  QFont font = painter.font();
  font.setPixelSize(letters.size() > 2 ? 6 : letters.size() > 1 ? 8 : 12);
  font.setBold(true);
  painter.setFont(font);
  painter.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, letters);
  painter.end();
  QPixmapCache::insert(name, pixmap);
  return GETPIX(name);
}

QString valueText(const QDKVXValue* value) { return value ? QString::number(double(value->value), 'g', 6) : QString(); }

// Appends a point to a curve; points with a coordinate that cannot be drawn are left out.
class CurveBuilder {
public:
  explicit CurveBuilder(DCurve* curve) : m_curve(curve) {}
  bool add(std::initializer_list<std::pair<DAxis*, float>> coords) {
    for (const auto& c : coords)
      if (!std::isfinite(c.second)) return false;
    auto* point = new DPoint(m_curve);
    for (const auto& c : coords) point->addCoord(c.first, c.second);
    if (m_last) m_last->setNext(point);
    else m_curve->setChild(point);
    m_last = point;
    return true;
  }

private:
  DCurve* m_curve;
  DItem* m_last = nullptr;
};

// The Return key of the values list acts as a double click.
class ReturnFilter : public QObject {
public:
  explicit ReturnFilter(QDKVXViewer* viewer) : QObject(viewer), m_viewer(viewer) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      if ((key == Qt::Key_Return || key == Qt::Key_Enter) && m_viewer->valuesList()->currentItem()) {
        m_viewer->doubleClicked(m_viewer->valuesList()->currentItem());
        return true;
      }
    }
    return QObject::eventFilter(watched, event);
  }

private:
  QDKVXViewer* m_viewer;
};

}  // namespace

// ---------------------------------------------------------------- item

QDKVXItem::QDKVXItem(QDKVXViewer* viewer, QTreeWidget* list, QDKVXColumn* column, DStyle* style)
    : QTreeWidgetItem(list), m_viewer(viewer), m_style(style) {
  setColumn(column);
  updateIcon();
}

void QDKVXItem::setColumn(QDKVXColumn* column) {
  m_column.reset(column);
  setText(0, column ? column->name() : QString());
  setText(1, QString::number(column ? column->count() : 0));
  setText(2, valueText(column ? column->minimum() : nullptr));
  setText(3, valueText(column ? column->maximum() : nullptr));
}

QString QDKVXItem::iconName() const {
  const int mode = m_viewer->displayMode();
  if (mode == QDKVXViewer::Curves) return displayed ? QStringLiteral("kvx_t_xpm") : QStringLiteral("kvx_0_xpm");
  const bool z = mode == QDKVXViewer::XYZ && asZ;
  QString letters = QString(asX ? "x" : "") + (asY ? "y" : "") + (z ? "z" : "");
  return QStringLiteral("kvx_%1_xpm").arg(letters.isEmpty() ? QStringLiteral("0") : letters);
}

void QDKVXItem::updateIcon() { setIcon(0, kvxPixmap(iconName())); }

// ---------------------------------------------------------------- window

StudioInterface* QDKVXViewer::studio() { return g_studio; }
void QDKVXViewer::setStudio(StudioInterface* studio) { g_studio = studio; }
void QDKVXViewer::setInteractive(bool on) { g_interactive = on; }

QDKVXViewer::QDKVXViewer(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : QDStViewerWindow(parent, name, flags) {
  QWidget* main = g_studio ? g_studio->mainWindow() : nullptr;
  m_config = new QDKVXConfig(main, "kvxcfg");
  m_list = new QDListView(this);
  m_list->setColumnCount(4);
  m_list->setHeaderLabels({tr("Name"), tr("Values"), tr("Min"), tr("Max")});
  m_list->setRootIsDecorated(false);
  m_list->setContextMenuPolicy(Qt::CustomContextMenu);
  m_list->hide();
  connect(m_list, &QTreeWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    rightButtonPressed(m_list->itemAt(at), m_list->viewport()->mapToGlobal(at), m_list->columnAt(at.x()));
  });
  connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) { doubleClicked(item); });
  m_list->installEventFilter(new ReturnFilter(this));
  setWindowTitle(tr("Graphic [%1]", "Title of graphic window").arg(++g_windowCount));
  setWindowIcon(kvxPixmap(QStringLiteral("kvxviewer_xpm")));
  m_graphic = new QDKVXGraphic(this);
  setCentralWidget(m_graphic);
  connect(QDKVXPref::instance(), &QDKVXPref::updated, this, &QDKVXViewer::dlgPrefAccepted);
  if (main) connect(main, &QObject::destroyed, this, &QDKVXViewer::mainwindowDestroyed);
}

QDKVXViewer::~QDKVXViewer() {
  if (!m_mainDestroyed) removeMenu();
  delete m_menu;
  delete m_config;
  // The studio may have taken the list into its outline pane.
  delete m_list;
}

QWidget* QDKVXViewer::contentOutlineWidget() const { return m_list; }

bool QDKVXViewer::canClose() {
  m_closeAsked = true;
  return true;
}

void QDKVXViewer::setFiles(QStringList* files, QStringList* second, ViewerMode mode) {
  QDStViewerWindow::setFiles(files, second, mode);
  m_xItem = m_yItem = nullptr;
  m_list->clear();
  loadFiles(files ? *files : QStringList());
}

void QDKVXViewer::setFile(const QString& file) {
  QStringList files{file};
  setFiles(&files, nullptr, 0);
}

QList<QDKVXItem*> QDKVXViewer::items() const {
  QList<QDKVXItem*> list;
  for (int i = 0; i < m_list->topLevelItemCount(); ++i) list.append(static_cast<QDKVXItem*>(m_list->topLevelItem(i)));
  return list;
}

QDKVXItem* QDKVXViewer::item(const QString& name) const {
  for (QDKVXItem* item : items())
    if (item->text(0) == name) return item;
  return nullptr;
}

void QDKVXViewer::loadFiles(const QStringList& files) {
  m_files = files;
  for (QDKVXItem* item : items()) item->stale = true;
  QDKVXItem* firsts[3] = {nullptr, nullptr, nullptr};
  QDKVXPref* pref = QDKVXPref::instance();
  for (const QString& name : files) {
    QDKVXFile file;
    if (!file.read(name)) continue;
    for (int j = 0; j < file.columnCount(); ++j) {
      QDKVXColumn* column = file.takeColumn(j);
      QDKVXItem* target = nullptr;
      for (QDKVXItem* item : items())
        if (item->column() ? item->column()->name() == column->name() : item->text(0) == column->name()) {
          target = item;
          break;
        }
      if (target) target->setColumn(column);
      else target = new QDKVXItem(this, m_list, column, pref->curveStyle(j));
      target->stale = false;
      for (QDKVXItem*& slot : firsts)
        if (!slot) {
          slot = target;
          break;
        } else if (slot == target) {
          break;
        }
    }
  }
  for (QDKVXItem* item : items())
    if (item->stale) {
      if (item == m_xItem) m_xItem = nullptr;
      if (item == m_yItem) m_yItem = nullptr;
      delete item;
    }
  const QList<QDKVXItem*> remaining = items();
  bool anyDisplayed = false, anyZ = false;
  for (QDKVXItem* item : remaining) {
    anyDisplayed = anyDisplayed || item->displayed;
    anyZ = anyZ || item->asZ;
  }
  if (!anyDisplayed && firsts[0]) firsts[0]->displayed = true;
  if (!m_xItem && firsts[0]) {
    m_xItem = firsts[0];
    m_xItem->asX = true;
  }
  if (!m_yItem && firsts[1]) {
    m_yItem = firsts[1];
    m_yItem->asY = true;
  }
  if (!anyZ && firsts[2]) firsts[2]->asZ = true;
  for (QDKVXItem* item : remaining) item->updateIcon();
  updateGraphic();
}

void QDKVXViewer::reload() { loadFiles(QStringList(m_files)); }

void QDKVXViewer::updateGraphic() {
  DGraphic* chart = m_mode == Curves ? graphicCurves() : m_mode == XY ? graphicXY() : m_mode == XYZ ? graphicXYZ() : nullptr;
  m_graphic->setChart(chart);
}

void QDKVXViewer::setDisplayMode(int mode) {
  m_mode = mode;
  for (int i = 0; i < 3; ++i)
    if (m_modeActions[i]) m_modeActions[i]->setChecked(mode == i);
  if (mode == XYZ)
    for (QDKVXItem* item : items())
      if (item != m_yItem) item->asY = false;
  for (QDKVXItem* item : items()) item->updateIcon();
  updateGraphic();
}

void QDKVXViewer::doubleClicked(QTreeWidgetItem* listItem) {
  auto* item = static_cast<QDKVXItem*>(listItem);
  if (!item) return;
  if (m_mode == Curves) {
    item->displayed = !item->displayed;
  } else if (m_mode == XY) {
    item->asY = !item->asY;
    if (!m_yItem) m_yItem = item;
  } else if (m_mode == XYZ) {
    item->asZ = !item->asZ;
  }
  item->updateIcon();
  updateGraphic();
}

void QDKVXViewer::setAsX(QDKVXItem* item) {
  if (!item || item == m_xItem) return;
  if (m_xItem) {
    m_xItem->asX = false;
    m_xItem->updateIcon();
  }
  m_xItem = item;
  item->asX = true;
  item->updateIcon();
  updateGraphic();
}

void QDKVXViewer::setAsY(QDKVXItem* item) {
  if (!item) return;
  if (m_mode == XYZ) {
    if (m_yItem) {
      m_yItem->asY = false;
      m_yItem->updateIcon();
    }
    m_yItem = item;
    item->asY = true;
  } else {
    item->asY = !item->asY;
    if (m_yItem && item->asY) m_yItem = item;
  }
  item->updateIcon();
  updateGraphic();
}

void QDKVXViewer::toggleAsZ(QDKVXItem* item) {
  if (!item) return;
  item->asZ = !item->asZ;
  item->updateIcon();
  updateGraphic();
}

QMenu* QDKVXViewer::createItemPopup(QDKVXItem* item, QWidget* parent) {
  auto* menu = new QMenu(parent);
  const struct {
    const char* text;
    bool checked;
    bool enabled;
  } entries[4] = {{QT_TRANSLATE_NOOP("QDKVXViewer", "Display Curve"), item->displayed, m_mode == Curves},
                  {QT_TRANSLATE_NOOP("QDKVXViewer", "Display as X"), item->asX, m_mode == XY || m_mode == XYZ},
                  {QT_TRANSLATE_NOOP("QDKVXViewer", "Display as Y"), item->asY, m_mode == XY || m_mode == XYZ},
                  {QT_TRANSLATE_NOOP("QDKVXViewer", "Display as Z"), item->asZ, m_mode == XYZ}};
  for (int id = 0; id < 4; ++id) {
    QAction* action = menu->addAction(tr(entries[id].text));
    action->setData(id);
    action->setCheckable(true);
    action->setChecked(entries[id].checked);
    action->setEnabled(entries[id].enabled);
  }
  return menu;
}

void QDKVXViewer::itemPopupActivated(QDKVXItem* item, int id) {
  switch (id) {
    case 0:
      item->displayed = !item->displayed;
      item->updateIcon();
      updateGraphic();
      break;
    case 1: setAsX(item); break;
    case 2: setAsY(item); break;
    case 3: toggleAsZ(item); break;
    default: break;
  }
}

void QDKVXViewer::rightButtonPressed(QTreeWidgetItem* listItem, const QPoint& point, int) {
  auto* item = static_cast<QDKVXItem*>(listItem);
  if (!item) return;
  std::unique_ptr<QMenu> menu(createItemPopup(item, this));
  QPointer<QDKVXViewer> self(this);
  QAction* chosen = menu->exec(point);
  if (chosen && self && items().contains(item)) itemPopupActivated(item, chosen->data().toInt());
}

// ---------------------------------------------------------------- charts

DGraphic* QDKVXViewer::newChart(int type) const {
  auto* chart = new DGraphic(m_config->title(), DGraphic::Type(type));
  chart->setStyle(QDKVXPref::instance()->graphicStyle());
  return chart;
}

DAxis* QDKVXViewer::addAxis(DGraphic* chart, DItem*& last, const QString& name, const QString& title,
                            DStyle* style) const {
  auto* axis = new DAxis(name, QString(), title, chart);
  axis->setStyle(style);
  if (last) last->setNext(axis);
  else chart->setChild(axis);
  last = axis;
  return axis;
}

DCurve* QDKVXViewer::addCurve(DGraphic* chart, DItem*& last, QDKVXItem* item) const {
  auto* curve = new DCurve(DCurve::LINE, item->text(0), chart);
  curve->setStyle(item->style());
  last->setNext(curve);
  last = curve;
  return curve;
}

DGraphic* QDKVXViewer::finishChart(DGraphic* chart, bool any, std::initializer_list<DAxis*> axes, bool timeX) {
  if (!any) {
    delete chart;
    return nullptr;
  }
  DUpdater().doItem(chart);
  int which = QDKVXSettings::X;
  for (DAxis* axis : axes) {
    axisSetup(axis, which, timeX && which == QDKVXSettings::X);
    ++which;
  }
  return chart;
}

DGraphic* QDKVXViewer::graphicCurves() {
  QDKVXPref* pref = QDKVXPref::instance();
  DGraphic* chart = newChart(DGraphic::XY);
  DItem* last = nullptr;
  DAxis* x = addAxis(chart, last, QStringLiteral("x"), tr("time", "X Axis name for 'time' graphic"), pref->axisStyle(QDKVXPref::X));
  DAxis* y = addAxis(chart, last, QStringLiteral("y"), tr("Y", "Y Axis name for 'time' graphic"), pref->axisStyle(QDKVXPref::Y));
  bool any = false;
  for (QDKVXItem* item : items()) {
    if (!item->displayed) continue;
    any = true;
    CurveBuilder points(addCurve(chart, last, item));
    int k = 0;
    for (QDKVXValue* v = item->column() ? item->column()->first() : nullptr; v; v = v->next, ++k)
      points.add({{x, float(k)}, {y, v->value}});
  }
  return finishChart(chart, any, {x, y}, true);
}

DGraphic* QDKVXViewer::graphicXY() {
  if (!m_xItem) return nullptr;
  QDKVXPref* pref = QDKVXPref::instance();
  DGraphic* chart = newChart(DGraphic::XY);
  DItem* last = nullptr;
  DAxis* x = addAxis(chart, last, QStringLiteral("x"), m_xItem->text(0), pref->axisStyle(QDKVXPref::X));
  DAxis* y = addAxis(chart, last, QStringLiteral("y"), tr("Y", "Y Axis name for XY graphic"), pref->axisStyle(QDKVXPref::Y));
  bool any = false;
  for (QDKVXItem* item : items()) {
    if (!item->asY) continue;
    CurveBuilder points(addCurve(chart, last, item));
    const QDKVXValue* a = m_xItem->column() ? m_xItem->column()->first() : nullptr;
    const QDKVXValue* b = item->column() ? item->column()->first() : nullptr;
    for (; a && b; a = a->next, b = b->next) any = points.add({{x, a->value}, {y, b->value}}) || any;
  }
  return finishChart(chart, any, {x, y}, false);
}

DGraphic* QDKVXViewer::graphicXYZ() {
  if (!m_xItem || !m_yItem) return nullptr;
  QDKVXPref* pref = QDKVXPref::instance();
  DGraphic* chart = newChart(DGraphic::XYZ);
  DItem* last = nullptr;
  DAxis* x = addAxis(chart, last, QStringLiteral("x"), m_xItem->text(0), pref->axisStyle(QDKVXPref::X));
  DAxis* y = addAxis(chart, last, QStringLiteral("y"), m_yItem->text(0), pref->axisStyle(QDKVXPref::Y));
  DAxis* z = addAxis(chart, last, QStringLiteral("z"), tr("Z", "Z Axis name for XYZ graphic"), pref->axisStyle(QDKVXPref::Z));
  bool any = false;
  for (QDKVXItem* item : items()) {
    if (!item->asZ) continue;
    CurveBuilder points(addCurve(chart, last, item));
    const QDKVXValue* a = m_xItem->column() ? m_xItem->column()->first() : nullptr;
    const QDKVXValue* b = m_yItem->column() ? m_yItem->column()->first() : nullptr;
    const QDKVXValue* c = item->column() ? item->column()->first() : nullptr;
    for (; a && b && c; a = a->next, b = b->next, c = c->next)
      any = points.add({{x, a->value}, {y, b->value}, {z, c->value}}) || any;
  }
  return finishChart(chart, any, {x, y, z}, false);
}

void QDKVXViewer::axisSetup(DAxis* axis, int which, bool timeAxis) {
  kvxAxisSetup(axis, which, timeAxis, m_config->settings());
}

// ---------------------------------------------------------------- studio

void QDKVXViewer::showStatus(const QString& text) {
  if (auto* main = qobject_cast<QMainWindow*>(g_studio && !m_mainDestroyed ? g_studio->mainWindow() : nullptr))
    main->statusBar()->showMessage(text);
}

void QDKVXViewer::activated() {
  if (m_active) return;
  QDStViewerWindow::activated();
  buildMenu();
  if (!hasFocus()) setFocus();
  emit stateChanged();
  m_active = true;
}

void QDKVXViewer::buildMenu() {
  if (!g_studio || m_mainDestroyed) return;
  if (!m_menu) {
    m_menu = new QMenu(g_studio->mainWindow());
    m_menu->setTitle(tr("&Graphics"));
    connect(m_menu, &QMenu::hovered, this, [this](QAction* action) { mnHighlighted(action->data().toInt()); });
  }
  m_menu->clear();
  auto add = [this](const QString& text, int id, void (QDKVXViewer::*slot)()) {
    QAction* action = m_menu->addAction(text, this, slot);
    action->setData(id);
    return action;
  };
  m_modeActions[0] = add(tr("Display Curves"), MenuCurves, &QDKVXViewer::mnDisplayCurve);
  m_modeActions[1] = add(tr("Display XY Curve"), MenuXY, &QDKVXViewer::mnDisplayXY);
  m_modeActions[2] = add(tr("Display XYZ Curve"), MenuXYZ, &QDKVXViewer::mnDisplayXYZ);
  for (int i = 0; i < 3; ++i) {
    m_modeActions[i]->setCheckable(true);
    m_modeActions[i]->setChecked(m_mode == i);
  }
  m_menu->addSeparator()->setData(-1);
  add(tr("Configure ..."), MenuConfigure, &QDKVXViewer::mnConfigure);
  m_menu->addSeparator()->setData(-1);
  add(tr("Reload"), MenuReload, &QDKVXViewer::reload)->setIcon(kvxPixmap(QStringLiteral("reload_xpm")));
  m_menu->addSeparator()->setData(-1);
  add(tr("Generate HTML"), MenuHtml, &QDKVXViewer::exportDoc);
  if (m_menuId == -1) m_menuId = g_studio->insertPluginMenu(tr("&Graphics"), m_menu);
}

void QDKVXViewer::removeMenu() {
  if (g_studio && m_menuId != -1) g_studio->removePluginMenu(m_menuId);
  m_menuId = -1;
  if (m_menu) m_menu->clear();
  for (QAction*& action : m_modeActions) action = nullptr;
}

void QDKVXViewer::desactivated() {
  QDStViewerWindow::desactivated();
  if (!m_mainDestroyed) removeMenu();
  m_active = false;
}

void QDKVXViewer::closeEvent(QCloseEvent* event) {
  if (!m_closeAsked && !canClose()) {
    event->ignore();
    return;
  }
  if (!m_mainDestroyed && m_active) removeMenu();
  QDStViewerWindow::closeEvent(event);
}

void QDKVXViewer::mnHighlighted(int id) {
  QString text;
  switch (id) {
    case MenuCurves: text = tr("Display multiple curve"); break;
    case MenuXY: text = tr("Display XY curve"); break;
    case MenuXYZ: text = tr("Display XYZ curve"); break;
    case MenuReload: text = tr("Reload dynamic trace file"); break;
    case MenuHtml: text = tr("Generate the viewer's content in a HTML file"); break;
    default: break;
  }
  if (auto* main = qobject_cast<QMainWindow*>(g_studio && !m_mainDestroyed ? g_studio->mainWindow() : nullptr)) {
    if (text.isEmpty()) main->statusBar()->clearMessage();
    else main->statusBar()->showMessage(text);
  }
}

void QDKVXViewer::mnConfigure() {
  if (m_config->exec() == QDialog::Accepted) updateGraphic();
}

void QDKVXViewer::dlgPrefAccepted() { m_graphic->repaintChart(); }

// ---------------------------------------------------------------- print and export

void QDKVXViewer::print() {
  QPrinter printer(QPrinter::ScreenResolution);
  if (g_interactive) {
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted) return;
  }
  showStatus(tr("Printing ..."));
  printTo(&printer);
  showStatus(tr("Graphic printed."));
}

bool QDKVXViewer::printTo(QPrinter* printer) {
  QPainter painter;
  if (!painter.begin(printer)) return false;
  const bool fullPage = printer->fullPage();
  const QMarginsF margins = printer->pageLayout().marginsPixels(printer->resolution());
  const int mx = fullPage ? int(margins.left()) : 0;
  const int my = fullPage ? int(margins.top()) : 0;
  const int w = printer->width(), h = printer->height();
  DGraphic* chart = m_graphic->chart();
  if (chart) {
    DChartPainter chartPainter;
    chartPainter.draw(&painter, QRect(0, 0, w - 2 * mx - 1, h - 2 * my - 1), chart);
  }
  painter.end();
  return chart != nullptr;
}

DDocument* QDKVXViewer::chartDocument() {
  DGraphic* chart = m_graphic->chart();
  if (!chart) return nullptr;
  auto* document = new DDocument(tr("Chart Result"), QStringLiteral("index"));
  document->setChild(chart);
  chart->setParent(document);
  return document;
}

void QDKVXViewer::releaseChartDocument(DDocument* document) {
  if (!document) return;
  if (DItem* chart = document->child()) chart->setParent(nullptr);
  document->setChild(nullptr);
  delete document;
}

void QDKVXViewer::exportDoc() {
  if (!g_studio) return;
  DDocument* document = chartDocument();
  if (!document) return;
  auto* dialog = new DExportHtmlDialog(document, g_studio->libraryDir() + QStringLiteral("/dhtml.cfg"), this);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setModal(false);
  dialog->setPixmapDir(g_studio->pixmapDir());
  dialog->setHTMLWriter(new QDViewerHTMLWriter, true);
  connect(dialog, &DExportHtmlDialog::terminated, this, &QDKVXViewer::htmlGenTerminate);
  dialog->show();
}

void QDKVXViewer::htmlGenTerminate(DExportHtmlDialog* dialog) {
  const QList<DDocument*> documents = dialog->documents();
  dialog->clearDocument();
  if (!documents.isEmpty()) releaseChartDocument(documents.first());
}

QDViewerHTMLWriter* QDKVXViewer::newHtmlWriter(const QString& directory) {
  auto* writer = new QDViewerHTMLWriter;
  // Links are made relative to the directory as written: its case matters on most file systems.
  writer->setBaseForLink(directory);
  return writer;
}

void QDKVXViewer::exportHTML(const QString& directory, const QString&, QDIProgressMonitor* progress, QDILogMonitor* log) {
  if (!g_studio) return;
  DDocument* document = chartDocument();
  if (!document) return;
  DExportHtml exporter(directory, g_studio->libraryDir() + QStringLiteral("/dhtml.cfg"));
  exporter.setPixmapDir(g_studio->pixmapDir());
  std::unique_ptr<QDViewerHTMLWriter> writer(newHtmlWriter(directory));
  exporter.setHTMLWriter(writer.get());
  exporter.generate(document, progress, log);
  releaseChartDocument(document);
}
