// The port scripts: their command words, and the format-version service
// that asks tdpver.pl for the known versions and updates old descriptions.
#pragma once

#include <QObject>
#include <QStringList>

class QDProcess;

// The installation's Perl command, then the script of the scripts directory.
QStringList tdpScriptCommand(const QString& programPath, const QString& script);

// The application title: caption, message-box title and action texts.
QString portEditTitle();
// The last non-empty line of a text, with its newline.
QString lastLine(const QString& lines);

class QDTDPVersion : public QObject {
  Q_OBJECT
public:
  enum Comparison { Unknown, Older, Current, Newer };
  // Reads the version list at once (the list script is waited for).
  explicit QDTDPVersion(const QString& programPath);
  Comparison compareVersion(const QString& version) const;
  // Runs the update of a description to the editor's version and waits for
  // it; false when the script could not be started.
  bool updateFile(const QString& file, const QString& version);
  // The arguments of the update of a file from a version.
  static QStringList updateArguments(const QString& file, const QString& version);
  const QStringList& versionList() const { return m_versions; }
  QString errorText() const { return m_error; }

private:
  void loadVersionList();
  QString m_programPath;
  QStringList m_versions;
  QString m_error;
};
