// The test-process monitor window.
#include "qdtpm.h"

#include "tpmdialogs.h"
#include "tpmui.h"

#include "reports/tpm/tpmdb.h"

#include "plugins/qdstplugininterfaces.h"
#include "project/qdstplugin.h"
#include "toolkit/qdpixmap.h"

#include <QActionGroup>
#include <QApplication>
#include <QColorDialog>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QInputDialog>
#include <QMainWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QSaveFile>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolTip>
#include <QTreeWidget>
#include <QPointer>
#include <QSet>
#include <QTimeZone>

#include <cmath>

namespace {

QString tr(const char* text, const char* comment = nullptr) {
  return QCoreApplication::translate("QDTPM", text, comment);
}

QString menuText(const char* text) {
  return tr(text, "Menu Item");
}

const char EDITED[] = "_EDITED_METRIC_";

// Screen position of a curve's point from its own last drawn size.
QPointF screenPoint(const TPMCurve& c, const QPoint& p) {
  const double H = c.drawnHeight - 150;
  const double x = 55 + (c.drawnWidth - 305) / c.span * p.x();
  const double v = -static_cast<double>(p.y());
  const double bottom = (c.scaleTop != c.minValue && !c.zeroBasedScale) ? c.minValue : 0;
  const double y = 50 + H * (c.scaleTop - v) / (c.scaleTop - bottom);
  return {x, y};
}

bool degenerate(const TPMCurve& c) {
  const bool zeroBased = !(c.scaleTop != c.minValue && !c.zeroBasedScale);
  return zeroBased && c.scaleTop == 0;
}

double squaredDistance(const QPointF& at, const QPointF& a, const QPointF& b) {
  const double dx = b.x() - a.x(), dy = b.y() - a.y();
  const double cross = (at.x() - a.x()) * dy - (at.y() - a.y()) * dx;
  const double len = dx * dx + dy * dy;
  return len == 0 ? 1e18 : cross * cross / len;
}

bool between(double v, double a, double b) {
  return a < b ? (v > a && v < b) : (v > b && v < a);
}

}  // namespace

TPMCanvas::TPMCanvas(QDTPM* window) : QWidget(window), m_window(window) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setObjectName(window->objectName());
}

void TPMCanvas::paintEvent(QPaintEvent*) {
  if (m_window->m_image.size() != size()) m_window->renderChart();
  QPainter p(this);
  p.drawImage(0, 0, m_window->m_image);
}

void TPMCanvas::mousePressEvent(QMouseEvent* e) {
  m_window->mousePress(e->position().toPoint(), e->globalPosition().toPoint(), e->button());
}

void TPMCanvas::mouseReleaseEvent(QMouseEvent* e) {
  m_window->mouseRelease(e->position().toPoint(), e->globalPosition().toPoint(), e->button());
}

void TPMCanvas::mouseMoveEvent(QMouseEvent* e) {
  m_window->mouseMove(e->position().toPoint());
}

void TPMCanvas::wheelEvent(QWheelEvent* e) {
  e->ignore();
}

bool TPMCanvas::event(QEvent* e) {
  if (e->type() == QEvent::ToolTip) {
    auto* help = static_cast<QHelpEvent*>(e);
    QString tip;
    if (m_window->tip && m_window->tip->maybeTip(help->pos(), &tip) && !tip.isEmpty())
      QToolTip::showText(help->globalPos(), tip, this, QRect(help->pos(), QSize(1, 1)));
    else
      QToolTip::hideText();
    return true;
  }
  return QWidget::event(e);
}

bool TPMToolTip::maybeTip(const QPoint& at, QString* tipText, QString* statusText) {
  QString tip, status;
  for (TPMCurve* c : *m_curves) {
    if (c->points.isEmpty()) continue;
    if (degenerate(*c)) return false;
    const double bottom = (c->scaleTop != c->minValue && !c->zeroBasedScale) ? c->minValue : 0;
    const double V = c->drawnHeight - 150;
    const double rate = (c->drawnWidth - 305) / c->span;
    int P = -1;
    bool read = false;
    for (int q = 0; q < c->points.size() && !read; ++q) {
      const QPointF Q = screenPoint(*c, c->points[q]);
      if (Q.x() < at.x()) {
        P = q;
        continue;
      }
      if (Q.x() <= at.x() || P < 0) continue;
      const QPointF Pp = screenPoint(*c, c->points[P]);
      if (!between(at.y(), Pp.y() + 2, Q.y() - 2)) continue;
      const double d0 = squaredDistance(at, Pp, Q);
      double d2 = 1000;
      QPointF R;
      if (q >= 2) {
        R = screenPoint(*c, c->points[q - 2]);
        if (R.toPoint() == Pp.toPoint()) return false;
        d2 = at.x() < R.x() ? 1000 : squaredDistance(at, R, Pp);
      }
      if (Pp.toPoint() == Q.toPoint()) return false;
      QPointF A, B;
      if (d0 <= 15) {
        A = Pp;
        B = Q;
      } else if (d2 <= 15 && between(at.y(), R.y(), Pp.y())) {
        A = R;
        B = Pp;
      } else {
        break;
      }
      read = true;
      if (A.x() == B.x()) return false;
      double m = (A.y() - B.y()) / (A.x() - B.x());
      if (m > -0.03 && m < 0.03) m = 0;
      double y, x;
      if (m >= -1 && m <= 1) {
        x = at.x();
        y = m * at.x() + A.y() - m * A.x();
      } else {
        x = (at.y() - Pp.y() + m * Pp.x()) / m;
        y = at.y();
      }
      const QDateTime time = c->firstDate.addSecs(static_cast<qint64>((x - 55) / rate));
      const double v = (y - (50 - V * c->scaleTop / (bottom - c->scaleTop))) / (V / (c->scaleTop - bottom));
      if (v == 0) continue;
      TPMConfig* config = *m_config;
      const QString metric = config ? config->label(c->measureName, 0) : c->measureName;
      tip = metric + u' ' + c->user;
      status = time.toString(Qt::TextDate) + u' ' + metric + u' ' +
               (config ? config->label(c->measureName, c->fieldNumber) : QString()) + QStringLiteral(" = ") +
               QString::asprintf("%g", -v);
    }
  }
  if (tipText) *tipText = tip;
  if (statusText) *statusText = status;
  if (!status.isEmpty())
    if (auto* main = qobject_cast<QMainWindow*>(tpmBoxParent())) main->statusBar()->showMessage(status, 20000);
  m_window->canvas->update();
  return true;
}

