// Editors of paths: the path-list box, the multi-file selector dialog, and
// the one-line editors of one path (line or combo box) and of several.
#pragma once

#include "toolkit/qdproperty.h"

#include <QDialog>
#include <QPixmap>
#include <QStringList>
#include <QTreeWidget>
#include <QWidget>

class QComboBox;
class QHBoxLayout;
class QLineEdit;
class QToolButton;

// An ordered list of file and directory paths with add, remove and move
// buttons, file dialogs, and optional check boxes.
class QDPathBox : public QWidget {
  Q_OBJECT
public:
  // Button bits: 1 separate Add Files and Add Directories, 2 Remove, 4 Move Up and Down.
  enum ButtonsMode { NoButton = 0, SingleWithoutMoves = 2, Multi = 3, Single = 6, MultiWithMoves = 7 };
  // 1 plain entries, 2 check boxes with Select All and Clear Selection, 4 one checked entry at most.
  enum SelectorMode { Plain = 1, Check = 2, Radio = 4 };
  // 0 entries show their file name, 1 their full path.
  enum DisplayMode { FileName = 0, FullPath = 1 };

  QDPathBox(int buttonsMode, int selectorMode, const QString& caption, QWidget* parent = nullptr,
            const char* name = nullptr, QDFileMode mode = QDFileMode::ExistingFiles);
  void setList(const QStringList& paths);
  // Adds the paths not yet listed (in native form); `added` marks them as added by the user.
  void additem(const QStringList& paths, bool added = false);
  // Full paths of all entries, top to bottom.
  QStringList getList() const;
  QStringList getAddedList() const;
  QStringList getSelected() const;
  // Full paths of the check entries whose state is `on`.
  QStringList getchecked(bool on) const;
  void setOn(const QStringList& paths, bool on);
  QTreeWidgetItem* last() const;
  void setDisplayMode(int mode);
  int displayMode() const { return m_displayMode; }
  void setEditable(bool editable) { m_editable = editable; }
  bool isEditable() const { return m_editable; }
  QString directory() const { return m_directory; }
  void setDirectory(const QString& directory) { m_directory = directory; }
  void setFilters(const QStringList& filters) { m_filters = filters; }
  QTreeWidget* getListView() const { return m_view; }
  QToolButton* addButton() const { return m_add; }
  QToolButton* addFileButton() const { return m_addFile; }
  QToolButton* addDirButton() const { return m_addDir; }
  QToolButton* removeButton() const { return m_remove; }
  QToolButton* up() const { return m_up; }
  QToolButton* down() const { return m_down; }
  QToolButton* selectAllButton() const { return m_selectAll; }

signals:
  // True after entries were added with a dialog, false after some were removed.
  void itemChanged(bool added);

public slots:
  QStringList add();
  void add_file();
  void add_dir();
  void remove();
  void selectAll();
  void selectNone();
  void moveup();
  void movedown();
  void updateCheck(QTreeWidgetItem* item);
  void switchMode();

private:
  void updateButtons();
  void showEntry(QTreeWidgetItem* item) const;
  bool directoryMode() const;

  int m_buttonsMode;
  int m_selectorMode;
  bool m_editable = false;
  QToolButton *m_add = nullptr, *m_addFile = nullptr, *m_addDir = nullptr, *m_remove = nullptr;
  QToolButton *m_selectAll = nullptr, *m_selectNone = nullptr, *m_up = nullptr, *m_down = nullptr;
  QTreeWidget* m_view;
  QStringList m_filters;
  QString m_caption;
  QDFileMode m_mode;
  QString m_directory;
  int m_displayMode = FullPath;
};

// A modal dialog around a path box for choosing several files.
class QDMultiFileSelector : public QDialog {
  Q_OBJECT
public:
  QDMultiFileSelector(const QString& caption, const QString& directory, const QStringList& filters,
                      QWidget* parent = nullptr, const char* name = nullptr, int selectorMode = QDPathBox::Plain);
  QStringList selectedFiles() const;
  QDPathBox* box() const { return m_box; }

private:
  QDPathBox* m_box;
};

