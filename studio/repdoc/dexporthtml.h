// HTML export for the rest of the studio: a dialog that asks for the export
// directory, the same export without a user interface, and the HTML writer
// of the viewers with their source-line and sort links.
#pragma once

#include "dhtmlwriter.h"

#include <QDialog>
#include <QList>
#include <QObject>
#include <QString>

class QLabel;
class QDPathItem;
class QDILogMonitor;
class QDIProgressMonitor;

// The viewers' writer: a link "FILE line N" becomes a link to the file (made
// relative to a base directory), "sort:N:M" bold text; other links write nothing.
class QDViewerHTMLWriter : public DHTMLWriter {
public:
  QDViewerHTMLWriter() = default;
  // Writes to the caller's stream.
  explicit QDViewerHTMLWriter(QTextStream* stream) : DHTMLWriter(stream) {}
  // The base of relative file links (cleaned, native separators).
  void setBaseForLink(const QString& path);
  QString baseForLink() const { return m_base; }

protected:
  void doLink(DItem* item) override;

private:
  QString m_base;
};

// The modal "Export to HTML" dialog: one file per document in the chosen directory.
class DExportHtmlDialog : public QDialog {
  Q_OBJECT
public:
  DExportHtmlDialog(DDocument* document, const QString& configFile, QWidget* parent = nullptr,
                    const char* name = nullptr);
  explicit DExportHtmlDialog(QWidget* parent = nullptr, const char* name = nullptr);
  ~DExportHtmlDialog() override;

  void setConfigFile(const QString& file) { m_configFile = file; }
  QString configFile() const { return m_configFile; }
  void setPixmapDir(const QString& dir) { m_pixmapDir = dir; }
  QString pixmapDir() const { return m_pixmapDir; }
  void setDirectory(const QString& directory);
  QString directory() const;
  // The writer to use (a default one when null); the dialog deletes it
  // after the export when it owns it.
  void setHTMLWriter(DHTMLWriter* writer, bool owns);
  void addDocument(DDocument* document);
  void removeDocument(DDocument* document);
  void clearDocument() { m_documents.clear(); }
  QList<DDocument*> documents() const { return m_documents; }
  // Writes one document (and the documents chained after it); true when written.
  bool generateConfigured(DDocument* document);
  QDPathItem* pathItem() const { return m_pathItem; }
  // The directory of the last accepted export, shown by every new dialog.
  static QString lastExportDirectory();

  // Messages go to standard error instead of message boxes (tests, batch runs).
  static void setInteractive(bool on);

signals:
  void terminated(DExportHtmlDialog* dialog);

public slots:
  void accept() override;
  void done(int result) override;

private:
  void setup();
  void warn(const QString& text);
  bool generate(DDocument* document, DHTMLWriter* writer);

  QDPathItem* m_pathItem = nullptr;
  QLabel* m_label = nullptr;
  QString m_configFile;
  QList<DDocument*> m_documents;
  QString m_pixmapDir;
  DHTMLWriter* m_writer = nullptr;
  bool m_ownsWriter = false;
  // The default writer of one accepted export, shared by its documents.
  DHTMLWriter* m_sharedWriter = nullptr;
};

// The export without a user interface.
class DExportHtml : public QObject {
  Q_OBJECT
public:
  DExportHtml(const QString& directory, const QString& configFile = QStringLiteral("dhtml.cfg"));
  void setDirectory(const QString& directory) { m_directory = directory; }
  void setConfigFile(const QString& file) { m_configFile = file; }
  void setPixmapDir(const QString& dir) { m_pixmapDir = dir; }
  QString pixmapDir() const { return m_pixmapDir; }
  // The writer to use (not owned); a default one when null.
  void setHTMLWriter(DHTMLWriter* writer) { m_writer = writer; }
  // Writes the chain of documents; failures go to the log monitor.
  void generate(DDocument* documents, QDIProgressMonitor* progress, QDILogMonitor* log);

private:
  QString m_configFile;
  QString m_pixmapDir;
  QString m_directory;
  DHTMLWriter* m_writer = nullptr;
};