QDTPM::QDTPM(QWidget* parent, const char* name, Qt::WindowFlags flags) : QDStViewerWindow(parent, name, flags) {
  setWindowTitle(tr("Test Process Monitor ", "Window title"));
  setWindowIcon(GETPIX(QStringLiteral("tpmmini_xpm")));
  setAttribute(Qt::WA_OpaquePaintEvent);
  canvas = new TPMCanvas(this);
  setCentralWidget(canvas);
  if (!InitMonitor()) {
    tpmShared().alive = false;
    QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
    return;
  }
  started = true;
  tip = new TPMToolTip(this, &curves, &config);
  if (tpmShared().studio) showMaximized();
  if (QToolBar* bar = tpmShared().toolbar) {
    bar->clear();
    bar->setEnabled(true);
    QAction* clear = bar->addAction(GETPIX(QStringLiteral("tpm_clear_xpm")), tr("Clear", "Tooltip Text"), this, &QDTPM::clean);
    clear->setWhatsThis(tr("<b> Clear </b><br>Clears all graphics from the viewer window", "What's this text for toolbar; <x> are HTML code"));
    QAction* hide = bar->addAction(GETPIX(QStringLiteral("tpm_hide_xpm")), tr("Hide Events", "Tooltip Text"), this, &QDTPM::EventHide);
    hide->setWhatsThis(tr("<b> Hide Events </b><br>Hides all events markers in the viewer window", "What's this text; <x> are HTML code"));
    QAction* floatSc = bar->addAction(GETPIX(QStringLiteral("tpm_float_xpm")), tr("Floating Schedule", "Tooltip Text"), this, &QDTPM::FloatSc);
    floatSc->setCheckable(true);
    floatSc->setWhatsThis(tr("<b> Floating Schedule </b><br>Toggles positioning of the calendar depending on displayed values", "What's this text; <x> are HTML code"));
  }
  panOffset = 0.0;
  tpmShared().alive = true;
  renderChart();
}

QDTPM::~QDTPM() {
  if (started && tpmShared().alive && config)
    config->WriteConfig(dbDir, curves, startDate, endDate, zoomLevel, leftScaleCurve, rightScaleCurve, events);
  if (started) tpmShared().alive = false;
  delete tip;
  qDeleteAll(curves);
  qDeleteAll(events);
  if (rootChosen) qunsetenv("DRAVO_TPM_ROOT");
  if (m_monitorMenu) {
    if (StudioInterface* s = tpmShared().studio; s && menuId != -1) s->removePluginMenu(menuId);
    delete m_monitorMenu;
  }
}

bool QDTPM::InitMonitor() {
  config = nullptr;
  StudioInterface* studio = tpmShared().studio;
  if (studio) {
    if (ProjectInterface* project = studio->projectInterface(); project && project->isOpen()) {
      dbDir = project->directory();
      TPMConfig probe(this);
      if (!probe.DetectMetrics(dbDir, false)) dbDir.clear();
    }
  }
  const bool rootSet = qEnvironmentVariableIsSet("DRAVO_TPM_ROOT");
  if (dbDir.isEmpty()) {
    QString chosen;
    if (!rootSet) {
      TPMShowWarning(tr("DRAVO_TPM_ROOT not set.\n", "DRAVO_TPM_ROOT is an environment variable name"));
      chosen = tpmUiHooks().directory ? tpmUiHooks().directory()
                                      : QFileDialog::getExistingDirectory(this, QString(), QString(), QFileDialog::ShowDirsOnly);
      if (chosen.isEmpty()) return false;
      qputenv("DRAVO_TPM_ROOT", chosen.toLocal8Bit());
      rootChosen = true;
    } else {
      chosen = QString::fromLocal8Bit(qgetenv("DRAVO_TPM_ROOT"));
    }
    dbDir = QDir::cleanPath(chosen);
  }
  config = new TPMConfig(this);
  if (QFileInfo::exists(dbDir + QStringLiteral("/TPM.cfg"))) {
    if (!config->ReadBuiltInConfig() ||
        !config->ReadConfig(dbDir, curves, startDate, endDate, zoomLevel, leftScaleCurve, rightScaleCurve, events) ||
        !config->DetectMetrics(dbDir, true) ||
        !config->WriteConfig(dbDir, curves, startDate, endDate, zoomLevel, leftScaleCurve, rightScaleCurve, events))
      return false;
    if (config->lastColour.isValid()) nextColour = config->lastColour;
  } else if (!config->ReadBuiltInConfig() || !config->DetectMetrics(dbDir, true) ||
             !config->WriteConfig(dbDir, curves, startDate, endDate, zoomLevel, leftScaleCurve, rightScaleCurve, events)) {
    return false;
  }
  BuildUserList();
  rangeSet = !curves.isEmpty();
  return true;
}

void QDTPM::BuildUserList() {
  delete m_userList;
  m_userList = new QTreeWidget(this);
  m_userList->setObjectName(QStringLiteral("tpm-listview"));
  m_userList->setColumnCount(1);
  m_userList->setHeaderLabels({QStringLiteral("col1")});
  m_userList->setHeaderHidden(true);
  m_userList->setRootIsDecorated(true);
  m_userList->hide();
  for (const QString& user : config->userMetrics.keys()) {
    auto* item = new QTreeWidgetItem(m_userList, {user});
    item->setData(0, Qt::UserRole, user);
  }
  m_userList->sortItems(0, Qt::AscendingOrder);
  connect(m_userList, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) { SelectUser(item); });
  if (m_userList->topLevelItemCount() > 0) m_userList->setCurrentItem(m_userList->topLevelItem(0));
}

void QDTPM::SelectUser(QTreeWidgetItem* item) {
  if (!item && m_userList) item = m_userList->currentItem();
  if (!item) return;
  tpmShared().currentUser = item->data(0, Qt::UserRole).toString();
  BuildMenu();
}

QWidget* QDTPM::contentOutlineWidget() const {
  return m_userList;
}

