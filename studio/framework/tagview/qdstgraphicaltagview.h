// The testability metrics graph: each component a check box placed by two of
// its metric cells, boxes that would overlap grouped into one, a grid with
// value labels, axis titles and optionally the component names.
#pragma once

#include <QCheckBox>
#include <QFrame>
#include <QHash>
#include <QList>
#include <QRect>
#include <QString>

#include <memory>
#include <vector>

class QDStCheckTestedTagItem;
class QDStTestedTag;
class QTreeWidgetItem;

// The check box of one component, or of a group of components that share its place.
class QDStGraphicalTagItem : public QCheckBox {
  Q_OBJECT
public:
  QDStGraphicalTagItem(QDStCheckTestedTagItem* item, QWidget* parent, const char* name = nullptr,
                       bool multipleAssociation = false);
  QString name() const { return m_name; }
  QDStCheckTestedTagItem* assoc() const { return m_item; }
  QList<QDStCheckTestedTagItem*> assocList() const { return m_assocList; }
  bool hasMultiAssoc() const { return m_multiAssoc; }
  void setMultiAssoc(bool on) { m_multiAssoc = on; }
  // Takes the other box's component into this box's group.
  void addAssoc(QDStGraphicalTagItem* other);
  // Back to the box's own component only.
  void clean();
  QRect checkableRect() const;
  QRect labelRect() const;
  // The tooltip: the name, or for a group every member's column-0 text, one a line.
  QString tipText() const;

signals:
  void toggled(bool on, QDStGraphicalTagItem* box);

public slots:
  void itemToggled(bool on);

protected:
  bool event(QEvent* event) override;

private:
  QDStCheckTestedTagItem* m_item;
  QString m_name;
  QList<QDStCheckTestedTagItem*> m_assocList;
  bool m_multiAssoc;
  bool m_tipStale = false;
};

class QDStGraphicalTagView : public QFrame {
  Q_OBJECT
public:
  enum SelectAction { SelectAll = 0, UnselectAll = 1, ReverseSelection = 2 };

  explicit QDStGraphicalTagView(int mode, QWidget* parent = nullptr, const char* name = nullptr,
                                Qt::WindowFlags flags = {});
  ~QDStGraphicalTagView() override;

  // The components to plot, across and up by those list-item columns; steps chosen automatically.
  void setItems(const QList<QDStCheckTestedTagItem*>& items, int horizontalAxis, int verticalAxis);
  // Checks each box whose component's tag is listed when on (else the opposite), silently.
  void setChecked(const QList<QDStTestedTag*>& tags, bool on);
  void changeSelection(SelectAction action);

  int horizontalAxis() const { return m_hAxis; }
  int verticalAxis() const { return m_vAxis; }
  int horizontalStep() const { return m_hStep; }
  int verticalStep() const { return m_vStep; }
  int horizontalMin() const { return m_hMin; }
  int horizontalMax() const { return m_hMax; }
  int verticalMin() const { return m_vMin; }
  int verticalMax() const { return m_vMax; }
  bool displayNames() const { return m_displayNames; }
  int mode() const { return m_mode; }
  void setMode(int mode) { m_mode = mode; }
  // The pixel spacing of one step across and up (at least 1).
  int horizontalPixelSpacing() const { return m_hPixel; }
  int verticalPixelSpacing() const { return m_vPixel; }
  // Every box made by setItems, and the boxes placed (visible), in order.
  const QList<QDStGraphicalTagItem*>& boxes() const { return m_boxes; }
  QList<QDStGraphicalTagItem*> placedBoxes() const;
  // The title of an axis column in a mode.
  static QString text(int mode, int column);

  // The automatic step of a spread of values.
  static int automaticStep(int spread);

signals:
  void toggled(bool on, QDStGraphicalTagItem* box);
  void optionsCalled();

public slots:
  void updatePlot(int hAxis, int vAxis, int hStep, int vStep, bool names);

protected slots:
  void itemToggled(bool on, QDStGraphicalTagItem* box);

protected:
  int xCoord(QDStGraphicalTagItem* box, int value) const;
  int yCoord(QDStGraphicalTagItem* box, int value) const;
  bool isDrawable(QDStGraphicalTagItem* box, const QRect& indicator, const QPoint& position);
  void insertItem(QDStGraphicalTagItem* box, int hValue, int vValue);
  void mousePressEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

private:
  struct Placement {
    QDStGraphicalTagItem* box;
    QRect rect;
  };
  void data(const QList<QDStCheckTestedTagItem*>& items, int hAxis, int vAxis, int hStep, int vStep);
  void data(int hAxis, int vAxis, int hStep, int vStep);
  void eps();
  void moveItems(int hAxis, int vAxis);
  void myDrawContents(QPainter& painter);
  void viewResized();
  void addToCells(int index);

  int m_mode;
  int m_left = 0, m_right = 0, m_bottom = 0, m_top = 0;
  int m_hMin = 0, m_hMax = 0, m_vMin = 0, m_vMax = 0;
  int m_hDataMin = 0, m_hDataMax = 0, m_vDataMin = 0, m_vDataMax = 0;
  int m_hStep = 1, m_vStep = 1;
  int m_hPixel = 1, m_vPixel = 1;
  float m_hRest = 0, m_vRest = 0;
  int m_hAxis = 0, m_vAxis = 0;
  bool m_displayNames = false;
  std::vector<Placement> m_placed;
  QList<QDStGraphicalTagItem*> m_boxes;
  // The placement records by cell of the plane (cells as large as a box).
  QHash<quint64, QList<int>> m_cells;
  int m_cellSize = 0;
};
