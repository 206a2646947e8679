// The document of an editor window: the edited file, its modification time,
// permissions and modified state, and the syntax net that colours it.
#pragma once

#include <QDateTime>
#include <QFile>
#include <QList>
#include <QObject>

class QDstEditorView;
class QDstSyntaxNet;
class QDstSyntaxScanner;
struct QDstSyntaxFileType;

class QDstEditorDoc : public QObject {
  Q_OBJECT
public:
  QDstEditorDoc(const QString& path, const QString& fileName, QDstSyntaxNet* net, QDstSyntaxFileType* entry);

  QString fileName() const { return m_fileName; }
  // Renames the document; the file becomes path + name.
  void setFileName(const QString& name);
  QString path() const { return m_path; }
  // The file's path as given at opening (path + file name, or the name alone).
  QString filePath() const { return m_file.fileName(); }
  void addView(QDstEditorView* view);
  const QList<QDstEditorView*>& views() const { return m_views; }
  void markLine(int paragraph);
  QDstSyntaxScanner* scannerFor(int state, const QString& text) const;

  QDstSyntaxNet* net() const { return m_net; }
  void setNet(QDstSyntaxNet* net) { m_net = net; }
  QDstSyntaxFileType* syntaxEntry() const { return m_entry; }
  void setSyntaxEntry(QDstSyntaxFileType* entry) { m_entry = entry; }
  QDateTime lastModified() const { return m_lastModified; }
  // 1 readable, 2 writable; only 3 counts as read and write.
  int permissions() const { return m_permissions; }
  bool isModified() const { return m_modified; }
  // Writes the text to the file through a temporary file renamed over it, so
  // a failed write leaves the file as it was; false and the reason on failure.
  bool write(const QString& text, QString* error = nullptr);
  // While held, changes of the views (new colours) do not count as edits.
  void holdChanges(bool on) { m_loading = on; }

signals:
  void stateChanged();

public slots:
  void updateFlag();
  void newLine() {}
  void textChanged();
  void textSaved();
  void updateViews();
  void updateView(QDstEditorView* view);

private:
  QFile m_file;
  QDateTime m_lastModified;
  QList<QDstEditorView*> m_views;
  QDstSyntaxNet* m_net;
  QDstSyntaxFileType* m_entry;
  QString m_path;
  QString m_fileName;
  int m_permissions = 0;
  bool m_modified = false;
  bool m_loading = false;
  // The text revision last seen: colouring changes formats only, not the revision.
  int m_revision = -1;
  // How the file was written, so that saving gives back the same bytes.
  bool m_crlf = false;
  bool m_latin1 = false;
};
