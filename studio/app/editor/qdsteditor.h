// The editor window of the studio's workspace: one document shown in one
// text view, with the studio's commands (save, print, edit, find) as slots.
#pragma once

#include "project/qdstudiowindow.h"

#include <QList>

class QDstEditorDoc;
class QDstEditorView;
class QDstMultiSyntax;
class QDstSyntaxNet;
class QPrinter;
struct QDstSyntaxFileType;

class QDstEditor : public QDStViewerWindow {
  Q_OBJECT
public:
  // A window coloured by the net of an entry of the manager's other nets.
  QDstEditor(const QString& path, const QString& fileName, QDstSyntaxFileType* entry, QWidget* parent = nullptr,
             const char* name = nullptr, Qt::WindowFlags flags = {});
  // A window coloured by a given net (the manager's default net).
  QDstEditor(const QString& path, const QString& fileName, QDstSyntaxNet* net, QWidget* parent = nullptr,
             const char* name = nullptr, Qt::WindowFlags flags = {});
  ~QDstEditor() override;

  QDstEditorDoc* document() const { return m_documents.value(0); }
  QDstEditorView* view() const { return m_views.value(0); }
  QDstMultiSyntax* syntax() const { return m_syntax; }
  void setSyntax(QDstMultiSyntax* syntax);
  bool closeConfirmed() const { return m_closeConfirmed; }

  // Marks line `line` (from 1) of the document of that path and name.
  void gotoLine(const QString& path, const QString& fileName, int line, int column);
  void doReload();
  void applyTabSize(int characters);
  void applyFont(const QString& family, int pointSize);
  void applySelectionColor(int number, const QColor& color);
  void applyPalette(const QColor& base, const QColor& highlight);
  // Prints a view's paragraphs as plain text, one line each, a new page when
  // the page is full; false when the printer cannot begin painting.
  static bool printTo(QPrinter* printer, QDstEditorView* view);

  bool canClose() override { return queryClose(); }
  bool queryClose();
  bool isSaveAvailable() override;
  bool isSaveAsAvailable() override { return view() != nullptr; }
  bool isPrintAvailable() override { return true; }
  bool isCopyAvailable() override;
  bool isPasteAvailable() override { return true; }
  bool isCutAvailable() override { return isCopyAvailable(); }
  bool isUndoAvailable() override;
  bool isRedoAvailable() override;
  bool isDelAvailable() override { return true; }
  bool isSelectAllAvailable() override { return true; }
  bool isFindAvailable() override { return true; }
  bool isReplaceAvailable() override { return true; }
  bool isGoToAvailable() override { return true; }
  bool isReloadAvailable() override { return true; }
  void exportHTML(const QString&, const QString&, QDIProgressMonitor*, QDILogMonitor*) override {}
  void reloadContent() override { doReload(); }
  void setFiles(QStringList* files, QStringList* second, ViewerMode mode) override;

public slots:
  void setFocus();
  void activated() override;
  void desactivated() override;
  void save() override;
  void saveAs() override;
  void print() override;
  void copy() override;
  void paste() override;
  void cut() override;
  void undo() override;
  void redo() override;
  void del() override;
  void selectAll() override;
  void find(const QString& text) override;
  void replace() override;
  void goTo() override;
  // Reads the file again; unsaved edits are discarded only when the user agrees.
  void reload() override;
  void toreloadFile(const QString& file);
  void repaintViews();
  void updateNet(QDstEditorDoc* document);

protected:
  bool canReload() override;
  void closeEvent(QCloseEvent* event) override;

private:
  void construct(const QString& path, const QString& fileName, QDstSyntaxNet* net, QDstSyntaxFileType* entry);
  QDstEditorView* focusedView() const;
  QDstEditorView* focusedOrFirstView() const;
  bool writeTo(QDstEditorDoc* document, const QString& text);

  QList<QDstEditorDoc*> m_documents;
  QList<QDstEditorView*> m_views;
  QDstMultiSyntax* m_syntax;
  bool m_closeConfirmed = false;
};
