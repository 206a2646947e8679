// The testability metrics graph dialog: the plot beside the list of chosen
// components, and the options dialog of the axes, steps and names.
#pragma once

#include <QDialog>
#include <QHash>
#include <QList>
#include <QSplitter>
#include <QTreeWidget>

class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QDStGraphicalTagItem;
class QDStGraphicalTagView;
class QDStCheckTestedTagItem;
class QDStTestedTag;

// The chosen components: the boxes checked in the plot add theirs, unchecked ones remove them.
class QDStGraphicalTagContainer : public QTreeWidget {
  Q_OBJECT
public:
  explicit QDStGraphicalTagContainer(int mode, QWidget* parent = nullptr, const char* name = nullptr);
  // Appends the tags of the checked (true) or unchecked (false) entries.
  void getItems(QList<QDStTestedTag*>& tags, bool checked) const;
  void setMode(int mode);
  int mode() const { return m_mode; }

public slots:
  void update(bool on, QDStGraphicalTagItem* box);

private:
  // The first entry (in list order) whose column-0 text is the text, or null.
  QTreeWidgetItem* findEntry(const QString& text) const;
  void removeEntry(QTreeWidgetItem* entry);

  int m_mode;
  // The entries by tag and by column-0 text, in list order: a box meets
  // only its own components' entries, not the whole list.
  QHash<QDStTestedTag*, QList<QDStCheckTestedTagItem*>> m_byTag;
  QHash<QString, QList<QTreeWidgetItem*>> m_byText;
};

// The plot and the chosen-components list side by side.
class QDStGraphicalTagSelector : public QSplitter {
  Q_OBJECT
public:
  explicit QDStGraphicalTagSelector(int mode, QWidget* parent = nullptr, const char* name = nullptr);
  QDStGraphicalTagView* view() const { return m_view; }
  QDStGraphicalTagContainer* container() const { return m_container; }
  // Checks the boxes of the list's checked components, the others unchecked, silently.
  void updateCheckBoxState();

private:
  QDStGraphicalTagView* m_view;
  QDStGraphicalTagContainer* m_container;
};

class QDStGraphicalTagSelectionDlg : public QDialog {
  Q_OBJECT
public:
  QDStGraphicalTagSelectionDlg(int language, int mode, QWidget* parent = nullptr, const char* name = nullptr);
  QDStGraphicalTagSelector* selector() const { return m_selector; }

public slots:
  // Runs the options dialog; on OK the plot takes the chosen axes and steps.
  void openOptions();
  void help();

private:
  int m_language;
  int m_mode;
  QDStGraphicalTagSelector* m_selector;
};

class QDStGraphicalTagOptionsDlg : public QDialog {
  Q_OBJECT
public:
  QDStGraphicalTagOptionsDlg(int horizontalAxis, int verticalAxis, int horizontalStep, int verticalStep,
                             bool displayNames, int language, int mode, QWidget* parent = nullptr,
                             const char* name = nullptr);
  int horizontalAxis() const { return m_hAxis; }
  int verticalAxis() const { return m_vAxis; }
  int horizontalStep() const { return m_hStep; }
  int verticalStep() const { return m_vStep; }
  bool displayNames() const { return m_displayNames; }
  QButtonGroup* horizontalGroup() const { return m_hGroup; }
  QButtonGroup* verticalGroup() const { return m_vGroup; }
  QLineEdit* horizontalStepEdit() const { return m_hEdit; }
  QLineEdit* verticalStepEdit() const { return m_vEdit; }
  QCheckBox* namesCheckBox() const { return m_namesBox; }

public slots:
  void accept() override;
  void help();

private:
  int m_mode;
  int m_hAxis;
  int m_vAxis;
  QButtonGroup* m_hGroup = nullptr;
  QButtonGroup* m_vGroup = nullptr;
  int m_hStep;
  int m_vStep;
  QLineEdit* m_hEdit = nullptr;
  QLineEdit* m_vEdit = nullptr;
  QCheckBox* m_namesBox = nullptr;
  bool m_displayNames;
};
