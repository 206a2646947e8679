// The test-process monitor window: the schedule chart of curves and events
// over a calendar, its menu, mouse, zoom, record requests and export.
#pragma once

#include "tpmconfig.h"
#include "tpmmodel.h"

#include "reports/tpm/tpmdb.h"

#include "project/qdstudiowindow.h"

#include <QImage>
#include <QPointer>

class QMenu;
class QTreeWidget;
class QTreeWidgetItem;
class TPMCustomSelect;
class QDTPM;

// The chart surface: shows the window's chart image and hands the mouse to the window.
class TPMCanvas : public QWidget {
  Q_OBJECT
public:
  explicit TPMCanvas(QDTPM* window);

protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
  bool event(QEvent* e) override;

private:
  QDTPM* m_window;
};

// The pointer readout of the chart: the curve under the pointer as a tip and in the status bar.
class TPMToolTip {
public:
  TPMToolTip(QDTPM* window, QList<TPMCurve*>* curves, TPMConfig** config)
      : m_window(window), m_curves(curves), m_config(config) {}
  // The readout at a chart position: the tip text (empty for none) and the status text.
  bool maybeTip(const QPoint& at, QString* tip = nullptr, QString* status = nullptr);

private:
  QDTPM* m_window;
  QList<TPMCurve*>* m_curves;
  TPMConfig** m_config;
};

class QDTPM : public QDStViewerWindow {
  Q_OBJECT
  friend class TPMCanvas;

public:
  QDTPM(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});
  ~QDTPM() override;

  // Start-up: the database directory, the configuration, the user list; false when it failed.
  bool InitMonitor();
  void BuildUserList();
  bool BuildMenu();
  bool CreateEvent(qint64 time);
  bool EventExists(const QDate& date) const;
  // Draws the chart into the image the canvas shows.
  void renderChart();
  // Draws the chart with a painter on a w x h area; `page` for a printed page.
  void drawChart(QPainter& p, double w, double h, bool page);
  const QImage& chartImage() const { return m_image; }
  bool isDateChecked(uint32_t time, const QList<QTreeWidgetItem*>& checkedRows) const;
  void CustomRequest(TPMCustomSelect* dialog, const QString& user);
  // Writes the curves to a spreadsheet file; false when it cannot be written.
  bool exportTo(const QString& file);
  // Moves the window's start (and end) to new values, rebasing every curve.
  void moveWindow(const QDateTime& start, const QDateTime& end, bool setSpan);
  QMenu* monitorMenu() const { return m_monitorMenu; }
  QAction* scaleAction(int which) const { return m_scaleActions.value(which); }
  QAction* exportAction() const { return m_exportAction; }
  QTreeWidget* userList() const { return m_userList; }

  TPMConfig* config = nullptr;
  int menuId = -1;
  bool firstPaint = true;
  double chartWidth = 400, chartHeight = 200;
  QDateTime startDate, endDate;
  int fieldNumber = 0;
  QString currentMeasure;
  int fieldCount = 0;
  int zoomLevel = 0;
  int lastMouseX = 0;
  bool dragging = false;
  QList<TPMCurve*> curves;
  QList<TPMEvent*> events;
  bool rangeSet = false;
  bool eventsHidden = false;
  double panOffset = 0.0;
  TPMCanvas* canvas;
  qint64 lastShift = 0;
  QColor nextColour = Qt::red;
  TPMCurve* leftScaleCurve = nullptr;
  TPMCurve* rightScaleCurve = nullptr;
  TPMToolTip* tip = nullptr;
  bool floating = false;
  int zoomInShift = 0;
  bool rootChosen = false;
  QString dbDir;
  bool pressSeen = false;
  // Whether the start-up succeeded (a failed window closes itself).
  bool started = false;
  // The longest wait for another writer's lock during a deletion.
  int lockWaitSeconds = 30;

public slots:
  void SelectMeasure(int field);
  void SelectField(int id);
  void SelectUser(QTreeWidgetItem* item = nullptr);
  void clean();
  void ScaleYear(int id = 1);
  void ScaleMonth(int id = 2);
  void ScaleHour(int id = 3);
  void ScaleCustom(int id = 4);
  void CustomCurveMenu(int id = 1);
  void CustomDeletion(int id = 1);
  void RangeDeletion(int id = 1);
  void CallCreateEvent(int id = 1);
  void EventHide();
  void FloatSc();
  void ImportFile(int id = 1);
  void mousePress(const QPoint& at, const QPoint& global, Qt::MouseButton button);
  void mouseRelease(const QPoint& at, const QPoint& global, Qt::MouseButton button);
  void mouseMove(const QPoint& at);

  // Studio commands.
  void activated() override;
  void desactivated() override;
  void print() override;
  void find(const QString&) override {}
  void reload() override {}
  void zoomIn() override;
  void zoomOut() override;

public:
  void setFile(const QString&) override {}
  void setFiles(QStringList*, QStringList*, ViewerMode) override {}
  bool canClose() override;
  QWidget* contentOutlineWidget() const override;
  bool isPrintAvailable() override { return true; }
  bool isCopyAvailable() override { return true; }
  bool isFindAvailable() override { return true; }
  bool isReloadAvailable() override { return true; }
  bool isResetAvailable() override { return true; }
  bool isZoomAvailable() override { return true; }
  void exportHTML(const QString&, const QString&, QDIProgressMonitor*, QDILogMonitor*) override {}
  void reloadContent() override { renderChart(); }

protected:
  bool canReload() override { return false; }
  void paintEvent(QPaintEvent*) override;
  void resizeEvent(QResizeEvent*) override;

private:
  void rebaseAll(qint64 shift, bool setSpan);
  void setScaleCheck(int which);
  void reloadView();
  int rebuildDatabase(const TpmName& name, const QString& cancelText,
                      const std::function<bool(const TpmRecord&)>& keep);
  void writeConfigIfPresent();
  void showPendingWarnings();
  void openCurvePopups(const QPoint& at, const QPoint& global);

  QImage m_image;
  QStringList m_pendingWarnings;
  QMenu* m_monitorMenu = nullptr;
  QMenu* m_monitoring = nullptr;
  QList<QAction*> m_scaleActions;
  QAction* m_exportAction = nullptr;
  QTreeWidget* m_userList = nullptr;
  QPointer<QAction> m_hovered;
};
