// The wizard page on which the user checks the components to test: whole
// files or the units inside them, with their static metrics and the
// testability metrics graph.
#pragma once

#include "windows/qdsttagselector.h"
#include "wizards/qdwizardpages.h"

#include <QList>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QStringList>

#include <functional>

class QComboBox;
class QDialog;
class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;

// 0 file selection, 1 unit selection.
enum ComponentSelectionMode { FileSelection = 0, UnitSelection = 1 };

// A unit-view entry whose class ties its check state to its methods'.
class QDStCheckChildTestedTagItem : public QDStCheckTestedTagItem {
public:
  QDStCheckChildTestedTagItem(QTreeWidget* view, QDStTestedTag* tag, bool on);
  QDStCheckChildTestedTagItem(QTreeWidgetItem* parent, QDStTestedTag* tag, bool on);
  static constexpr int RTTI = 1111;
  int rtti() const { return RTTI; }
  // A class passes the state to its methods; a checked method checks its class.
  // (Reached by setOn and by the user's click alike.)
  void setData(int column, int role, const QVariant& value) override;
  // A class with a partial choice of methods is tested method by method.
  bool isUnitUnderTest() const override;
  // Adds an entry, in the given state, for each directly testable child tag, recursively.
  void buildChilds(bool on);
};

class QDStComponentSelectionPage : public QDWizardPage {
  Q_OBJECT
public:
  // Language 0, no metrics.
  QDStComponentSelectionPage(const QString& description, QWidget* parent = nullptr, const char* name = nullptr);
  // Language 1 C, 2 C++, 4 Ada, 8 Java; metrics columns and graph when `metrics`.
  QDStComponentSelectionPage(const QString& description, int language, bool metrics, QWidget* parent = nullptr,
                             const char* name = nullptr);

  // Applies language and metrics, shows the unit view when preferred and filled, sorts.
  void updatePage(int language, bool metrics, bool preferUnitView);
  // Fill the metric cells of one entry from the metrics files.
  void fillFileMetricColumn(QDStCheckTestedTagItem* item, const QStringList& metricFiles);
  void fillUnitMetricColumn(QDStCheckTestedTagItem* item, const QStringList& metricFiles);
  // Appends the entries of the current view that are checked units under
  // test (checked true) or that are unchecked (checked false).
  void getItems(QList<QDStCheckTestedTagItem*>& items, bool checked);
  QTreeWidget* currentListView() const;
  QTreeWidget* fileSelectionView() const { return m_fileView; }
  QTreeWidget* unitSelectionView() const { return m_unitView; }
  void clear();

  int language() const { return m_language; }
  bool metricsShown() const { return m_metrics; }
  QComboBox* viewChooser() const { return m_chooser; }
  // The "Metrics Diagram" button; null while metrics are not shown.
  QPushButton* metricsDiagramButton() const { return m_diagramButton; }

  // The placeholder of a missing metric: "-" right-aligned in 10 characters.
  static QString placeholder();
  // How the graph dialog is run: exec() unless a test installs another
  // runner (given the dialog, it answers QDialog::Accepted or Rejected).
  using DialogRunner = std::function<int(QDialog*)>;
  static void setDialogRunner(DialogRunner runner);

signals:
  void selectionChanged();

public slots:
  void selectAll();
  void selectNone();
  void viewChanged(int index);
  void stateChanged(QTreeWidgetItem* item);
  // Opens the testability metrics graph on the entries with complete metrics.
  void openMetricsGraphDlg();

private:
  void init();
  QString unitPixmap() const;
  void setOnChildren(QDStCheckTestedTagItem* item, bool on);
  // Every entry of the current view on or off, then selectionChanged.
  void setAll(bool on);
  void setMetric(bool on);
  void setLanguage(int language);
  void updateFileViewColumns();
  void updateUnitViewColumns();
  void updateDiagramButton();

  int m_language = 0;
  bool m_metrics = false;
  QComboBox* m_chooser = nullptr;
  QStackedWidget* m_stack = nullptr;
  QTreeWidget* m_fileView = nullptr;
  QTreeWidget* m_unitView = nullptr;
  QPointer<QPushButton> m_diagramButton;
  QPointer<QWidget> m_diagramRow;
};
