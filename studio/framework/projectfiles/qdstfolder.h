// Folders of a project's files: their filters choose where an added file
// goes; a timer starts the file analysis of the files that changed.
#pragma once

#include "project/qdstdata.h"

#include <QPointer>

class QDStFile;
class QDStFileAnalyse;

class QDStFolder : public QDStData {
  Q_OBJECT
public:
  QDStFolder(const QString& name, QDStData* parent, QDStData* after);
  QDStFolder(const QString& name, const QString& icon, QDStData* parent, QDStData* after);
  QDStFolder(const QDomElement& element, int version, QDStData* parent, QDStData* after);
  QDStFolder(QDRes* group, QDStData* parent, QDStData* after);
  ~QDStFolder() override;

  QString filters() const { return m_filters.value(); }
  virtual void setFilters(const QString& filters) { m_filters = filters; }
  // Every file item below, at any depth.
  QList<QDStFile*> files() const;
  // The direct sub-folders.
  QList<QDStFolder*> folders() const;
  // The first file item below whose key names the same file, or null.
  QDStFile* isIn(const QString& key) const;
  // The folder (this one or one below, sub-folders first) whose filters take the name.
  virtual QDStFolder* accept(const QString& name);
  // Adds files by name, each to the folder its name belongs in; existing
  // items are returned instead of new ones (a warning lists them unless quiet).
  virtual QList<QDStFile*> addFiles(const QStringList& names, bool quiet);
  virtual QDStFile* addFile(const QString& name, bool quiet);
  bool automaticFileInformation() const;
  void setAutomaticFileInformation(bool on) { m_automatic = on; }
  // Starts an analysis of the files unless one runs.
  void taggingInformationFileList(const QList<QDStFile*>& files, bool cancelEnabled, bool forced);

  QDPropertyGroup* propertyGroup() override;
  bool acceptDrop(QDStData* item) const override;
  void drop(const QMimeData* data) override;
  QStringList vcsItems() override;
  void write(QTextStream& stream, int indent) override;

  // True while a file analysis runs in this process.
  static bool taggingInProgress();
  // The running analysis, or null.
  static QDStFileAnalyse* runningAnalysis();
  // Stops the running analysis; its files count as analysed now.
  static void stopTaggingInformation();

signals:
  void taggingStarted();
  void taggingTerminated();

public slots:
  void addFolder();
  void addFiles();
  void taggingInformation();
  void deleteAllFiles();
  void propertyModified(QDProperty* property) override;

protected:
  void timerEvent(QTimerEvent* event) override;
  void init(const QDomElement& element, int version);

private slots:
  void taggingInformationTerminated();

private:
  // The top of the file tree this folder belongs to.
  QDStFolder* topFolder();
  QDStAttribute<QString> m_filters;
  bool m_automatic = true;
  int m_timer = 0;
};
