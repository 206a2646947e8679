// The loader of studio plug-in libraries: one manager per interface
// identifier finds, in a list of directories, the libraries whose metadata
// says they answer it, lists their features, and gives the interface of the
// library that provides a feature. The node plug-in centre is filled from
// four such managers.
#pragma once

#include "project/qdstplugin.h"

#include <QStringList>
#include <QUuid>

#include <memory>
#include <vector>

class QPluginLoader;

class QDStPluginManager {
public:
  // Scans the directories now; later additions to them are not seen.
  QDStPluginManager(const QUuid& interfaceId, const QStringList& directories);
  QDStPluginManager(const QDStPluginManager&) = delete;
  QDStPluginManager& operator=(const QDStPluginManager&) = delete;
  // Releases the components the manager holds (their libraries stay loaded).
  ~QDStPluginManager();

  QUuid interfaceId() const { return m_id; }
  // The features of every library that answers the identifier, in the
  // order of the directories and, inside one, of the file names.
  QStringList featureList() const;
  // Sets *result to the interface of the library that provides the feature
  // (one reference, for the caller to release) and returns 0; *result
  // stays null when no library provides it or the library cannot be loaded.
  long queryInterface(const QString& feature, QUnknownInterface** result);
  // The file of the library that provides the feature; null when none.
  QString library(const QString& feature) const;
  // Plug-in libraries that could not be loaded, one line each ("file: reason").
  QStringList errors() const { return m_errors; }

  // The directories plug-ins are looked for in: the application's library paths.
  static QStringList libraryPaths();
  // Fills the centre with the node, tag, configuration and environment
  // features of the libraries in the directories (prefixes "node:",
  // "tag:", "conf:" removed), then starts every node feature up once.
  static void scanNodePlugins(QDStNodePluginCenter* center, const QStringList& directories);

private:
  struct Library;
  Library* find(const QString& feature) const;

  QUuid m_id;
  std::vector<std::unique_ptr<Library>> m_libraries;
  QStringList m_errors;
};
