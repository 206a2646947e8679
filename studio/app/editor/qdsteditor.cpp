// The editor window: construction, saving, closing, reloading, printing and
// the studio's commands.
#include "qdsteditor.h"

#include "qdsteditordoc.h"
#include "qdsteditormanager.h"
#include "qdsteditorpref.h"
#include "qdsteditorview.h"
#include "qdstfinddialog.h"
#include "qdstsyntax.h"

#include "toolkit/qdpixmap.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QTextBlock>

namespace {
QDstEditorManager* manager() { return QDstEditorManager::instance(); }
}  // namespace

QDstEditor::QDstEditor(const QString& path, const QString& fileName, QDstSyntaxFileType* entry, QWidget* parent,
                       const char* name, Qt::WindowFlags flags)
    : QDStViewerWindow(parent, name, flags), m_syntax(new QDstMultiSyntax(this)) {
  QDstSyntaxNet* net = entry ? m_syntax->addNet(entry->fileName, manager()->syntaxPath()) : nullptr;
  if (!net && manager()->defaultNet()) {
    net = manager()->defaultNet();
    m_syntax->addNet(net);
  }
  m_syntax->setCurrentNet(net);
  construct(path, fileName, net, entry);
}

QDstEditor::QDstEditor(const QString& path, const QString& fileName, QDstSyntaxNet* net, QWidget* parent,
                       const char* name, Qt::WindowFlags flags)
    : QDStViewerWindow(parent, name, flags), m_syntax(new QDstMultiSyntax(this)) {
  m_syntax->addNet(net);
  m_syntax->setCurrentNet(net);
  construct(path, fileName, net, nullptr);
}

void QDstEditor::construct(const QString& path, const QString& fileName, QDstSyntaxNet* net,
                           QDstSyntaxFileType* entry) {
  setWindowIcon(GETPIX(QStringLiteral("editor_xpm")));
  auto* doc = new QDstEditorDoc(path, fileName, net, entry);
  doc->setParent(this);
  m_documents.append(doc);
  auto* view = new QDstEditorView(doc, this);
  setWindowTitle(path == QLatin1String("No Path")
                     ? fileName
                     : QDir::toNativeSeparators(QFileInfo(path + fileName).absoluteFilePath()));
  m_views.append(view);
  doc->addView(view);
  connect(this, &QDStViewerWindow::reloadFile, this, &QDstEditor::toreloadFile);
  setCentralWidget(view);
  view->setFocus();
  connect(doc, &QDstEditorDoc::stateChanged, this, &QDStudioWindow::stateChanged);
  QStringList files{path + fileName};
  QDStViewerWindow::setFiles(&files, nullptr, 0);
  if (QDstEditorPref* p = manager()->preferences()) applyPalette(p->backgroundColor(), p->selectedColor());
  manager()->registerWindow(this);
}

QDstEditor::~QDstEditor() { manager()->unregisterWindow(this); }

void QDstEditor::setSyntax(QDstMultiSyntax* syntax) {
  if (syntax == m_syntax) return;
  syntax->setParent(this);
  QDstMultiSyntax* old = m_syntax;
  m_syntax = syntax;
  // The document may still point at a net of the old holder until it is told otherwise.
  old->deleteLater();
}

void QDstEditor::setFiles(QStringList* files, QStringList* second, ViewerMode) {
  if (!isAutoReload()) return;
  QStringList all;
  if (files) all += *files;
  if (second) all += *second;
  setFileToSurvey(all);
}

QDstEditorView* QDstEditor::focusedView() const {
  for (QDstEditorView* v : m_views)
    if (v->hasFocus()) return v;
  return nullptr;
}

QDstEditorView* QDstEditor::focusedOrFirstView() const {
  QDstEditorView* v = focusedView();
  return v ? v : view();
}

void QDstEditor::gotoLine(const QString& path, const QString& fileName, int line, int) {
  const QString wanted = QFileInfo(path + fileName).absoluteFilePath().toLower();
  for (QDstEditorDoc* d : std::as_const(m_documents)) {
    if (QFileInfo(d->filePath()).absoluteFilePath().toLower() == wanted) {
      d->markLine(line - 1);
      return;
    }
  }
}

void QDstEditor::doReload() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  if (QDstEditorDoc* d = document())
    for (QDstEditorView* v : d->views()) d->updateView(v);
  QApplication::restoreOverrideCursor();
}

void QDstEditor::applyTabSize(int characters) {
  for (QDstEditorView* v : std::as_const(m_views)) v->setTabStopWidth(characters);
}

void QDstEditor::applyFont(const QString& family, int pointSize) {
  for (QDstEditorView* v : std::as_const(m_views)) v->setFont(QFont(family, pointSize));
}

void QDstEditor::applySelectionColor(int number, const QColor& color) {
  for (QDstEditorView* v : std::as_const(m_views)) v->setSelectionColor(number, color);
}

