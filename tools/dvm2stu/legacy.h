// The project, session and campaign files of the older line-oriented test
// tool, read into records for the converter.
#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

// One configuration of a legacy project file (NC and the keys after it).
struct LegacyConfiguration {
  std::optional<QString> name, targetName, targetPath, sourceLanguage, sourceExt, objectExt, binaryExt, ansiMode,
      version, exception, linkFile, className;
  // An IN line came before this configuration's NC line.
  bool seesIncludes = false;
};

// One legacy file that could be opened.
struct LegacyRecord {
  enum Kind { Unknown, Project, Session, Campaign };
  QString path;
  Kind kind = Unknown;
  // Session keys.
  std::optional<QString> sourceFile, scriptFile, configurationName, linkFile, cflags, tcflags, debug, simulation,
      preparationOptions, moreOptions, instrumentedComparison, secondContext, secondIntermediateFile,
      strictComparison;
  // Project files: newest first.
  std::vector<LegacyConfiguration> configurations;
  // Campaigns: the records of the files their FI lines name, last line first.
  std::vector<LegacyRecord*> files;
};

// The part of a path after its last "/", "\" or ":", without its extension.
QString legacyBaseName(const QString& path);
// The part of a path up to and including its last "/", "\" or ":".
QString legacyDirName(const QString& path);
// The part of a path after its last "/", "\" or ":".
QString legacyFileName(const QString& path);

// Reads legacy files and keeps the lists that span the whole run.
class LegacyReader {
 public:
  // Told the path of every file it starts to read.
  std::function<void(const QString& path)> parsing;
  // Told of a campaign entry naming a file that is still being read.
  std::function<void(const QString& campaign, const QString& entry)> cycle;

  // The record of one file, or null when it cannot be opened. Records live
  // as long as the reader.
  LegacyRecord* parseLegacyFile(const QString& path);

  // Every IN value read, in file order.
  QStringList includeDirectories;
  // Distinct script and source paths of the sessions, newest first.
  QStringList scriptFiles, sourceFiles;

 private:
  void projectKey(LegacyRecord& r, const QString& key, const QString& value);
  void sessionKey(LegacyRecord& r, const QString& key, const QString& value, const QString& dir);
  void campaignKey(LegacyRecord& r, const QString& key, const QString& value, const QString& dir);

  std::vector<std::unique_ptr<LegacyRecord>> m_records;
  // The files being read: a campaign naming one of them would be read without end.
  QSet<QString> m_reading;
};
