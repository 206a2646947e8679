// The browser toolbar of the main window: Show Start Page, Back, Forward
// and the location box that drive the start page.
#pragma once

#include <QToolBar>

class QAction;
class QComboBox;

class QDStMWBrwToolBar : public QToolBar {
  Q_OBJECT
public:
  // The actions call `showBrowser()` of the receiver; Back and Forward are
  // wired to the start page when it is created.
  QDStMWBrwToolBar(const QString& label, QWidget* parent, QObject* receiver);

  // The "Web_browser" entry that holds the three actions (the View menu
  // shows it as a submenu).
  QAction* startPageGroup() const { return m_group; }
  QAction* showAction() const { return m_show; }
  QAction* backAction() const { return m_back; }
  QAction* forwardAction() const { return m_forward; }
  QComboBox* locationBox() const { return m_location; }

  // Show Start Page stays enabled; Back, Forward and the location box
  // follow the argument.
  void setBrowserEnabled(bool enabled);

private:
  QAction* m_group;
  QAction* m_show;
  QAction* m_back;
  QAction* m_forward;
  QComboBox* m_location;
};
