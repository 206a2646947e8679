// The dialog of the HTML export: what is exported (the project or the
// selected node), which reports, and into which directory.
#pragma once

#include <QDialog>
#include <QList>
#include <QStringList>

class QCheckBox;
class QRadioButton;
class QDPathItem;

class ExportHTMLDialog : public QDialog {
  Q_OBJECT
public:
  // One check box per viewer feature but the trace viewer and the test-process monitor.
  ExportHTMLDialog(bool projectAvailable, bool nodeAvailable, const QStringList& viewerFeatures,
                   QWidget* parent = nullptr, const char* name = nullptr);
  QString directory() const;
  void setDirectory(const QString& directory);
  bool entireProject() const;
  bool selectedNode() const;
  // The features of the boxes ticked and enabled.
  QStringList selectedReport() const;
  // The features of the enabled boxes.
  QStringList availableReport() const;
  // Ticks exactly the boxes of the listed features.
  void setSelectedReport(const QStringList& features);
  // Enables exactly the boxes of the listed features.
  void setActiveReport(const QStringList& features);
  // The labels of the listed features' boxes, in box order.
  QStringList reportNames(const QStringList& features) const;
  // The label of a viewer feature's box.
  static QString reportLabel(const QString& feature);
  // The kind of output files a feature's report is made of; empty: the files its viewer accepts.
  static QString reportKind(const QString& feature);

signals:
  void selectedNodeChanged(bool selectedNodeOnly);

public slots:
  void accept() override;

private:
  QRadioButton* m_project;
  QRadioButton* m_node;
  QList<QPair<QString, QCheckBox*>> m_boxes;
  QDPathItem* m_directory;
};
