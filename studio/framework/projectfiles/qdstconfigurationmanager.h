// The configurations manager: the configurations of a project with the
// buttons that create one for a target package, copy one under a new name
// and remove one; and the dialog that asks for a new configuration's name
// and source.
#pragma once

#include <QDialog>

class QComboBox;
class QDStProject;
class QDStTargetPackage;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTreeWidget;
class QTreeWidgetItem;

class QDStConfigurationManager : public QDialog {
  Q_OBJECT
public:
  QDStConfigurationManager(QDStProject* project, QWidget* parent = nullptr, const char* name = nullptr);
  QTreeWidget* listView() const { return m_list; }
  QPushButton* removeButton() const { return m_remove; }
  QPushButton* copyButton() const { return m_copy; }
  // The position of the current configuration among the project's; -1 for none or the project itself.
  int selectionIndex() const;

public slots:
  void close();
  void add();
  void copyTo();
  void remove();
  void update();
  void help();

private:
  void append(const QString& name);
  QDStProject* m_project;
  QTreeWidget* m_list;
  QTreeWidgetItem* m_root;
  QPushButton* m_remove;
  QPushButton* m_copy;
};

class QDStNewConfigurationDialog : public QDialog {
  Q_OBJECT
public:
  enum Mode { CopyMode = 0, PackageMode = 1 };
  QDStNewConfigurationDialog(QDStProject* project, int mode, const QString& initial, QWidget* parent = nullptr,
                             const char* name = nullptr);
  QString configurationName() const;
  QDStTargetPackage* chosenPackage() const { return m_package; }
  QLineEdit* nameEdit() const { return m_name; }
  QLineEdit* hostEdit() const { return m_host; }
  QComboBox* sourceList() const { return m_source; }
  // The target's connection as typed: host name, IP address and agent port.
  QString hostName() const;
  QString address() const;
  int port() const;

public slots:
  void accept() override;
  void updateName(const QString& text);

private:
  QDStProject* m_project;
  int m_mode;
  QLineEdit* m_name;
  QComboBox* m_source;
  QLabel* m_path;
  QLineEdit* m_host;
  QLineEdit* m_address;
  QSpinBox* m_port;
  QDStTargetPackage* m_package = nullptr;
  QString m_baseName;
};