void QDstEditor::applyPalette(const QColor& base, const QColor& highlight) {
  QPalette p = palette();
  for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Disabled, QPalette::Inactive}) {
    p.setColor(g, QPalette::Base, base);
    p.setColor(g, QPalette::Highlight, highlight);
  }
  setPalette(p);
}

bool QDstEditor::queryClose() {
  for (QDstEditorDoc* d : std::as_const(m_documents)) {
    if (!d->isModified()) continue;
    int answer = manager()->question(0, manager()->applicationTitle(),
                                     tr("%1\nhas been modified.\nSave file?").arg(d->fileName()),
                                     QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes, this);
    if (answer == QMessageBox::Yes) {
      m_closeConfirmed = true;
      save();
      // A save that failed keeps the window, and the edits, open.
      if (d->isModified()) {
        m_closeConfirmed = false;
        return false;
      }
    } else if (answer == QMessageBox::No) {
      m_closeConfirmed = true;
      return true;
    } else {
      m_closeConfirmed = false;
      return false;
    }
  }
  return true;
}

void QDstEditor::closeEvent(QCloseEvent* event) {
  if (!m_closeConfirmed && !queryClose()) {
    event->ignore();
    return;
  }
  if (isActivated()) {
    manager()->removeStatusBox();
    manager()->hideEditorToolBar();
    manager()->removeEditorMenu();
  }
  event->accept();
}

bool QDstEditor::isSaveAvailable() {
  QDstEditorView* v = focusedOrFirstView();
  return v && v->editorDocument()->isModified();
}

bool QDstEditor::isCopyAvailable() {
  QDstEditorView* v = focusedOrFirstView();
  return v && v->textCursor().hasSelection();
}

bool QDstEditor::isUndoAvailable() {
  QDstEditorView* v = focusedOrFirstView();
  return v && v->document()->isUndoAvailable();
}

bool QDstEditor::isRedoAvailable() {
  QDstEditorView* v = focusedOrFirstView();
  return v && v->document()->isRedoAvailable();
}

void QDstEditor::setFocus() {
  if (QDstEditorView* v = view()) v->setFocus();
  emit stateChanged();
}

void QDstEditor::activated() {
  QDStViewerWindow::activated();
  manager()->showStatusBox();
  if (QDstEditorView* v = view()) {
    v->editorDocument()->updateFlag();
    v->updateStatusBar();
    v->updateToolBar();
    v->updateMenu();
  }
  setFocus();
}

void QDstEditor::desactivated() {
  manager()->removeStatusBox();
  manager()->hideEditorToolBar();
  manager()->removeEditorMenu();
  QDStViewerWindow::desactivated();
}

bool QDstEditor::writeTo(QDstEditorDoc* document, const QString& text) {
  QString reason;
  if (document->write(text, &reason)) return true;
  qWarning("QDstEditor: cannot write %s: %s", qPrintable(document->filePath()), qPrintable(reason));
  return false;
}

void QDstEditor::save() {
  QDstEditorView* v = view();
  if (!v) return;
  QDstEditorDoc* d = v->editorDocument();
  if (d->fileName().contains(QRegularExpression(tr("unnamed") + QLatin1String("[0-9]+")))) {
    saveAs();
    return;
  }
  if (!d->isModified()) return;
  QString text = v->toPlainText();
  // The file ends with one line feed; a text that already has it gets no second one.
  if (!text.endsWith(QLatin1Char('\n'))) text += QLatin1Char('\n');
  if (writeTo(d, text)) {
    d->textSaved();
    v->updateStatusBar();
    emit stateChanged();
  } else {
    manager()->message(1, manager()->applicationTitle(),
                       tr("%1\nInsufficient write permission for this file.").arg(d->filePath()), this);
    v->updateStatusBar();
  }
}

void QDstEditor::saveAs() {
  QDstEditorView* v = view();
  if (!v) return;
  QDstEditorDoc* d = v->editorDocument();
  QString chosen = manager()->saveFileName(this, tr("All files (*)"));
  if (chosen.isEmpty()) {
    m_closeConfirmed = false;
    emit stateChanged();
    return;
  }
  while (QFileInfo::exists(chosen)) {
    int answer = manager()->question(1, manager()->applicationTitle(),
                                     tr("%1 already exists.\nDo you really want to overwrite it?").arg(chosen),
                                     QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::No, this);
    if (answer == QMessageBox::Yes) break;
    if (answer != QMessageBox::No) {
      m_closeConfirmed = false;
      return;
    }
    chosen = manager()->saveFileName(this, tr("All files(*)"));
    if (chosen.isEmpty()) {
      m_closeConfirmed = false;
      emit stateChanged();
      return;
    }
  }
  d->setFileName(chosen);
  if (writeTo(d, v->toPlainText())) {
    d->textSaved();
    d->updateFlag();
    setWindowTitle(QDir::toNativeSeparators(QFileInfo(chosen).absoluteFilePath()));
    emit captionChanged(this);
    updateNet(d);
    v->updateStatusBar();
  } else {
    manager()->message(2, manager()->applicationTitle(),
                       tr("%1\nInsufficient write permission for this file.").arg(d->filePath()), this);
    v->updateStatusBar();
    m_closeConfirmed = false;
  }
  emit stateChanged();
}

