// The model's user interaction with widgets: message boxes, questions, file
// choosers, progress, the library-reference dialog, viewer windows, and the
// context menus of the item kinds. The widget library installs it when it
// is loaded; item kinds add their menus by class.
#pragma once

#include "project/qdstpreference.h"
#include "project/qdstui.h"

#include <QDialog>
#include <QMap>
#include <QPointer>

class QDListBox;
class QProgressDialog;

// The menus of one item kind; an entry left null falls back to the kind's base class.
struct QDStItemMenus {
  QMenu* (*popupMenu)(QDStData* item, QWidget* parent) = nullptr;
  QMenu* (*addChildPopupMenu)(QDStData* item, QWidget* parent) = nullptr;
  QMenu* (*addNextPopupMenu)(QDStData* item, QWidget* parent) = nullptr;
  QMenu* (*viewPopupMenu)(QDStData* item, QWidget* parent) = nullptr;
  void (*localActionMenuItems)(QDStData* item, QMenu* menu) = nullptr;
};

class QDStWidgetUi : public QDStUserInterface {
public:
  // The menus of the items of a class and of its subclasses without menus of their own.
  static void registerMenus(const char* className, const QDStItemMenus& menus);

  QString clipboardText() override;
  void setClipboardText(const QString& text) override;
  void message(MessageKind kind, const QString& caption, const QString& text, bool interactive) override;
  Answer question(const QString& caption, const QString& text) override;
  QString askText(const QString& caption, const QString& label) override;
  QStringList askOpenFileNames(const QString& caption, const QString& directory, const QStringList& filters) override;
  QString askSaveFileName(const QString& caption, const QString& directory, const QStringList& filters) override;
  QStringList askChecked(const QString& caption, const QString& title, const QStringList& items) override;
  void beginProgress(const QString& label, const QString& cancelText, int steps) override;
  bool stepProgress(const QString& label) override;
  bool progressCanceled() override;
  void endProgress() override;
  void setWaitCursor(bool on) override;
  QMenu* popupMenu(QDStData* item, QWidget* parent) override;
  QMenu* addChildPopupMenu(QDStData* item, QWidget* parent) override;
  QMenu* addNextPopupMenu(QDStData* item, QWidget* parent) override;
  QMenu* viewPopupMenu(QDStData* item, QWidget* parent) override;
  void localActionMenuItems(QDStData* item, QMenu* menu) override;
  QObject* showViewer(QObject* window, QDStViewerPlugin* viewer, const QString& feature, QStringList& files,
                      const nodeData& node) override;
  int choose(const QString& caption, const QString& text, const QStringList& buttons, int defaultButton,
             int escapeButton) override;
  QObject* createViewerWindow(QDStViewerPlugin* viewer, QStringList& files, bool inWorkspace) override;
  void setViewerFiles(QObject* window, const QStringList& files, const QStringList* second, int mode) override;
  void setViewerNode(QObject* window, const nodeData& node) override;
  void setViewerMode(QObject* window, int mode) override;
  void setViewerChannel(QObject* window, int channel) override;
  void addViewerWindow(QObject* window) override;
  void focusViewerWindow(QObject* window) override;
  bool editVirtualTesters(QDStData* script, QDRes* taggedData, const QStringList& testers) override;
  void editDeployment(QDStData* node, QDRes* taggedData, const QList<QDStData*>& testers) override;

private:
  QPointer<QProgressDialog> m_progress;
};

// The dialog of "Library Reference...": the project's libraries to link, as a check list.
class QDStLibraryReferenceDialog : public QDialog {
  Q_OBJECT
public:
  QDStLibraryReferenceDialog(const QString& caption, const QString& title, const QStringList& libraries,
                             QWidget* parent = nullptr);
  QStringList checked() const;
  QDListBox* list() const { return m_list; }

private:
  QDListBox* m_list;
};

// A preferences page without content, a heading for the pages below it.
class PreferenceEmptyPage : public PreferenceItem {
  Q_OBJECT
public:
  PreferenceEmptyPage(const QString& title, const QString& tag, const QString& helpTag);
  QWidget* createWidget(QWidget* parent) override;
  void updateContents() override {}
  void apply() override {}
  void cancel() override {}
  void defaults() override {}
};

// The menu entries of containers and links, by the text they show.
namespace QDStMenus {
// The context menu of a container node (null without a studio).
QMenu* containerPopup(QDStData* item, QWidget* parent);
QMenu* containerAddChild(QDStData* item, QWidget* parent);
QMenu* containerAddNext(QDStData* item, QWidget* parent);
// "View Report": every built-in report, enabled when the node has its files.
QMenu* containerView(QDStData* item, QWidget* parent);
void containerActions(QDStData* item, QMenu* menu);
QMenu* linkPopup(QDStData* item, QWidget* parent);
QMenu* linkAddNext(QDStData* item, QWidget* parent);
}  // namespace QDStMenus
