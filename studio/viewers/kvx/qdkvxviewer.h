// The curve viewer window: the values list of the columns of its files, the
// chart of the chosen columns in one of three modes (curves over the value
// index, XY, XYZ), the "&Graphics" menu of the studio, printing and HTML export.
#pragma once

#include "project/qdstudiowindow.h"
#include "qdkvxchart.h"
#include "qdkvxconfig.h"
#include "qdkvxfile.h"
#include "toolkit/qdlistview.h"

#include <QMenu>
#include <QPointer>

#include <memory>

class QMenu;
class QPrinter;
class DDocument;
class DExportHtmlDialog;
class QDViewerHTMLWriter;
class DGraphic;
class DStyle;
class QDKVXConfig;
class QDKVXGraphic;
class QDKVXViewer;
class DItem;
class DAxis;
class DCurve;

// One distinct column name of the window's files, with its role flags.
class QDKVXItem : public QTreeWidgetItem {
public:
  QDKVXItem(QDKVXViewer* viewer, QTreeWidget* list, QDKVXColumn* column, DStyle* style);
  QDKVXColumn* column() const { return m_column.get(); }
  // Takes a new column in place of the old one and shows its count and extremes.
  void setColumn(QDKVXColumn* column);
  DStyle* style() const { return m_style; }
  // Shows the icon of the flags in the window's display mode.
  void updateIcon();
  // The name of the icon shown.
  QString iconName() const;

  bool displayed = false;
  bool asX = false;
  bool asY = false;
  bool asZ = false;
  bool stale = false;

private:
  std::unique_ptr<QDKVXColumn> m_column;
  QDKVXViewer* m_viewer;
  DStyle* m_style;
};

class QDKVXViewer : public QDStViewerWindow {
  Q_OBJECT
public:
  enum Mode { Curves = 0, XY = 1, XYZ = 2 };
  enum MenuId { MenuCurves = 100, MenuXY = 101, MenuXYZ = 102, MenuConfigure = 103, MenuReload = 104, MenuHtml = 105 };

  explicit QDKVXViewer(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});
  ~QDKVXViewer() override;

  // The studio the plug-in runs in, or null.
  static StudioInterface* studio();
  static void setStudio(StudioInterface* studio);
  // Dialogs give way to batch behaviour: printing uses the printer as set up.
  static void setInteractive(bool on);

  void setFiles(QStringList* files, QStringList* second, ViewerMode mode) override;
  void setFile(const QString& file) override;
  // Reads the files into the values list and rebuilds the chart.
  void loadFiles(const QStringList& files);
  void updateGraphic();
  void setDisplayMode(int mode);
  int displayMode() const { return m_mode; }
  void setAsX(QDKVXItem* item);
  void setAsY(QDKVXItem* item);
  void toggleAsZ(QDKVXItem* item);
  QDKVXItem* xItem() const { return m_xItem; }
  QDKVXItem* yItem() const { return m_yItem; }
  // The items in list order.
  QList<QDKVXItem*> items() const;
  QDKVXItem* item(const QString& name) const;
  QDKVXGraphic* graphic() const { return m_graphic; }
  QDKVXConfig* config() const { return m_config; }
  QDListView* valuesList() const { return m_list; }
  QMenu* graphicsMenu() const { return m_menu; }
  int menuId() const { return m_menuId; }

  // The chart of each mode (null when there is nothing to draw); owned by the caller.
  DGraphic* graphicCurves();
  DGraphic* graphicXY();
  DGraphic* graphicXYZ();
  void axisSetup(DAxis* axis, int which, bool timeAxis);
  static float niceValue(float x) { return kvxNiceValue(x); }

  // The popup of a list item, its entries' ids in their data; owned by the caller.
  QMenu* createItemPopup(QDKVXItem* item, QWidget* parent);
  void itemPopupActivated(QDKVXItem* item, int id);
  // Draws the chart on a printer already set up; false without a chart.
  bool printTo(QPrinter* printer);
  // The document "Chart Result" holding the chart (shared, not copied), and its release.
  DDocument* chartDocument();
  void releaseChartDocument(DDocument* document);
  // The HTML writer of an export into `directory`: links relative to it as written.
  static QDViewerHTMLWriter* newHtmlWriter(const QString& directory);

  QWidget* contentOutlineWidget() const override;
  bool canClose() override;
  bool isPrintAvailable() override { return true; }
  bool isReloadAvailable() override { return true; }
  bool isResetAvailable() override { return true; }
  void exportHTML(const QString& directory, const QString& name, QDIProgressMonitor* progress,
                  QDILogMonitor* log) override;
  void reloadContent() override { reload(); }

public slots:
  void activated() override;
  void desactivated() override;
  void print() override;
  void find(const QString&) override {}
  void reload() override;
  void exportDoc() override;

  void mnHighlighted(int id);
  void mnDisplayCurve() { setDisplayMode(Curves); }
  void mnDisplayXY() { setDisplayMode(XY); }
  void mnDisplayXYZ() { setDisplayMode(XYZ); }
  void mnConfigure();
  void mainwindowDestroyed() { m_mainDestroyed = true; }
  void dlgPrefAccepted();
  void rightButtonPressed(QTreeWidgetItem* item, const QPoint& point, int column);
  void doubleClicked(QTreeWidgetItem* item);
  void htmlGenTerminate(DExportHtmlDialog* dialog);

protected:
  bool canReload() override { return false; }
  void closeEvent(QCloseEvent* event) override;

private:
  void buildMenu();
  void removeMenu();
  void showStatus(const QString& text);
  DGraphic* newChart(int type) const;
  DAxis* addAxis(DGraphic* chart, DItem*& last, const QString& name, const QString& title, DStyle* style) const;
  // A line curve of the item's column chained after `last`.
  DCurve* addCurve(DGraphic* chart, DItem*& last, QDKVXItem* item) const;
  // Frees a chart without points, else fills the axes' ranges and steps.
  DGraphic* finishChart(DGraphic* chart, bool any, std::initializer_list<DAxis*> axes, bool timeX);

  QStringList m_files;
  int m_mode = Curves;
  QPointer<QDListView> m_list;
  QDKVXItem* m_xItem = nullptr;
  QDKVXItem* m_yItem = nullptr;
  QDKVXGraphic* m_graphic;
  QPointer<QDKVXConfig> m_config;
  QPointer<QMenu> m_menu;
  QAction* m_modeActions[3] = {nullptr, nullptr, nullptr};
  int m_menuId = -1;
  bool m_active = false;
  bool m_closeAsked = false;
  bool m_mainDestroyed = false;
};
