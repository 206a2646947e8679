// A viewer window for tests: it shows nothing, offers no command but find,
// and keeps what it is given (files, node, mode) and what it was asked to find.
#pragma once

#include "project/qdstudiowindow.h"

class NullViewer : public QDStViewerWindow {
public:
  using QDStViewerWindow::QDStViewerWindow;
  using QDStudioWindow::find;
  bool canClose() override { return true; }
  bool isSaveAvailable() override { return false; }
  bool isSaveAsAvailable() override { return false; }
  bool isPrintAvailable() override { return false; }
  bool isCopyAvailable() override { return false; }
  bool isPasteAvailable() override { return false; }
  bool isCutAvailable() override { return false; }
  bool isUndoAvailable() override { return false; }
  bool isRedoAvailable() override { return false; }
  bool isDelAvailable() override { return false; }
  bool isSelectAllAvailable() override { return false; }
  bool isFindAvailable() override { return true; }
  bool isReplaceAvailable() override { return false; }
  bool isGoToAvailable() override { return false; }
  bool isReloadAvailable() override { return false; }
  bool isResetAvailable() override { return false; }
  bool isZoomAvailable() override { return false; }
  bool isFilterAvailable() override { return false; }
  void exportHTML(const QString&, const QString&, QDIProgressMonitor*, QDILogMonitor*) override {}
  void reloadContent() override {}
  void save() override {}
  void saveAs() override {}
  void print() override {}
  void copy() override {}
  void paste() override {}
  void cut() override {}
  void undo() override {}
  void redo() override {}
  void del() override {}
  void selectAll() override {}
  void find(const QString& text) override { searched.append(text); }
  void replace() override {}
  void goTo() override {}
  void reload() override {}
  void zoomIn() override {}
  void zoomOut() override {}
  void zoom(int) override {}
  void mnFilter() override {}
  void reset() override {}
  void exportDoc() override {}
  QStringList searched;

protected:
  bool canReload() override { return false; }
};
