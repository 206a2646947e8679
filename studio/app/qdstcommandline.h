// The studio's command line: the options, the batch action with its node
// path, and the files to open.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

struct QDStCommandLine {
  enum Action { None = 0, Build = 1, Rebuild = 2, Execute = 3, Clean = 4 };

  bool usage = false;        // "-help" or "-h" given
  bool badUsage = false;     // "-config" or "-html" without a value
  bool batch = false;        // a batch option given
  Action action = None;      // the last batch option given
  QString configuration;     // "-config" value
  QString htmlDirectory;     // "-html" value
  QString nodePath;          // the dotted path after a batch option; empty: the whole project
  QStringList files;         // the existing files the other arguments name (wildcards expanded)

  // Decodes arguments 1..n-1. `expand` gives the existing files a name or
  // pattern stands for (none when it names nothing).
  static QDStCommandLine decode(const QStringList& arguments,
                                const std::function<QStringList(const QString&)>& expand);
  // Whether any argument is a batch option (decided before the application starts).
  static bool hasBatchOption(int argc, char** argv);
  // The usage text.
  static QString usageText();
};
