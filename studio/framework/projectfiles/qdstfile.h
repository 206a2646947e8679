// A file of the project: its key (the name relative to the project), the
// files it depends on, the time it was last tagged and, as children, the
// tags the file analysis found in it. The class also classifies file names
// into file types and languages.
#pragma once

#include "projectfiles/qdstatag.h"

#include <QDateTime>

class QDStFile : public QDStTestedTag {
  Q_OBJECT
  Q_PROPERTY(QString fileKey READ fileKey)
  Q_PROPERTY(QStringList dependencies READ dependencies)
public:
  enum FileType {
    ProjectFileType = 0, VisualStudioProjectType = 1, WorkspaceFileType = 2, TestScriptsType = 3,
    TestReportType = 4, CAdaTestScriptType = 5, SysTestScriptType = 6, SupervisionScriptType = 7,
    CppTestScriptType = 8, HeaderFileType = 9, CFileType = 10, CAndHeaderFilesType = 11, CppFileType = 12,
    CppAndHeaderFilesType = 13, AdaFileType = 14, JavaFileType = 15, MatlabFileType = 16, MakefileType = 17,
    SupervisionScriptType2 = 18, TraceResultType = 19, CoverageResultType = 20, MemoryProfileResultType = 21,
    PerformanceProfileResultType = 22, GraphicFileType = 23, RuntimeAnalysisResultType = 24, DataFileType = 25,
    UserFileType = 26, UnknownFileType = 27
  };
  enum LanguageType { NoLanguage = 0, LanguageC = 1, LanguageCpp = 2, LanguageAda = 4, LanguageJava = 8 };

  // A file item for a key, attached under parent after `after`.
  QDStFile(const QString& key, QDStData* parent, QDStData* after);
  QDStFile(const QDomElement& element, int version, QDStData* parent, QDStData* after);
  QDStFile(QDRes* group, QDStData* parent, QDStData* after);

  QString fileKey() const override { return m_key.value(); }
  QString absolutePath() const override { return m_absolutePath; }
  // Renames the item after a new key and has it tagged again.
  void changeFileKey(const QString& key);
  // The same, and the reference nodes that named the old key follow.
  Q_INVOKABLE virtual void setFileKey(const QString& key);
  // A reference node took a new key: this file takes it, and its other references follow.
  Q_INVOKABLE void referenceFileKeyChanged(QDStData* node);
  // Two keys name the same file (cleaned; compared exactly, as the file system does).
  static bool isEqualKeys(const QString& a, const QString& b);

  QStringList dependencies() const { return m_dependencies; }
  Q_INVOKABLE void addDependency(const QString& path);
  void clearDependencies() { m_dependencies.clear(); }
  QStringList headerFiles() const;
  QStringList sourceFiles() const;
  QStringList stubbableFiles() const override;

  QList<QDStATag*> components(bool recursive) const;
  QList<QDStATag*> namespaces(bool recursive) const;
  QList<QDStATag*> classes(bool recursive, bool inNamespaces) const;
  QList<QDStATag*> structures(bool recursive) const;
  QList<QDStATag*> functions(bool recursive) const;
  QList<QDStATag*> packages(bool recursive) const;
  // The file-reference nodes of the project that name this file.
  QList<QDStData*> references() const;

  // --- tagging ---
  QDateTime lastTagging() const { return m_lastTagging; }
  // Records the file's modification time as its last tagging (null when unreadable).
  void setTimeStamp();
  // The file changed since it was last tagged.
  bool needUpdate() const;
  void setMute(bool on) { m_mute = on; }
  bool isMute() const { return m_mute; }
  bool isTagging() const { return m_tagging; }
  // Starts the tagging of the file; taggingTerminated() follows in every case.
  void parse(bool forced);
  // Builds one tag from the attributes of a tag line.
  void createTag(const QMap<QString, QVariant>& attributes, QDStFile* target, QDStData* parent);
  // Reads a tag output file into tags; false (with a message) when it cannot be opened.
  bool readTags(const QString& tagFile);
  static void stopFileInformationProcess();
  static bool isFileInformationProcessing();

  static FileType fileType(const QString& fileName);
  static LanguageType languageType(const QString& fileName);
  // The file-dialog filter of a type ("Header Files (*.h;*.hh;...)").
  static QStringList fileTypeFilter(FileType type);

  bool isTestable() const override { return true; }
  bool isDirectlyTestable() const override { return true; }
  bool isInstrumentable() const override { return true; }
  bool isARootItem() const override { return false; }
  QString qualifiedName() const override;
  QDPropertyGroup* propertyGroup() override;
  QStringList vcsItems() override { return {m_absolutePath}; }
  void write(QTextStream& stream, int indent) override;
  virtual QString logFilename() const;

signals:
  void taggingStarted();
  void taggingTerminated();

public slots:
  void taggingInformation(bool forced);
  void taggingInformation() { taggingInformation(true); }
  void del() override;
  void propertyModified(QDProperty* property) override;
  void doubleClickAction() override { edit(); }

protected:
  void addEvent() override;
  void parentAddEvent(QDStData*) override { addEvent(); }

private slots:
  void taggingInformationTerminated();

private:
  void init(const QDomElement& element, int version);
  void finishKey();
  void endTagging(bool recordTime);
  QString tagFileName() const;

  QDStAttribute<QString> m_key;
  QString m_absolutePath;
  QStringList m_dependencies;
  QDateTime m_lastTagging;
  QString m_previousKey;
  bool m_mute = false;
  bool m_tagging = false;
};