bool QDTPM::BuildMenu() {
  StudioInterface* studio = tpmShared().studio;
  if (!studio || m_monitorMenu) return false;
  m_monitorMenu = new QMenu(menuText("&Test Process Monitor"), studio->mainWindow());
  menuId = studio->insertPluginMenu(menuText("&Test Process Monitor"), m_monitorMenu);
  m_monitoring = new QMenu(menuText("Monitoring"), m_monitorMenu);
  const QString user = currentUser();
  bool missing = false;
  int offered = 0;
  for (const QString& key : config->labels.keys()) {
    const QStringList* metrics = config->userMetrics.find(user);
    if (!metrics) {
      TPMShowWarning(tr("Nothing to display for user %1\n", "%1 is an user name").arg(user));
      missing = true;
      break;
    }
    const bool has = metrics->contains(key) ||
                     (key.startsWith(QLatin1String(EDITED)) && metrics->contains(key.mid(15)));
    if (!has || offered >= 500) continue;
    ++offered;
    const TPMLabels& labels = *config->labels.find(key);
    QMenu* sub = m_monitoring->addMenu(labels.value(0));
    for (auto it = labels.begin(); it != labels.end(); ++it) {
      if (it.key() == 0) continue;
      QAction* a = sub->addAction(it.value());
      a->setData(it.key());
      const int field = it.key();
      connect(a, &QAction::hovered, this, [this, a] {
        m_hovered = a;
        SelectField(a->data().toInt());
      });
      a->setProperty("metric", key);
      connect(a, &QAction::triggered, this, [this, key, field] {
        currentMeasure = key;
        fieldCount = static_cast<int>(config->labels.find(key)->size()) - 1;
        SelectMeasure(field);
      });
    }
  }
  if (missing) {
    delete m_monitoring;
    m_monitoring = nullptr;
    return false;
  }
  m_monitorMenu->addMenu(m_monitoring);
  m_monitorMenu->addAction(menuText("Custom Curves"), this, [this] { CustomCurveMenu(1); });
  QMenu* scale = m_monitorMenu->addMenu(menuText("Scale"));
  auto* group = new QActionGroup(scale);
  m_scaleActions = {scale->addAction(menuText("Year"), this, [this] { ScaleYear(1); }),
                    scale->addAction(menuText("Month"), this, [this] { ScaleMonth(2); }),
                    scale->addAction(menuText("Hour"), this, [this] { ScaleHour(3); })};
  scale->addSeparator();
  m_scaleActions.append(scale->addAction(menuText("Customize"), this, [this] { ScaleCustom(4); }));
  for (QAction* a : m_scaleActions) {
    a->setCheckable(true);
    group->addAction(a);
  }
  m_monitorMenu->addAction(menuText("Events"), this, [this] { CallCreateEvent(1); });
  QMenu* del = m_monitorMenu->addMenu(menuText("Delete Record"));
  del->addAction(menuText("Custom Delete"), this, [this] { CustomDeletion(1); });
  del->addAction(menuText("Range Delete"), this, [this] { RangeDeletion(1); });
  m_monitorMenu->addSeparator();
  m_exportAction = m_monitorMenu->addAction(menuText("Export"), this, [this] { ImportFile(1); });
  int which = 1;
  if (startDate.isValid() && endDate.isValid()) {
    const qint64 s = startDate.secsTo(endDate);
    which = s == 31536000 ? 0 : s == 2592000 ? 1 : s == 100800 ? 2 : 3;
  }
  setScaleCheck(which);
  m_exportAction->setEnabled(!curves.isEmpty());
  return true;
}

void QDTPM::setScaleCheck(int which) {
  if (which >= 0 && which < m_scaleActions.size()) m_scaleActions[which]->setChecked(true);
}

void QDTPM::SelectField(int) {
  // The highlighted entry names its own metric, so equal labels of two metrics do not mix.
  if (!m_hovered) return;
  const QString key = m_hovered->property("metric").toString();
  if (const TPMLabels* labels = config->labels.find(key)) {
    currentMeasure = key;
    fieldCount = static_cast<int>(labels->size()) - 1;
  }
}

void QDTPM::rebaseAll(qint64 shift, bool setSpan) {
  for (TPMCurve* c : curves) c->rebase(shift, startDate, endDate, setSpan);
}

void QDTPM::moveWindow(const QDateTime& start, const QDateTime& end, bool setSpan) {
  lastShift = startDate.secsTo(start);
  startDate = start;
  endDate = end;
  if (rangeSet) rebaseAll(lastShift, setSpan);
}

void QDTPM::SelectMeasure(int field) {
  if (field == 0) return;
  QDateTime s0 = startDate, e0 = endDate;
  if (!rangeSet) {
    endDate = QDateTime::currentDateTime();
    startDate = endDate.addSecs(-30 * 86400);
    rangeSet = true;
    s0 = startDate;
    e0 = endDate;
  }
  fieldNumber = field;
  const QDateTime v = startDate;
  for (const TPMCurve* c : curves)
    if (c->measureName == currentMeasure && c->fieldCount == fieldCount && c->fieldNumber == field) {
      renderChart();
      return;
    }
  TPMCurve* a = nullptr;
  const QString user = currentUser();
  StudioInterface* studio = tpmShared().studio;
  if (currentMeasure.size() > 15 && currentMeasure.startsWith(QLatin1String(EDITED))) {
    currentMeasure = currentMeasure.mid(15);
    a = new TPMCurve(dbDir, currentMeasure, field, 2 * fieldCount, user, startDate, endDate, studio);
    QDateTime s2 = startDate, e2 = endDate;
    TPMCurve r(dbDir, currentMeasure, field + fieldCount, 2 * fieldCount, user, s2, e2, studio);
    a->makeRelative(r);
    a->zeroBasedScale = true;
  } else {
    a = new TPMCurve(dbDir, currentMeasure, field, fieldCount, user, startDate, endDate, studio);
  }
  a->customColour = true;
  a->colour = tpmNextColour(nextColour);
  nextColour = a->colour;
  const bool withPoints = a->hasPoints() && !a->points.isEmpty();
  if (!startDate.isValid()) {
    startDate = v;
    endDate = e0;
  }
  if (withPoints) leftScaleCurve = a;
  rebaseAll(v.secsTo(startDate), false);
  if (withPoints) {
    curves.append(a);
    if (m_exportAction) m_exportAction->setEnabled(true);
  } else {
    delete a;
  }
  if (floating) {
    const qint64 d = s0.secsTo(startDate);
    startDate = s0;
    endDate = e0;
    rebaseAll(-d, true);
  }
  renderChart();
}

