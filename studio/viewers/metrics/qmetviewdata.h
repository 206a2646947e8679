// The metrics view document: the report page of the element chosen in the
// tree pane. The root page holds a chart and the sortable table of every
// function; any other element's page holds its metrics grouped under titles.
#pragma once

#include "qmetrootdisplay.h"
#include "repdoc/drepdocview.h"

#include <QMap>
#include <QString>

class QMetElement;
class DDocument;
class DItem;
class DLink;
class DRow;
class DTable;
class DGraphic;
class DAxis;
class DCurve;
class DStyle;

class QMetViewData : public DRepdocView {
  Q_OBJECT
public:
  explicit QMetViewData(QWidget* parent = nullptr, const char* name = nullptr);
  ~QMetViewData() override;

  // Builds and shows the page of the element in view mode 0 (files) or 1 (objects).
  void showElement(QMetElement* element, int viewMode);
  void setFileChart(QMetElement* element, int viewMode, int choice);
  void setObjectChart(QMetElement* element, int viewMode, int choice);
  // Interprets a sort command text ("sort:1:0" ...) and rebuilds the page; other texts are ignored.
  void sortBy(const QString& command);
  // Forgets the page shown.
  void clearPage();
  // Forgets the page and the function table's columns (before new files).
  void resetView();

  DDocument* currentDocument() const { return m_document; }
  // Hands the page shown over to the caller and shows a new one of the same element.
  DDocument* takeDocument();
  QMetElement* shownElement() const { return m_element; }
  int viewMode() const { return m_viewMode; }
  const QMetSortedElementList& functionList() const { return m_functionList; }
  QMetSortSpec sortSpec() const { return m_sortSpec; }
  QMap<QString, QString> sourceLinks() const { return m_sourceLinks; }
  // Whether the function table has the column of that metric ("VG" ... "EXTVARUSE").
  bool columnFlag(const QString& key) const { return m_columnFlags.value(key); }
  int columnCount() const { return m_columnCount; }
  int fileChart() const { return m_fileChart; }
  int objectChart() const { return m_objectChart; }
  const QMap<QString, QString>& metricLabels() const { return m_metricLabels; }
  const QMap<QString, QString>& groupLabels() const { return m_groupLabels; }

  // "     1 hrs 2 min 5 sec" ...; "     0 sec" for less than a second.
  static QString formatTestingTime(float seconds);
  // The page style of that name from the preferences.
  static DStyle* reportStyle(const QString& name);

public slots:
  void activated(DLink* link);

private:
  void buildPage(const QMetSortSpec& order);
  void buildRootPage(DItem* after);
  void buildElementPage(DItem* after);
  void installPage();
  void collectFunctions(QMetElement* element);
  int detectMetricColumns(const QMetSortedElementList& list);
  void addFunctionRows(const QMetSortedElementList& list, DTable* table, DRow* header);
  void addMetricRows(const QMap<QString, float>& selection, DTable* table, DRow* row);
  DRow* addSortHeaderRow(DTable* table, DRow* after);
  DItem* addRootChart(DItem* after, QMetElement* root);
  DItem* addHalsteadChart(DItem* after, QMetElement* root);
  DItem* addClassChart(DItem* after, QMetElement* root);
  DCurve* addClassPoints(DGraphic* chart, DAxis* x, DAxis* y, QMetElement* root);
  void fillLabels();
  // Parses a sort command; false (with a warning) when it is malformed or none.
  bool parseSort(const QString& command, QMetSortSpec& order, bool& isSort) const;
  void rebuild(const QMetSortSpec& order);

  DDocument* m_document = nullptr;
  int m_viewMode = 0;
  QMetElement* m_element = nullptr;
  QMap<QString, QString> m_metricLabels;
  QMap<QString, QString> m_groupLabels;
  QMetSortedElementList m_functionList;
  QMetSortSpec m_sortSpec;
  QMap<QString, QString> m_sourceLinks;
  int m_fileChart = 1;
  int m_objectChart = 2;
  QMap<QString, bool> m_columnFlags;
  int m_columnCount = 0;
  bool m_firstBuild = true;
};