// One path in a line edit with a "..." button that opens a file dialog.
class QDPathItem : public QWidget {
  Q_OBJECT
public:
  explicit QDPathItem(QDFileMode mode = QDFileMode::ExistingFile, QWidget* parent = nullptr, const char* name = nullptr);
  QLineEdit* lineEdit() const { return m_line; }
  QToolButton* choiceButton() const { return m_button; }
  QString path() const;
  void setFilters(const QStringList& filters) { m_filters = filters; }
  // The caption of the file dialog.
  void setCaption(const QString& caption) { m_caption = caption; }
  QString caption() const { return m_caption; }
  virtual void setDirectory(const QString& directory) { m_directory = directory; }
  virtual void setPath(const QString& path);

signals:
  void pathSelected(const QString& path);
  void pathValidated(const QString& path);

protected slots:
  void chooseDir();

private:
  QLineEdit* m_line;
  QToolButton* m_button;
  QString m_caption;
  QStringList m_filters;
  QDFileMode m_mode;
  QString m_directory;
};

// One path in an editable combo box that can offer prepared choices.
class QDPathItemComboBox : public QWidget {
  Q_OBJECT
public:
  explicit QDPathItemComboBox(QDFileMode mode = QDFileMode::ExistingFile, QWidget* parent = nullptr,
                              const char* name = nullptr);
  QComboBox* combo() const { return m_combo; }
  QString path() const;
  void setPath(const QString& path);
  void insertStringList(const QStringList& choices);
  void setFilters(const QStringList& filters) { m_filters = filters; }
  void setCaption(const QString& caption) { m_caption = caption; }
  virtual void setDirectory(const QString& directory) { m_directory = directory; }

signals:
  void pathSelected(const QString& path);

protected slots:
  void chooseDir();

private:
  QToolButton* m_button;
  QComboBox* m_combo;
  QString m_caption;
  QStringList m_filters;
  QDFileMode m_mode;
  QString m_directory;
};

// Several paths in one line separated by ";", edited in a path-box dialog.
class QDMultiPathItem : public QWidget {
  Q_OBJECT
public:
  explicit QDMultiPathItem(QWidget* parent = nullptr, const char* name = nullptr);
  QLineEdit* lineEdit() const { return m_line; }
  void setPaths(const QStringList& paths);
  // The pieces between ";" (empty ones kept); a non-empty rest after the last.
  QStringList paths() const;
  void setCaption(const QString& caption) { m_caption = caption; }
  QString dialogCaption() const { return m_caption; }
  QPixmap dialogIcon() const { return m_icon; }
  int buttonsMode() const { return m_buttonsMode; }
  void setButtonsMode(int mode) { m_buttonsMode = mode; }
  int selectionMode() const { return m_selectionMode; }
  void setSelectionMode(int mode) { m_selectionMode = mode; }
  QDFileMode mode() const { return m_mode; }
  void setMode(QDFileMode mode) { m_mode = mode; }
  QStringList filters() const { return m_filters; }
  void setFilters(const QStringList& filters) { m_filters = filters; }
  virtual void setDirectory(const QString& directory) { m_directory = directory; }

signals:
  void pathSelected(const QString& text);
  void pathValidated(const QStringList& paths);

public slots:
  void setIcon(const QPixmap& icon) { m_icon = icon; }
  void chooseDir();

private:
  QToolButton* m_button;
  QLineEdit* m_line;
  QString m_caption;
  QString m_directory;
  QPixmap m_icon;
  int m_buttonsMode = QDPathBox::Single;
  int m_selectionMode = QDPathBox::Plain;
  QDFileMode m_mode = QDFileMode::ExistingFiles;
  QStringList m_filters;
};