void QDTPM::clean() {
  qDeleteAll(curves);
  curves.clear();
  endDate = QDateTime::currentDateTime();
  startDate = endDate.addSecs(-30 * 86400);
  rangeSet = true;
  zoomLevel = 0;
  leftScaleCurve = rightScaleCurve = nullptr;
  if (m_exportAction) m_exportAction->setEnabled(false);
  renderChart();
}

void QDTPM::ScaleYear(int id) {
  if (id == 0) return;
  setScaleCheck(0);
  QDateTime s = startDate, e = endDate;
  tpmScaleWindow(TPMScale::Year, s, e);
  moveWindow(s, e, true);
  renderChart();
}

void QDTPM::ScaleMonth(int id) {
  if (id == 0) return;
  setScaleCheck(1);
  QDateTime s = startDate, e = endDate;
  tpmScaleWindow(TPMScale::Month, s, e);
  moveWindow(s, e, true);
  renderChart();
}

void QDTPM::ScaleHour(int id) {
  if (id == 0) return;
  setScaleCheck(2);
  QDateTime s = startDate, e = endDate;
  tpmScaleWindow(TPMScale::Hour, s, e);
  moveWindow(s, e, true);
  renderChart();
}

void QDTPM::ScaleCustom(int) {
  TPMConfigDlg dialog(this, QString());
  if (tpmExec(&dialog) == QDialog::Accepted) {
    setScaleCheck(3);
    moveWindow(QDateTime(dialog.startDate, QTime(0, 0)), QDateTime(dialog.endDate, QTime(0, 0)), true);
  }
  renderChart();
}

void QDTPM::CallCreateEvent(int id) {
  if (id != 0) CreateEvent(0);
}

bool QDTPM::EventExists(const QDate& date) const {
  for (const TPMEvent* e : events)
    if (e->date == date) return true;
  return false;
}

bool QDTPM::CreateEvent(qint64 time) {
  TPMEventSet dialog(this, time);
  if (tpmExec(&dialog) != QDialog::Accepted) return false;
  if (EventExists(dialog.eventDate)) {
    TPMShowWarning(tr("An Event already exists for this date\n"));
    return false;
  }
  events.append(new TPMEvent(dialog.eventDate, dialog.label, true));
  return true;
}

void QDTPM::EventHide() {
  if (eventsHidden) {
    eventsHidden = false;
    for (TPMEvent* e : events) e->visible = true;
  } else {
    eventsHidden = true;
  }
  renderChart();
}

void QDTPM::FloatSc() {
  floating = !floating;
}

void QDTPM::zoomIn() {
  if (!rangeSet) return;
  QDateTime s = startDate, e = endDate;
  if (!tpmZoomIn(s, e, zoomInShift)) return;
  moveWindow(s, e, true);
  renderChart();
}

void QDTPM::zoomOut() {
  if (!rangeSet) return;
  QDateTime s = startDate, e = endDate;
  if (!tpmZoomOut(s, e, zoomInShift)) return;
  moveWindow(s, e, true);
  renderChart();
}

void QDTPM::activated() {
  QDStViewerWindow::activated();
  if (!tpmShared().alive) return;
  if (tpmShared().toolbar) tpmShared().toolbar->setEnabled(true);
  setFocus();
  BuildUserList();
  BuildMenu();
  renderChart();
}

void QDTPM::desactivated() {
  QDStViewerWindow::desactivated();
  if (tpmShared().toolbar) tpmShared().toolbar->setEnabled(false);
  if (StudioInterface* studio = tpmShared().studio; studio && m_monitorMenu) {
    if (menuId != -1) studio->removePluginMenu(menuId);
    m_monitorMenu->deleteLater();
    m_monitorMenu = nullptr;
    m_monitoring = nullptr;
    m_exportAction = nullptr;
    m_scaleActions.clear();
    menuId = -1;
  }
}

bool QDTPM::canClose() {
  if (tpmShared().alive && config)
    config->WriteConfig(dbDir, curves, startDate, endDate, zoomLevel, leftScaleCurve, rightScaleCurve, events);
  return true;
}

void QDTPM::paintEvent(QPaintEvent*) {
  renderChart();
}

void QDTPM::resizeEvent(QResizeEvent* e) {
  QDStViewerWindow::resizeEvent(e);
  renderChart();
}

void QDTPM::renderChart() {
  const double w = std::max(400, canvas->width());
  const double h = std::max(200, canvas->height());
  chartWidth = w;
  chartHeight = h;
  firstPaint = false;
  m_image = QImage(static_cast<int>(w), static_cast<int>(h), QImage::Format_RGB32);
  m_image.fill(QColor(200, 200, 200));
  {
    QPainter p(&m_image);
    drawChart(p, w, h, false);
  }
  canvas->update();
  // Boxes wait until the painting is over.
  if (!m_pendingWarnings.isEmpty()) QTimer::singleShot(0, this, &QDTPM::showPendingWarnings);
}

void QDTPM::showPendingWarnings() {
  const QStringList warnings = std::exchange(m_pendingWarnings, {});
  for (const QString& w : warnings) TPMShowWarning(w);
}

