// The new-project wizard: the project's name and folder, then the ports it
// is configured for, one of them active.
#pragma once

#include "wizards/qdwizard.h"

#include <QList>
#include <QTreeWidgetItem>

class QLineEdit;
class QToolButton;
class QTreeWidget;
class QDPathItem;
class QDStProject;
class QDStTargetPackage;
class QDWizardPage;

// A check entry for one installed port: its name and its directory; the
// active port is drawn in bold red.
class QDStTPCheckItem : public QTreeWidgetItem {
public:
  QDStTPCheckItem(QTreeWidget* view, QDStTargetPackage* package);
  QDStTargetPackage* targetPackage() const { return m_package; }
  bool isOn() const { return checkState(0) == Qt::Checked; }
  void setOn(bool on) { setCheckState(0, on ? Qt::Checked : Qt::Unchecked); }
  bool isActive() const { return m_active; }
  void setActive(bool on);

private:
  QDStTargetPackage* m_package;
  bool m_active = false;
};

// The first page: project name and location.
class QDStProjectLocationWizard : public QWidget {
  Q_OBJECT
public:
  explicit QDStProjectLocationWizard(QWidget* parent = nullptr, const char* name = nullptr);
  QString name() const;
  // The folder followed by a separator and the name.
  QString location() const;
  void setName(const QString& name);
  void setLocation(const QString& location);
  QLineEdit* nameEdit() const { return m_name; }
  QDPathItem* pathItem() const { return m_path; }
  QLabel* locationLabel() const { return m_label; }

private slots:
  void updateLabel();

private:
  QLineEdit* m_name;
  QDPathItem* m_path;
  QLabel* m_label;
};

class QDStProjectWizard : public QDWizard {
  Q_OBJECT
public:
  explicit QDStProjectWizard(QWidget* parent = nullptr, const char* name = nullptr);
  // The project made by Finish (not owned by the wizard), or null.
  QDStProject* createdProject() const { return m_project; }
  // The packages of the checked ports, in list order.
  QList<QDStTargetPackage*> targetPackages() const;
  QDWizardPage* page1() const { return m_page1; }
  QDWizardPage* page2() const { return m_page2; }
  QDStProjectLocationWizard* locationPage() const { return m_location; }
  QTreeWidget* portList() const { return m_ports; }
  QDStTPCheckItem* portItem(int index) const;
  QToolButton* activateButton() const { return m_activate; }

  void showPage(QWidget* page) override;

public slots:
  void setName(const QString&);
  void setLocation(const QString&);
  void next() override;

protected slots:
  void activate();
  void selectAll();
  void selectNone();
  void selectionTDPChanged();
  void help() override;

protected:
  void finish() override;
  void cancel() override {}

private:
  void updateNext();

  QDWizardPage* m_page1;
  QDWizardPage* m_page2;
  QDStProject* m_project = nullptr;
  QList<QDStTargetPackage*> m_packages;
  QDStProjectLocationWizard* m_location;
  QTreeWidget* m_ports;
  QToolButton *m_activate, *m_selectAll, *m_selectNone;
};
