// The "Build Operations" toolbar of the studio's main window: the current
// node's configurations, and Build, Stop, Clean and Execute on that node;
// and the panel of build steps and analyses of a configuration's
// "executionFlag" it offers in a menu.
#pragma once

#include "project/qdstnode.h"

#include <QPointer>
#include <QToolBar>
#include <QTreeWidget>

class QAction;
class QComboBox;
class QMenu;
class QToolButton;
class QDStConfiguration;
class QDStNode;

// The check lists of the build steps and the analyses of a node build.
class QDStBuildOptionWidget : public QTreeWidget {
  Q_OBJECT
public:
  explicit QDStBuildOptionWidget(QDStConfiguration* configuration, QWidget* parent = nullptr,
                                 const char* name = nullptr);
  // Ticks the items of the bits set.
  void setValue(int flags);
  // The bits of the ticked items (bits without an item cleared).
  int value() const;
  // The words of the bits set, joined with blanks.
  static QString displayValue(int flags);

signals:
  void flagChanged(int flags);

private slots:
  void toggled(QTreeWidgetItem* item);

private:
  bool m_filling = false;
};

class QDStMWBuildToolBar : public QToolBar {
  Q_OBJECT
public:
  explicit QDStMWBuildToolBar(QWidget* parent = nullptr);

  QDStNode* node() const { return m_node; }
  QComboBox* configurationBox() const { return m_box; }
  QToolButton* buildButton() const { return m_build; }
  QAction* stopAction() const { return m_stop; }
  QAction* cleanAction() const { return m_clean; }
  QAction* executeAction() const { return m_execute; }
  // A new menu (child of `parent`) holding the build-steps panel of the
  // node's current configuration; empty without one.
  QMenu* executionFlagMenu(QMenu* parent);

public slots:
  void setNode(QDStNode* node);
  // Stores the flags as the node's current configuration's "executionFlag".
  void setExtExecFlag(int flags);
  void configurationChanged(const QString& name);
  void refreshConfigurationList();
  void buildClicked();
  void stopClicked();
  void cleanClicked();
  void executeClicked();
  void executionStart();
  void executionStop();

private:
  void updateStates();

  QPointer<QDStNode> m_node;
  QComboBox* m_box;
  QToolButton* m_build;
  QAction* m_stop;
  QAction* m_clean;
  QAction* m_execute;
};
