// The HTML writer: report documents as HTML pages, driven by the templates
// of its configuration, with converted images and chart pictures.
#pragma once

#include "dhtmlres.h"

#include <QHash>
#include <QSet>
#include <QStringList>
#include <QTextStream>

#include <memory>

class QSaveFile;
class QDRes;

class DHTMLWriter : public DIterator {
public:
  enum Mode { STREAM = 0, DOCUMENT_FILES = 1, SECTION_FILES = 2 };
  // A failed write: one message.
  struct Error {
    QString message;
  };
  // Largest side of a chart picture, in pixels.
  static constexpr int MaxPictureSide = 8192;

  // Writes to the caller's stream (set to UTF-8).
  explicit DHTMLWriter(QTextStream* stream);
  DHTMLWriter(const QString& directory, Mode mode);
  DHTMLWriter();
  ~DHTMLWriter() override;
  DHTMLWriter(const DHTMLWriter&) = delete;
  DHTMLWriter& operator=(const DHTMLWriter&) = delete;

  void setMode(Mode mode) { m_mode = mode; }
  Mode mode() const { return m_mode; }
  bool onStream() const { return m_mode == STREAM; }
  bool onFile() const { return m_mode != STREAM; }
  // The output directory, a prefix of the file names (ends with "/").
  void setDirectory(const QString& directory) { m_directory = directory; }
  QString directory() const { return m_directory; }
  QString fileName() const { return m_fileName; }
  const DHTMLRes& config() const { return m_config; }
  QTextStream* stream() const { return m_stream; }
  // Reads a configuration file; false when it cannot be read. Throws
  // DHTMLRes::Error for a malformed one. An empty name drops the configuration.
  bool setConfig(const QString& fileName);
  void addPixmapPath(const QString& path);
  void removePixmapPath(const QString& path);
  void removeAllPixmapPath() { m_pixmapPaths.clear(); }
  QStringList pixmapPaths() const { return m_pixmapPaths; }

  // Writes one item (throws Error when an output file cannot be written).
  void doItem(DItem* item) override;
  // Called after each output file is opened.
  virtual void newFile() {}

protected:
  DHTMLValuator& valuator() { return m_valuator; }
  // The stream output goes to (a discarding one while no file is open).
  QTextStream& out();
  void write(DVarExpr* expr);
  void doConvertText(const QString& text);
  int startFontStyle(const DStyle* style);
  void endFontStyle(int flags);

  void doDocument(DItem* item) override;
  void doSection(DItem* item) override;
  void doTitle(DItem* item) override;
  void doPageBreak(DItem* item) override;
  void doParagraph(DItem* item) override;
  void doText(DItem* item) override;
  void doImage(DItem* item) override;
  void doList(DItem* item) override;
  void doLink(DItem* item) override;
  void doTag(DItem* item) override;
  void doTable(DItem* item) override;
  void doRow(DItem* item) override;
  void doCell(DItem* item) override;
  void doCellText(DItem* item) override;
  void doTagPointer(DItem* item) override;
  void doPopupLink(DItem* item) override;
  void doPopup(DItem*) override {}
  void doSummary(DItem* item) override;
  void doSEntry(DItem* item) override;
  void doIndex(DItem* item) override;
  void doIEntry(DItem* item) override;
  void doGraphic(DItem* item) override;

private:
  void openFile(const QString& name);
  void closeFile();
  void discardFile();
  QString findImage(const QString& name) const;

  Mode m_mode;
  QTextStream* m_stream = nullptr;
  std::unique_ptr<QSaveFile> m_file;
  std::unique_ptr<QTextStream> m_fileStream;
  QString m_discard;
  QTextStream m_discardStream{&m_discard};
  bool m_started = false;
  QString m_directory;
  QString m_fileName;
  bool m_inList = false;
  DHTMLRes m_config;
  DHTMLValuator m_valuator;
  QStringList m_pixmapPaths;
  QDRes* m_configTree = nullptr;
  DDocument* m_document = nullptr;
  // Output names given in this writer's run, and the PNG name of each image.
  QSet<QString> m_usedNames;
  QHash<QString, QString> m_pngOfImage;
  QSet<QString> m_pngNames;
  // Popups being written: a popup that links to itself is written once.
  QSet<DPopup*> m_openPopups;
};