void QDTPM::drawChart(QPainter& p, double w, double h, bool page) {
  const double sx = page ? w / 640 : 1, sy = page ? h / 480 : 1;
  const double right = page ? 150 * sx : 250;
  const double left = 55 * sx;
  const double W = w - left - right;
  const double top = 50 * sy, bottomY = h - 100 * sy, V = bottomY - top;
  const double limit = page ? 40000 : 4000;
  if (!page) p.fillRect(QRectF(0, 0, w, h - 40), Qt::white);

  // Calendar.
  QDateTime S = startDate, E = endDate;
  if (!rangeSet) {
    E = QDateTime::currentDateTime();
    S = E.addSecs(-30 * 86400);
  }
  const QFontMetrics metrics(p.font());
  const QList<TPMCalendarBox> boxes =
      tpmCalendar(W, S, E, [&](double weekPixels) { return weekPixels < metrics.horizontalAdvance(QStringLiteral("aaaaaaa")); });
  const bool hourCalendar = tpmCalendarUnit(S, E) == 0;
  for (const TPMCalendarBox& b : boxes) {
    const bool evenOnly = tpmCalendarUnit(S, E) == 4 && !b.period;
    const bool odd = b.odd && !evenOnly;
    const QColor boxColour = b.period ? ((hourCalendar || b.odd) ? QColor(Qt::lightGray) : QColor(Qt::gray))
                                      : (odd ? QColor(Qt::lightGray) : QColor(Qt::gray));
    const double x = left + b.x;
    const double y = b.period ? h - 66 * sy : h - 85 * sy;
    const int bw = static_cast<int>(b.width + 1), bh = static_cast<int>(b.period ? 21 * sy : 20 * sy);
    if (!b.period)
      p.fillRect(QRect(static_cast<int>(left + std::trunc(b.x + 1)), static_cast<int>(40 * sy), static_cast<int>(b.width),
                       static_cast<int>(h - 126 * sy)),
                 odd ? QColor(250, 250, 250) : QColor(240, 240, 240));
    const QRect frame(static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y)), bw, bh);
    p.fillRect(QRect(frame.x(), frame.y() + 1, bw - 1, bh), boxColour);
    p.drawRect(frame);
    p.save();
    p.setClipRect(frame);
    p.drawText(frame, Qt::AlignCenter, b.label);
    p.restore();
  }

  // Curves, then the frame and the margins over what runs outside.
  auto mapped = [&](TPMCurve* c) {
    c->drawnWidth = w;
    c->drawnHeight = h;
    QPolygon out(c->points.size());
    const bool zeroBased = !(c->scaleTop != c->minValue && !c->zeroBasedScale);
    const double b = zeroBased ? 0 : c->minValue;
    const bool flat = zeroBased && c->scaleTop == 0;
    for (int i = 0; i < c->points.size(); ++i) {
      if (flat || c->span == 0) {
        out[i] = QPoint(0, 0);
        continue;
      }
      const double x = left + c->points[i].x() * W / c->span;
      const double y = top + V * (c->scaleTop + c->points[i].y()) / (c->scaleTop - b);
      out[i] = QPoint(static_cast<int>(std::lround(std::clamp(x, -1e9, 1e9))), static_cast<int>(std::lround(std::clamp(y, -1e9, 1e9))));
    }
    return out;
  };
  auto runOf = [&](const QPolygon& m, double lim, int lastDefault, int* first, int* last) {
    *first = 0;
    *last = -1;
    for (int i = 0; i < m.size(); ++i) {
      if (m[i].x() > -lim && m[i].x() < 0) *first = i;
      if (i >= 1 && m[i].x() > 0 && m[i].x() < lim) *last = i;
    }
    if (*last < 0) *last = lastDefault;
  };
  auto tooHard = [&](const QPolygon& m, int first, int last) {
    return (m[first].x() < -limit && first + 1 < m.size() && m[first + 1].x() > 0) ||
           (last > 2 && last - 1 < m.size() && m[last - 1].x() > limit && m[last - 2].x() < w);
  };
  auto removeCurve = [&](TPMCurve* c) {
    m_pendingWarnings.append(tr("Maybe too hard for the device-> Removing curve form view\n"));
    if (leftScaleCurve == c) leftScaleCurve = nullptr;
    if (rightScaleCurve == c) rightScaleCurve = nullptr;
    curves.removeOne(c);
    delete c;
  };
  for (TPMCurve* c : QList<TPMCurve*>(curves)) {
    if (c->points.isEmpty()) continue;
    const QPolygon m = mapped(c);
    const int n = static_cast<int>(m.size());
    int first, last;
    runOf(m, limit, n, &first, &last);
    if (tooHard(m, first, std::min(last, n - 1) == last ? last : n)) {
      removeCurve(c);
      continue;
    }
    const QPen saved = p.pen();
    QPen pen(c->customColour ? c->colour : saved.color());
    pen.setWidth(page ? static_cast<int>(w / 680) : 1);
    p.setPen(pen);
    if (m[first].x() > -limit && last > first && m[last - 1].x() >= 0 && m[last - 1].x() < limit)
      p.drawPolyline(m.constData() + first, std::min(last, n - 1) - first + 1);
    if (!page) {
      if (m[first].x() > -limit) p.drawEllipse(QRect(m[first].x() - 2, m[first].y() - 2, 4, 4));
      if (last >= 1 && last < n && m[last].x() < limit) p.drawEllipse(QRect(m[last].x() - 2, m[last].y() - 2, 4, 4));
    }
    p.setPen(saved);
  }
  if (page && !rangeSet) {
    p.fillRect(QRectF(0, 0, w, h), Qt::white);
    return;
  }
  if (!page || rangeSet) p.drawRect(QRectF(left, 40 * sy, w - left - right, h - 85 * sy));
  const QColor margin = page ? QColor(Qt::white) : QColor(200, 200, 200);
  p.fillRect(QRectF(0, 0, left, h - 5 * sy), margin);
  p.fillRect(QRectF(w - right, 0, right + (page ? 2000 : 0), h + (page ? 2000 : 0)), margin);
  p.fillRect(QRectF(0, h - 45 * sy, w, h), margin);
  p.fillRect(QRectF(0, 0, w, 40 * sy), margin);

  // Events.
  const double R = static_cast<double>(startDate.secsTo(endDate));
  if (!eventsHidden && R > 0)
    for (const TPMEvent* e : events) {
      if (!e->visible) continue;
      const double s = static_cast<double>(startDate.secsTo(QDateTime(e->date, QTime(0, 0))));
      if (w / R * s < 0 || w / R * s > w) continue;
      const int X = static_cast<int>(left + (w - left - right) / R * s);
      const QPen saved = p.pen();
      p.setPen(QPen(e->customColour ? e->colour : saved.color(), 1));
      p.fillRect(QRect(X, static_cast<int>(40 * sy), static_cast<int>(5 * sx), static_cast<int>(h - 125 * sy)), Qt::red);
      p.fillRect(QRect(static_cast<int>(X - 31 * sx), 0, static_cast<int>(66 * sx), static_cast<int>(40 * sy)), Qt::gray);
      p.drawText(QRect(QPoint(static_cast<int>(X - 28 * sx), 0), QPoint(static_cast<int>(X + 30 * sx), static_cast<int>(39 * sy))),
                 Qt::AlignCenter | Qt::TextWordWrap, e->label);
      p.drawRect(QRect(static_cast<int>(X - 32 * sx), 0, static_cast<int>(67 * sx), static_cast<int>(40 * sy)));
      p.setPen(saved);
    }

  // Legend, and which scales stay shown.
  bool leftShown = true, rightShown = true;
  int entry = 0;
  for (TPMCurve* c : QList<TPMCurve*>(curves)) {
    if (c->points.isEmpty()) continue;
    const QPolygon m = mapped(c);
    const int n = static_cast<int>(m.size());
    int first, last;
    runOf(m, 4000, n - 1, &first, &last);
    if (tooHard(m, first, last)) {
      removeCurve(c);
      continue;
    }
    bool legend = false, nameForm = page;
    if (m[first].x() > -4000 && last > first && last >= 2 && m[last - 1].x() >= 55 && m[last - 1].x() < 4000 &&
        m[first].x() < w - right)
      legend = m[last].x() > 0;
    else if (last <= 1 && m[last].x() >= 55 && m[last].x() < 4000 && m[first].x() < w - right) {
      legend = true;
      nameForm = true;
    }
    if (!legend) {
      if (c == rightScaleCurve) rightShown = false;
      else if (c == leftScaleCurve) leftShown = false;
      continue;
    }
    if (50 * sy + 50 * sy * entry >= h - 100 * sy) continue;
    const double y = 100 * sy + 50 * sy * entry++;
    const QColor colour = c->customColour ? c->colour : QColor(Qt::black);
    const double squareX = page ? w - 100 * sx : w - 200;
    p.fillRect(QRectF(squareX, y, 10 * sx, 10 * sy), colour);
    p.drawRect(QRectF(squareX, y, 10 * sx, 10 * sy));
    const QString text = (nameForm ? c->measureName : config->label(c->measureName, 0)) + QStringLiteral(" (") + c->user +
                         QStringLiteral(")\n") + config->label(c->measureName, c->fieldNumber);
    p.drawText(QRectF(page ? w - 85 * sx : w - 185, y - 8 * sy, 249 * sx, 39 * sy), Qt::AlignLeft | Qt::TextWordWrap, text);
  }

  // Value scales.
  auto drawScale = [&](TPMCurve* c, bool onLeft) {
    double range, base;
    if (c->scaleTop != c->minValue && !c->zeroBasedScale) {
      range = c->scaleTop - c->minValue;
      base = c->minValue;
    } else {
      range = c->scaleTop == 0 ? 1 : c->scaleTop;
      base = 0;
    }
    const QColor colour = c->customColour ? c->colour : QColor(Qt::black);
    const double axisX = onLeft ? left : w - right - 1;
    p.fillRect(QRectF(axisX, top, 1, V), colour);
    QList<double> offsets;
    if (range < 11) {
      for (int k = 0; k <= range; ++k) offsets.append(k * V / range);
    } else {
      for (int k = 0; k <= 10; ++k) offsets.append(k * V * 0.1);
    }
    for (double off : offsets) {
      const double value = base + off * range / V;
      const QString text = value <= 10000 ? QString::number(static_cast<long long>(value)) : QString::asprintf("%.2g", value);
      const int y = static_cast<int>(bottomY - off);
      if (onLeft) {
        p.drawText(QRectF(0, y - 7 * sy, 54 * sx, 29 * sy), Qt::AlignRight | Qt::AlignTop, text);
        p.fillRect(QRectF(left, y, 5 * sx, sy), colour);
      } else {
        p.drawText(QRectF(w - right, y - 7 * sy, 54 * sx, 34 * sy), Qt::AlignLeft | Qt::AlignTop, text);
        p.fillRect(QRectF(axisX - 5 * sx, y, 5 * sx, sy), colour);
      }
    }
  };
  if (leftScaleCurve && leftShown) drawScale(leftScaleCurve, true);
  if (rightScaleCurve && rightShown) drawScale(rightScaleCurve, false);
}

