// The dialogs of the imports that ask more than one file: an old
// unit-testing project, a makefile for a port, several projects in a super project.
#pragma once

#include <QDialog>

#include <memory>

class QComboBox;
class QLayout;
class QLineEdit;
class QPushButton;
class QDPathBox;
class QDPathItem;
class ImportEnvironment;
class QDStTargetPackage;
class QDStTargetPackageList;
class StudioInterface;

// What the three dialogs share: the studio, the script's lines to its
// output console, the row of the accepting button and Cancel.
class ImportDialog : public QDialog {
  Q_OBJECT
public:
  ImportDialog(QWidget* parent, const char* name);
  virtual void setStudioInterface(StudioInterface* studio) { m_studio = studio; }
  QPushButton* okButton() const { return m_ok; }

public slots:
  void charReceived(const QString& line);
  virtual void enableOk() = 0;

protected:
  // The row with a stretch, the accepting button (disabled) and Cancel, added to `layout`.
  void addButtons(QLayout* layout, const QString& okText);
  // Asks whether an existing project file may be overwritten; true when it does not exist or the answer is Yes.
  bool mayOverwrite(const QString& project, const QString& caption);
  // Runs the script on the environment file and opens the project it wrote
  // (failures told over `messageParent`, with the output console when `showConsole`).
  void runImport(const ImportEnvironment& environment, const QString& script, const QString& directory,
                 const QString& waitText, const QString& project, QWidget* waitParent, QWidget* messageParent,
                 bool showConsole);

  StudioInterface* m_studio = nullptr;
  QPushButton* m_ok = nullptr;
};

// An old unit-testing project with its session and campaign files; deletes itself when it closes.
class ImportTMDialog : public ImportDialog {
  Q_OBJECT
public:
  ImportTMDialog(QWidget* parent = nullptr, const char* name = nullptr);
  QDPathItem* projectEditor() const { return m_project; }
  QDPathBox* filesEditor() const { return m_files; }

public slots:
  void enableOk() override;
  void accept() override;

private slots:
  void projectSelected(const QString& path);
  void filesChanged();

private:
  QDPathItem* m_project;
  QDPathBox* m_files;
};

// A makefile imported for one of the ports of the project preferences.
class ImportMKDialog : public ImportDialog {
  Q_OBJECT
public:
  ImportMKDialog(QWidget* parent = nullptr, const char* name = nullptr);
  ~ImportMKDialog() override;
  // Fills the port list from the project preferences' port directories.
  void setStudioInterface(StudioInterface* studio) override;
  void setFilter(const QStringList& filters);
  // The first package named as the chosen port; null when none.
  QDStTargetPackage* selectedTDP() const;
  QLineEdit* nameEditor() const { return m_name; }
  QDPathItem* makefileEditor() const { return m_makefile; }
  QComboBox* portBox() const { return m_ports; }

public slots:
  void enableOk() override;
  void accept() override;

private:
  QLineEdit* m_name;
  QDPathItem* m_makefile;
  QComboBox* m_ports;
  std::unique_ptr<QDStTargetPackageList> m_packages;
};

// A new project in a directory made of several existing projects.
class MakeSuperProject : public ImportDialog {
  Q_OBJECT
public:
  MakeSuperProject(QWidget* parent = nullptr, const char* name = nullptr);
  void setStudioInterface(StudioInterface* studio) override;
  QLineEdit* nameEditor() const { return m_name; }
  QDPathItem* directoryEditor() const { return m_directory; }

public slots:
  void enableOk() override;
  void accept() override;

private:
  QLineEdit* m_name;
  QDPathItem* m_directory;
};