void QDstEditor::print() {
  QDstEditorView* v = focusedView();
  if (!v) return;
  QPrinter* printer = manager()->printer();
  if (!QDstEditorManager::isInteractive()) return;
  QPrintDialog dialog(printer, this);
  if (dialog.exec() != QDialog::Accepted) return;
  printTo(printer, v);
}

bool QDstEditor::printTo(QPrinter* printer, QDstEditorView* view) {
  QPainter painter;
  if (!painter.begin(printer)) return false;
  painter.setFont(view->font());
  const int spacing = painter.fontMetrics().lineSpacing();
  const int width = printer->width(), height = printer->height();
  int y = 0;
  for (QTextBlock b = view->document()->begin(); b.isValid(); b = b.next()) {
    if (y + 10 > height - 10) {
      printer->newPage();
      y = 0;
    }
    painter.drawText(QRect(10, y + 10, width, spacing), Qt::TextExpandTabs | Qt::TextDontClip, b.text());
    y += spacing;
  }
  return painter.end();
}

void QDstEditor::copy() {
  if (QDstEditorView* v = focusedView()) v->copy();
}
void QDstEditor::paste() {
  if (QDstEditorView* v = focusedView()) v->paste();
}
void QDstEditor::cut() {
  if (QDstEditorView* v = focusedView()) v->cut();
}
void QDstEditor::undo() {
  if (QDstEditorView* v = focusedView()) v->undo();
}
void QDstEditor::redo() {
  if (QDstEditorView* v = focusedView()) v->redo();
}
void QDstEditor::del() {
  if (QDstEditorView* v = focusedView()) v->del();
}
void QDstEditor::selectAll() {
  if (QDstEditorView* v = focusedView()) v->selectAll();
}

void QDstEditor::find(const QString& text) {
  QDstEditorView* v = focusedView();
  if (text.isNull()) {
    QString selected = v && v->textCursor().hasSelection() ? v->textCursor().selectedText() : QString();
    FindDialog::showFind(selected, manager()->studioMainWindow());
  } else {
    FindDialog::findNext(text);
  }
}

void QDstEditor::replace() {
  QDstEditorView* v = focusedView();
  QString selected = v && v->textCursor().hasSelection() ? v->textCursor().selectedText() : QString();
  FindDialog::showReplace(selected, manager()->studioMainWindow());
}

void QDstEditor::goTo() { FindDialog::showGoTo(manager()->studioMainWindow()); }

bool QDstEditor::canReload() {
  if (m_reloading) return false;
  QDstEditorDoc* d = document();
  if (!d) return false;
  QFileInfo info(d->filePath());
  if (!info.exists() || info.lastModified() <= d->lastModified()) return false;
  return manager()->question(1, windowTitle(),
                             tr("%1\nThis file has been modified\nDo you want to reload it?").arg(info.fileName()),
                             QMessageBox::Ok | QMessageBox::No, QMessageBox::Ok, this) == QMessageBox::Ok;
}

void QDstEditor::reload() {
  QDstEditorDoc* d = document();
  if (d && d->isModified() &&
      manager()->question(1, manager()->applicationTitle(),
                          tr("%1\nhas been modified.\nDiscard the changes and reload it?").arg(d->fileName()),
                          QMessageBox::Yes | QMessageBox::No, QMessageBox::No, this) != QMessageBox::Yes)
    return;
  doReload();
}

void QDstEditor::toreloadFile(const QString&) {
  if (canReload()) doReload();
}

void QDstEditor::repaintViews() {
  for (QDstEditorView* v : std::as_const(m_views)) v->rehighlight();
}

void QDstEditor::updateNet(QDstEditorDoc* d) {
  QDstSyntaxFileType* entry = manager()->findSyntaxByFileName(QFileInfo(d->fileName()).fileName());
  if (entry) {
    auto* holder = new QDstMultiSyntax(this);
    QDstSyntaxNet* net = holder->addNet(entry->fileName, manager()->syntaxPath());
    if (!net) {
      net = manager()->defaultNet();
      holder->addNet(net);
    }
    holder->setCurrentNet(net);
    d->setNet(net);
    setSyntax(holder);
  } else if (manager()->defaultNet()) {
    m_syntax->addNet(manager()->defaultNet());
    m_syntax->setCurrentNet(manager()->defaultNet());
    d->setNet(manager()->defaultNet());
  } else {
    manager()->message(2, manager()->applicationTitle(), tr("Editor not initialized."), this);
    return;
  }
  d->setSyntaxEntry(nullptr);
  repaintViews();
}