void QDTPM::print() {
  QPrinter printer;
  QPrintDialog dialog(&printer, this);
  if (tpmExec(&dialog) != QDialog::Accepted) return;
  QPainter p(&printer);
  const QRect area = p.viewport();
  chartWidth = area.width();
  chartHeight = area.height();
  drawChart(p, area.width(), area.height(), true);
}

void QDTPM::mousePress(const QPoint& at, const QPoint& global, Qt::MouseButton button) {
  pressSeen = true;
  if (button == Qt::LeftButton) {
    dragging = true;
    setCursor(Qt::PointingHandCursor);
  }
  lastMouseX = at.x();
  if (button == Qt::RightButton) openCurvePopups(at, global);
  renderChart();
}

void QDTPM::openCurvePopups(const QPoint& at, const QPoint& global) {
  const double s = static_cast<double>(startDate.secsTo(endDate));
  const qint64 T = tpmTimeValue(startDate) + static_cast<qint64>((at.x() - 55) * s / (chartWidth - 305));
  const QDate D = QDateTime::fromSecsSinceEpoch(T, Qt::UTC).date();
  TPMEvent* dayEvent = nullptr;
  for (TPMEvent* e : events)
    if (e->date == D) {
      dayEvent = e;
      break;
    }
  bool opened = false;
  QList<TPMCurve*> asked;
  for (int i = static_cast<int>(curves.size()) - 1; i >= 0; --i) {
    if (i >= curves.size()) continue;
    TPMCurve* c = curves[i];
    if (c->points.isEmpty() || degenerate(*c) || asked.contains(c)) continue;
    asked.append(c);
    int L = -1;
    bool hit = false;
    double d1 = 1e9, d3 = 1000;
    for (int q = 0; q < c->points.size() && !hit; ++q) {
      const QPointF P = screenPoint(*c, c->points[q]);
      if (P.x() < at.x()) {
        L = q;
        continue;
      }
      if (P.x() == at.x() || L < 0) continue;
      const QPointF Lp = screenPoint(*c, c->points[L]);
      if (!between(at.y(), Lp.y() + 2, P.y() - 2)) continue;
      hit = true;
      d1 = squaredDistance(at, Lp, P);
      if (q >= 2) {
        const QPointF Q = screenPoint(*c, c->points[q - 2]);
        d3 = (Q == Lp || Q.x() > at.x()) ? 1000 : squaredDistance(at, Q, Lp);
      }
    }
    if (!hit || (d1 >= 25 && d3 >= 25)) continue;
    opened = true;
    QMenu popup(this);
    QMenu* props = popup.addMenu(menuText("Curve Properties"));
    QAction* colour = props->addAction(menuText("Change Curve Color"));
    QAction* hide = props->addAction(menuText("Hide Curve"));
    QAction* maxValue = props->addAction(menuText("Set Max Value"));
    QAction* label = props->addAction(menuText("Change Label"));
    QAction* scaleRight = props->addAction(menuText("Scale Right"));
    QAction* scaleLeft = props->addAction(menuText("Scale Left"));
    popup.addSeparator();
    QMenu* ev = popup.addMenu(menuText("Event Properties"));
    QAction* setEvent = ev->addAction(menuText("Set Event"));
    QAction* delEvent = ev->addAction(menuText("Delete Event"));
    QAction* hideEvent = ev->addAction(menuText("Hide Event"));
    setEvent->setEnabled(!dayEvent);
    delEvent->setEnabled(dayEvent);
    hideEvent->setEnabled(dayEvent);
    QAction* chosen = tpmPopup(&popup, global);
    if (chosen == colour) {
      const QColor picked = tpmUiHooks().colour ? tpmUiHooks().colour(c->colour) : QColorDialog::getColor(c->colour, this);
      if (picked.isValid()) c->colour = picked;
      c->customColour = true;
      break;
    }
    if (chosen == hide) {
      if (rightScaleCurve == c) rightScaleCurve = nullptr;
      const qsizetype at2 = curves.indexOf(c);
      curves.removeAt(at2);
      if (leftScaleCurve == c) leftScaleCurve = curves.isEmpty() ? nullptr : curves.value(std::max<qsizetype>(0, at2 - 1));
      delete c;
      continue;
    }
    if (chosen == maxValue) {
      int value = static_cast<int>(c->minValue);
      bool ok = tpmUiHooks().integer ? tpmUiHooks().integer(&value) : false;
      if (!tpmUiHooks().integer)
        value = QInputDialog::getInt(this, tpmCaption(), QStringLiteral("Enter the maximum value"), value,
                                     static_cast<int>(c->minValue), 1000000000, 1, &ok);
      if (ok) {
        c->scaleTop = value;
        c->zeroBasedScale = true;
      }
      continue;
    }
    if (chosen == label) {
      QString text = config->label(c->measureName, c->fieldNumber);
      bool ok = tpmUiHooks().text ? tpmUiHooks().text(&text) : false;
      if (!tpmUiHooks().text)
        text = QInputDialog::getText(this, tpmCaption(), tr("Enter new label", "Used as a prompt in an input dialog"),
                                     QLineEdit::Normal, text, &ok);
      if (ok && !text.isEmpty())
        if (TPMLabels* l = config->labels.find(c->measureName)) (*l)[c->fieldNumber] = text;
      continue;
    }
    if (chosen == scaleRight) {
      rightScaleCurve = c;
      break;
    }
    if (chosen == scaleLeft) {
      leftScaleCurve = c;
      break;
    }
    if (chosen == setEvent) CreateEvent(T);
    else if (chosen == delEvent && dayEvent) {
      events.removeOne(dayEvent);
      delete dayEvent;
      dayEvent = nullptr;
    } else if (chosen == hideEvent && dayEvent) {
      dayEvent->visible = false;
    }
  }
  if (opened) return;
  QMenu popup(this);
  popup.addMenu(menuText("Curve Properties"))->setEnabled(false);
  popup.addSeparator();
  QMenu* ev = popup.addMenu(menuText("Event properties"));
  QAction* setEvent = ev->addAction(dayEvent ? menuText("Edit Event") : menuText("Set Event"));
  QAction* delEvent = ev->addAction(menuText("Delete Event"));
  QAction* hideEvent = ev->addAction(menuText("Hide Event"));
  delEvent->setEnabled(dayEvent);
  hideEvent->setEnabled(dayEvent);
  QAction* chosen = tpmPopup(&popup, global);
  if (chosen == setEvent) {
    if (dayEvent) events.removeOne(dayEvent);
    if (CreateEvent(T)) delete dayEvent;
    else if (dayEvent) events.append(dayEvent);
  } else if (chosen == delEvent && dayEvent) {
    events.removeOne(dayEvent);
    delete dayEvent;
  } else if (chosen == hideEvent && dayEvent) {
    dayEvent->visible = false;
  }
}

