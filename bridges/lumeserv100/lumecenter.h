// Inside the viewer-service library: the preference store, the plug-in
// centre, the studio interface the plug-ins receive, the raw-dump
// preparation of the factory and the message analyser of links.
#pragma once

#include "project/qdstnullstudio.h"
#include "toolkit/qdpixmap.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QUuid>

#include <memory>

class QDRes;
class QDResProducer;
class QDStPluginManager;

// The install directory and the settings providers; recreated empty when deleted.
class LumeServerPref : public QObject {
  Q_OBJECT
public:
  static LumeServerPref* instance();
  QString installDir() const { return m_installDir; }
  void setInstallDir(const QString& dir) { m_installDir = dir; }
  // Providers are not owned.
  void addProvider(QDResProducer* provider) { m_providers.append(provider); }
  // The providers' trees chained in a "LumeResources" group, as text cut
  // after its last newline (else its last "}"; else empty).
  QString preferencesText() const;

private:
  QString m_installDir;
  QList<QDResProducer*> m_providers;
};

class LumeInterfaceImpl;

// The viewer plug-ins found once in the application's library paths: the
// settings side, the viewers and the other plug-ins, one manager each.
class LumePluginCenter : public QObject {
  Q_OBJECT
public:
  // The centre, made (and the plug-ins found) on first use; never deleted.
  static LumePluginCenter* instance();
  ~LumePluginCenter() override;
  // The viewer features for the settings-side and viewer identifiers, the
  // other features for the generic one; empty for any other.
  QStringList featureList(const QUuid& id) const;
  // The feature's interface (referenced) or null; 0, or NoInterface for an
  // identifier the centre has no manager of.
  unsigned long queryInterface(const QString& feature, const QUuid& id, QUnknownInterface** result);
  LumeInterfaceImpl* studioInterface() const { return m_interface; }
  // Hands each viewer's settings side the studio interface and the tree, once per process.
  void setup(QDRes* settings);
  bool isSetUp() const { return m_setUp; }

private:
  LumePluginCenter();
  QDStPluginManager* manager(const QUuid& id) const;
  std::unique_ptr<QDStPluginManager> m_settings;
  std::unique_ptr<QDStPluginManager> m_viewers;
  QStringList m_viewerFeatures;
  std::unique_ptr<QDStPluginManager> m_generic;
  QStringList m_genericFeatures;
  LumeInterfaceImpl* m_interface = nullptr;
  bool m_setUp = false;
};

// The studio as the viewer plug-ins see it outside the studio: some answers
// of its own, the rest forwarded to the host's interface when there is one.
class LumeInterfaceImpl : public QObject, public StudioInterface {
  Q_OBJECT
public:
  LumeInterfaceImpl();
  // Takes the host's interface (null for none) and its pixmap directory.
  void setLocalIFace(StudioInterface* host);
  StudioInterface* host() const { return m_host; }

  long queryInterface(const QUuid& id, QUnknownInterface** result) override;
  void queryFeatureInterface(const QString& feature, const QUuid& id, QUnknownInterface** result) override;
  long queryPluginInterface(const QString& feature, const QUuid& id, QUnknownInterface** result) override;
  QStringList featureList(const QUuid& id) override;
  QString userName() override;
  void addResourceProducer(QDResProducer* provider) override;
  QString pixmapPath(const QString& fileName) override;
  QPixmap pixmapByName(const QString& fileName);

  void openFiles(const QStringList& files) override;
  void addFileFilter(const QString& filter) override;
  void addWindow(QWidget* window) override;
  void addOutputPage(QWidget* page, const QString& label, int index) override;
  void showOutputPage(QWidget* page) override;
  void openLink(const QString& link, int kind, bool raise) override;
  void openFile(const QString& text, int kind, int flag) override;
  ProjectInterface* projectInterface() override;
  QWidget* mainWindow() override;
  QWidget* workspace() override;
  QDILogMonitor* logMonitor() override;
  QDILogMonitor* buildConsole() override;
  QDILogMonitor* messageConsole() override;
  QString libraryDir() override;
  QString pixmapDir() override;
  QString scriptsDir() override;
  QString pluginsDir() override;
  QString syntaxDir() override;
  QString binaryDir() override;
  QString helpDir() override;
  QString targetDir() override;
  QString installDir() override;
  int port() override;

  QStringList perlCommand() override { return {QString()}; }
  QString caption() override { return QStringLiteral("Kolvane"); }
  int insertPluginMenu(const QString&, QMenu*) override { return -1; }
  QString csvSeparator() override { return QStringLiteral(";"); }
  QString csvEscapeSeparator() override { return QStringLiteral(","); }
  QString csvDecimalSeparator() override { return QStringLiteral("."); }
  QString csvThousandSeparator() override { return QStringLiteral(","); }
  void clearConsole(int) override {}
  void showConsole(int) override {}
  void addPreferencePage(PreferencePageInterface*) override {}
  void enableViewerMenu(bool) override {}
  void saveAllFiles() override {}

private:
  StudioInterface* m_host = nullptr;
  QDPixmapCenter m_pixmaps;
};

// Finds the existing file a message names, and the line and column after it.
class LumeAnalyseMsg {
public:
  // True when the text names an existing, readable plain file.
  bool analyse(const QString& text);
  QString fileName;
  QString anchor;
  int line = 0;
  int column = 0;
};

// Splits the raw dumps (.spt, .jpt) of a file list into their result files
// and gives the list with those files in place of the dumps; messages go to
// the console when there is one. `live` keeps the trace file even before
// the split has written it.
QStringList lumePrepareRawDumps(const QStringList& files, bool live, QDILogMonitor* console);
