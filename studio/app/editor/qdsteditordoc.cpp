// The editor's document: loading, modified state, permissions and writing.
#include "qdsteditordoc.h"

#include "qdsteditorview.h"
#include "qdstscanner.h"

#include <QApplication>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

QDstEditorDoc::QDstEditorDoc(const QString& path, const QString& fileName, QDstSyntaxNet* net,
                             QDstSyntaxFileType* entry)
    : m_net(net), m_entry(entry), m_path(path), m_fileName(fileName) {
  m_file.setFileName(path == QLatin1String("No Path") ? fileName : path + fileName);
  QFileInfo info(m_file);
  m_lastModified = info.exists() ? info.lastModified() : QDateTime::currentDateTime();
  updateFlag();
}

void QDstEditorDoc::setFileName(const QString& name) {
  m_fileName = name;
  m_file.setFileName(m_path == QLatin1String("No Path") ? name : m_path + name);
}

void QDstEditorDoc::addView(QDstEditorView* view) {
  m_views.append(view);
  connect(view, &QPlainTextEdit::textChanged, this, &QDstEditorDoc::textChanged);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  updateView(view);
  QApplication::restoreOverrideCursor();
}

void QDstEditorDoc::markLine(int paragraph) {
  for (QDstEditorView* v : std::as_const(m_views)) v->markLine(paragraph);
}

QDstSyntaxScanner* QDstEditorDoc::scannerFor(int state, const QString& text) const {
  return new QDstSyntaxScanner(m_net, state, text);
}

void QDstEditorDoc::updateFlag() {
  if (!m_file.exists()) return;
  QFile probe(m_file.fileName());
  m_permissions = 0;
  if (probe.open(QIODevice::ReadOnly)) {
    m_permissions |= 1;
    probe.close();
  }
  if (probe.open(QIODevice::WriteOnly | QIODevice::Append)) {
    m_permissions |= 2;
    probe.close();
  } else {
    m_permissions = 1;
  }
}

void QDstEditorDoc::textChanged() {
  if (m_loading) return;
  int revision = m_views.isEmpty() ? -1 : m_views.first()->document()->revision();
  if (revision == m_revision && !m_views.isEmpty()) return;
  m_revision = revision;
  if (!m_modified) {
    m_modified = true;
    for (QDstEditorView* v : std::as_const(m_views))
      if (v->hasFocus()) QMetaObject::invokeMethod(v->window(), "setFocus");
  }
  for (QDstEditorView* v : std::as_const(m_views))
    if (v->hasFocus()) v->updateStatusBar();
  emit stateChanged();
}

void QDstEditorDoc::textSaved() {
  m_modified = false;
  QFileInfo info(m_file);
  if (info.exists()) m_lastModified = info.lastModified();
  for (QDstEditorView* v : std::as_const(m_views))
    if (v->hasFocus()) v->updateStatusBar();
  emit stateChanged();
}

void QDstEditorDoc::updateViews() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  for (QDstEditorView* v : std::as_const(m_views)) updateView(v);
  QApplication::restoreOverrideCursor();
}

void QDstEditorDoc::updateView(QDstEditorView* view) {
  view->setUndoRedoEnabled(false);
  m_loading = true;
  view->clear();
  QFile file(m_file.fileName());
  if (file.exists() && file.open(QIODevice::ReadOnly)) {
    QByteArray bytes = file.readAll();
    file.close();
    m_crlf = bytes.contains("\r\n");
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    // Bytes that are not UTF-8 are kept as Latin-1 and written back the same way.
    m_latin1 = utf8.hasError();
    if (m_latin1) text = QString::fromLatin1(bytes);
    if (m_crlf) text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    view->setPlainText(text);
  }
  m_loading = false;
  m_revision = view->document()->revision();
  textSaved();
  view->setUndoRedoEnabled(true);
  view->updateStatusBar();
  emit stateChanged();
}

bool QDstEditorDoc::write(const QString& text, QString* error) {
  QString out = text;
  if (m_crlf) out.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
  QByteArray bytes = m_latin1 ? out.toLatin1() : out.toUtf8();
  QSaveFile file(m_file.fileName());
  // The link or file is replaced in place when the directory refuses new files.
  file.setDirectWriteFallback(false);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
    if (error) *error = file.errorString();
    file.cancelWriting();
    return false;
  }
  return true;
}
