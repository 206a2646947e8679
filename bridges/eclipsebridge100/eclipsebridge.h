// The native side of the IDE's viewer plug-in: the handle registry that
// stands between Java's integers and the objects, the studio interface the
// viewer-service library forwards to, and the console that writes to Java.
#pragma once

#include "project/qdstnullstudio.h"
#include "toolkit/qdoutput.h"

#include <QObject>
#include <QPointer>

#include <map>

// Small integers naming objects for Java. A handle is checked on every use:
// zero, negative, unknown and stale handles resolve to null.
class LumeGuardedPtr {
public:
  // A new handle for the object (a second registration gives a second handle).
  static int registerObject(QObject* object);
  // The object of the handle, or null.
  static QObject* getObject(int handle);

private:
  static std::map<int, QPointer<QObject>>& map();
};

// The console of the viewers: every line goes to the IDE's console.
class LumeConsole : public QDStOutputWidget {
  Q_OBJECT
public:
  LumeConsole();
  void log(const QString& text) override { append(text); }
  void error(const QString& text) override { append(text); }

public slots:
  void append(const QString& text);
  void clear() {}
  void resizeContents(int, int) {}
  void show() {}
  void hide() {}
};

// Sends the IDE's preference dialog results to the viewers.
class LumePreferenceSender : public QObject {
  Q_OBJECT
public:
  static LumePreferenceSender* instance();
  void emitAccepted() { emit accepted(); }

signals:
  void accepted();
  void rejected();

public slots:
  // Disconnects every signal of the sender from the object.
  void disconnectPref(QObject* object) { disconnect(this, nullptr, object, nullptr); }
};

// The studio as the IDE offers it to the viewer-service library.
class EInterface : public NullStudio {
public:
  static EInterface* instance();
  QString installDir() override;
  QString libraryDir() override { return installDir() + QStringLiteral("lib"); }
  QString pixmapDir() override { return libraryDir() + QStringLiteral("/pixmap"); }
  QString scriptsDir() override { return libraryDir() + QStringLiteral("/scripts"); }
  QString helpDir() override { return installDir() + QStringLiteral("doc"); }
  QDILogMonitor* buildConsole() override { return console(); }
  QDILogMonitor* messageConsole() override { return console(); }
  QDILogMonitor* logMonitor() override { return console(); }
  void openLink(const QString& link, int, bool) override { processLink(link); }
  void openFile(const QString& text, int, int) override { processLink(text); }
  int port() override { return 0; }
  // Analyses the link; a source location goes to the IDE's editor.
  void processLink(const QString& link);
  LumeConsole* console();

private:
  QPointer<LumeConsole> m_console;
  QString m_installDir;
};
