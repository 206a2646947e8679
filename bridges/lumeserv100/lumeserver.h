// The viewer-service library: lets a program other than the studio host the
// studio's viewer plug-ins. A host initialises the server once, then asks it
// for services by name; each service object belongs to the caller.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class PreferenceItem;
class QDStViewerWindow;
class QObject;
class StudioInterface;

// The result codes of the library's operations.
namespace LumeResult {
inline constexpr unsigned long Success = 0;
inline constexpr unsigned long NotInitialized = 0x80000001UL;
inline constexpr unsigned long UnknownService = 0x80000003UL;
inline constexpr unsigned long NoInterface = 0x80000004UL;
inline constexpr unsigned long InvalidArgument = 0x80000007UL;
}  // namespace LumeResult

// What a link in a console or report points to.
class LinkAnalyseResult {
public:
  // 0 nothing to open, 1 report-document link, 2 help link, 3 source location.
  int kind = 0;
  QString file;
  QString anchor;
  int line = 0;
  int column = 0;
};

class LumeServerPrivate;
class LumeService;

// The server: initialised once per process, then the source of services.
class LumeServer {
public:
  // Stores the install path, finds the plug-ins (first call only) and takes
  // the host's studio interface; 0.
  static unsigned long initialize(const QString& installPath, StudioInterface* host);
  // A new service of that class name through *service (null first); 0, or
  // NotInitialized, InvalidArgument (empty name), UnknownService.
  static unsigned long queryService(const QString& name, LumeService** service);
  ~LumeServer();
  LumeServer& operator=(const LumeServer& other);

  static LumeServer* _onlyserver;
  static bool _initialized;

protected:
  // The singleton, made on first call.
  static LumeServer* getServerInstance();

private:
  LumeServer();
  LumeServerPrivate* d;
};

// The base of the services.
class LumeService {
public:
  virtual ~LumeService();
  // The service's class name, the name queryService knows it by.
  virtual QString getName() = 0;
};

class LumeViewerFactoryServicePrivate;
class LumeViewerInfoServicePrivate;
class LumeViewerSettingsServicePrivate;
class LumePostEventServicePrivate;
class LumeServerConfServicePrivate;

// Turns result files into viewer windows of the installed viewer plug-ins.
class LumeViewerFactoryService : public LumeService {
public:
  LumeViewerFactoryService();
  LumeViewerFactoryService(const LumeViewerFactoryService&);
  LumeViewerFactoryService& operator=(const LumeViewerFactoryService&);
  ~LumeViewerFactoryService() override;
  QString getName() override { return QStringLiteral("LumeViewerFactoryService"); }
  // One window of the feature on all the files (raw dumps split first); null
  // when no plug-in serves the feature. `files` becomes the files handed over.
  virtual QDStViewerWindow* createViewer(const QString& feature, QStringList& files, int mode);
  // Every window the files call for; `files` becomes the files no viewer took.
  virtual QList<QDStViewerWindow*> createViewers(QStringList& files);

private:
  LumeViewerFactoryServicePrivate* d;
};

// Lists the viewers and says what a link points to.
class LumeViewerInfoService : public LumeService {
public:
  LumeViewerInfoService();
  LumeViewerInfoService(const LumeViewerInfoService&);
  LumeViewerInfoService& operator=(const LumeViewerInfoService&);
  ~LumeViewerInfoService() override;
  QString getName() override { return QStringLiteral("LumeViewerInfoService"); }
  virtual QStringList getViewerList();
  // A new result (owned by the caller); help and web links are also shown.
  virtual LinkAnalyseResult* analyseViewerLink(const QString& link);

private:
  LumeViewerInfoServicePrivate* d;
};

// The viewers' settings: their preference pages, dialog connections and the
// preferences text a host keeps between runs.
class LumeViewerSettingsService : public LumeService {
public:
  LumeViewerSettingsService();
  LumeViewerSettingsService(const LumeViewerSettingsService&);
  LumeViewerSettingsService& operator=(const LumeViewerSettingsService&);
  ~LumeViewerSettingsService() override;
  QString getName() override { return QStringLiteral("LumeViewerSettingsService"); }
  virtual QStringList getViewerSettingsList();
  // The feature's page tree (owned by the plug-in), or null.
  virtual PreferenceItem* getSettingsStructure(const QString& feature);
  // Connects the signal to every viewer's (or one feature's) accept or reject handling.
  virtual void connectAccepted(QObject* receiver, const char* signal, const QString& feature);
  virtual void connectRejected(QObject* receiver, const char* signal, const QString& feature);
  virtual QString getPreferencesData();
  // Parses the text; the first call hands the tree to every viewer plug-in.
  virtual void setPreferencesData(const QString& text);

private:
  LumeViewerSettingsServicePrivate* d;
};

// Resizing and closing of windows on the host's behalf.
class LumePostEventService : public LumeService {
public:
  LumePostEventService();
  LumePostEventService(const LumePostEventService&);
  LumePostEventService& operator=(const LumePostEventService&);
  ~LumePostEventService() override;
  QString getName() override { return QStringLiteral("LumePostEventService"); }
  // InvalidArgument for null or a non-widget.
  virtual unsigned long resize(QObject* object, int width, int height);
  // Deletes the object; InvalidArgument for null.
  virtual unsigned long close(QObject* object);

private:
  LumePostEventServicePrivate* d;
};

// The server's configuration.
class LumeServerConfService : public LumeService {
public:
  LumeServerConfService();
  LumeServerConfService(const LumeServerConfService&);
  LumeServerConfService& operator=(const LumeServerConfService&);
  ~LumeServerConfService() override;
  QString getName() override { return QStringLiteral("LumeServerConfService"); }
  virtual unsigned long setInstallDir(const QString& path);

private:
  LumeServerConfServicePrivate* d;
};