void QDTPM::mouseRelease(const QPoint& at, const QPoint& global, Qt::MouseButton button) {
  if (button == Qt::LeftButton) {
    dragging = false;
    setCursor(Qt::ArrowCursor);
  } else if (!pressSeen) {
    mousePress(at, global, button);
  }
  pressSeen = false;
}

void QDTPM::mouseMove(const QPoint& at) {
  if (at.x() < 55 || at.x() > chartWidth - 250 || at.y() < 50 || at.y() > chartHeight - 100) return;
  if (dragging && at.x() != lastMouseX) {
    const double s = static_cast<double>(startDate.secsTo(endDate));
    panOffset = (lastMouseX - at.x()) * s / (chartWidth - 305);
    lastMouseX = at.x();
    if (rangeSet) {
      const auto shift = static_cast<qint64>(panOffset);
      moveWindow(startDate.addSecs(shift), endDate.addSecs(shift), false);
    }
  }
  renderChart();
}

bool QDTPM::isDateChecked(uint32_t time, const QList<QTreeWidgetItem*>& checkedRows) const {
  const QString text = tpmDateText(time);
  for (const QTreeWidgetItem* row : checkedRows)
    if (row->text(2) == text) return true;
  return false;
}

void QDTPM::writeConfigIfPresent() {
  if (config && QFileInfo::exists(dbDir + QStringLiteral("/TPM.cfg")))
    config->WriteConfig(dbDir, curves, startDate, endDate, zoomLevel, leftScaleCurve, rightScaleCurve, events);
}

void QDTPM::CustomCurveMenu(int id) {
  if (id == 0) return;
  TPMCustomSelect dialog(dbDir, this, false);
  if (tpmExec(&dialog) != QDialog::Accepted) {
    renderChart();
    return;
  }
  writeConfigIfPresent();
  CustomRequest(&dialog, currentUser());
  writeConfigIfPresent();
  reloadView();
}

void QDTPM::CustomRequest(TPMCustomSelect* dialog, const QString& user) {
  const QList<TPMRecordItem*> rows = dialog->rows();
  if (rows.isEmpty()) return;
  const TPMRecordItem* last = rows.last();
  const QString path = dbDir + QStringLiteral("/Custom") + last->measure + u'.' + user + u'.' +
                       QString::number(last->fieldCount) + QStringLiteral(".tpm");
  // Written whole beside the old file, which stays when anything fails.
  QSaveFile out(path);
  if (!out.open(QIODevice::WriteOnly)) {
    TPMShowWarning(tr("Test Process Monitor Request has failed\n"));
    return;
  }
  for (qsizetype i = rows.size() - 1; i >= 0; --i) {
    const TPMRecordItem* row = rows[i];
    if (row->checkState(0) != Qt::Checked) continue;
    QFile source(dbDir + u'/' + row->fileName);
    const qint64 bytes = 8 * static_cast<qint64>(row->fieldCount) + 8;
    if (!source.open(QIODevice::ReadOnly) || !source.seek(row->offset)) continue;
    const QByteArray record = source.read(bytes);
    if (record.size() == bytes) out.write(record);
  }
  if (!out.commit()) TPMShowWarning(tr("Test Process Monitor Request has failed\n"));
}

int QDTPM::rebuildDatabase(const TpmName& name, const QString& cancelText,
                           const std::function<bool(const TpmRecord&)>& keep) {
  TpmFrontEnd fe;
  fe.monitor = true;
  fe.say = TPM_DisplayInfo;
  fe.wait_seconds = lockWaitSeconds;
  // The wait for another writer shows a progress box whose Cancel gives it up.
  QProgressDialog waiting(tr("Waiting for the database lock..."), cancelText, 0, 0, this);
  waiting.setMinimumDuration(500);
  waiting.setValue(0);
  fe.cancelled = [&waiting] {
    QCoreApplication::processEvents();
    return waiting.wasCanceled() || (tpmUiHooks().cancelWait && tpmUiHooks().cancelWait());
  };
  StudioInterface* studio = tpmShared().studio;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const int result = tpm_rebuild(fe, dbDir.toLocal8Bit().toStdString(), name,
                                 [&](const TpmRecord& r, std::size_t number) {
                                   if (studio && number % 1024 == 0) studio->advanceProgress(static_cast<int>(number));
                                   return keep(r);
                                 });
  QApplication::restoreOverrideCursor();
  if (studio) studio->endProgress();
  return result;
}

void QDTPM::CustomDeletion(int id) {
  if (id == 0) return;
  TPMCustomSelect dialog(dbDir, this, true);
  if (tpmExec(&dialog) != QDialog::Accepted) {
    if (StudioInterface* s = tpmShared().studio) s->endProgress();
    return;
  }
  const QList<TPMRecordItem*> rows = dialog.rows();
  if (!rows.isEmpty()) {
    const TPMRecordItem* first = rows.first();
    TpmName name{((dialog.customFile ? QStringLiteral("Custom") : QString()) + first->measure).toLocal8Bit().toStdString(),
                 currentUser().toLocal8Bit().toStdString(), first->fieldCount};
    // Only the ticked records go: each by its place in the file, its time and its key.
    QSet<qint64> chosen;
    QHash<qint64, QPair<QString, QString>> identity;
    const qint64 bytes = 8 * static_cast<qint64>(first->fieldCount) + 8;
    for (const TPMRecordItem* row : rows)
      if (row->checkState(0) == Qt::Checked) {
        chosen.insert(row->offset / bytes);
        identity.insert(row->offset / bytes, {row->text(2), row->text(3)});
      }
    qint64 number = 0;
    const QString data = QString::fromLocal8Bit(name.base().c_str());
    if (!chosen.isEmpty() &&
        rebuildDatabase(name, tr("&Stop Loading"), [&](const TpmRecord& r) {
          const qint64 n = number++;
          return !(chosen.contains(n) && identity[n].first == tpmDateText(r.time) &&
                   identity[n].second == QString::number(r.key));
        }) != 0)
      TPMShowWarning(tr("%1 %2 Test Process Monitor Request has failed\n", "%1 and %2 are file name")
                         .arg(dbDir, dbDir + u'/' + data + QStringLiteral(".tpm")));
  }
  reloadView();
}

void QDTPM::RangeDeletion(int id) {
  if (id == 0) return;
  TPMRangeSelect dialog(dbDir, this);
  if (tpmExec(&dialog) == QDialog::Accepted && !dialog.measure.isEmpty()) {
    const QDateTime from(dialog.dates->startDate, QTime(0, 0)), to(dialog.dates->endDate, QTime(0, 0));
    const TpmName name{dialog.measure.toLocal8Bit().toStdString(), currentUser().toLocal8Bit().toStdString(),
                       dialog.fieldCount};
    if (rebuildDatabase(name, tr("Stop Loading"), [&](const TpmRecord& r) {
          const QDateTime t = QDateTime::fromSecsSinceEpoch(r.time);
          return t < from || t > to;
        }) != 0)
      TPMShowWarning(tr("Test Process Monitor Request has failed\n"));
  }
  reloadView();
}

void QDTPM::reloadView() {
  writeConfigIfPresent();
  clean();
  qDeleteAll(events);
  events.clear();
  delete config;
  config = new TPMConfig(this);
  config->ReadBuiltInConfig();
  if (QFileInfo::exists(dbDir + QStringLiteral("/TPM.cfg")))
    config->ReadConfig(dbDir, curves, startDate, endDate, zoomLevel, leftScaleCurve, rightScaleCurve, events);
  config->DetectMetrics(dbDir, true);
  config->WriteConfig(dbDir, curves, startDate, endDate, zoomLevel, leftScaleCurve, rightScaleCurve, events);
  renderChart();
}

void QDTPM::ImportFile(int) {
  if (curves.isEmpty()) return;
  const QString file = tpmUiHooks().saveFile ? tpmUiHooks().saveFile()
                                             : QFileDialog::getSaveFileName(this, QString(), QString(), QStringLiteral("*.csv"));
  if (file.isEmpty()) return;
  exportTo(file);
}

bool QDTPM::exportTo(const QString& file) {
  QSaveFile out(file);
  if (!out.open(QIODevice::WriteOnly)) return false;
  out.write(tpmExportRows(curves, startDate, endDate));
  return out.commit();
}
