// The native methods of the IDE plug-in's Java classes QtJni and
// QtJniPreference: Qt and the viewer-service library started inside the
// IDE's process, viewer windows on result files, their embedding, the
// viewers' preference pages, and console lines and source links sent back
// to Java. Posted Qt events are delivered at the end of every entry, since
// Qt never runs an event loop of its own here.
#include "eclipsebridge.h"

#include "lumeserver.h"

#include "project/qdstpreference.h"
#include "project/qdstudiowindow.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <QWindow>

#include <jni.h>

#include <memory>

namespace {

// The JNIEnv of the latest call on this thread.
thread_local JNIEnv* boundEnv = nullptr;

const char* const kInterfaceClass = "org/fennick/viewbridge/ui/jni/QtJniInterface";
const char* const kPrefDataClass = "org/fennick/viewbridge/internal/jni/QtJniPreferenceData";

void trace(const char* text) { qWarning("%s", text); }

// No Java exception leaves the library: a failed lookup is cleared and traced.
bool failed(JNIEnv* env, const void* result, const char* what) {
  if (result && !env->ExceptionCheck()) return false;
  env->ExceptionClear();
  qWarning("JNI-C++: %s", what);
  return true;
}

QString fromJava(JNIEnv* env, jstring text) {
  if (!text) return QString();
  const jsize n = env->GetStringLength(text);
  const jchar* chars = env->GetStringChars(text, nullptr);
  if (!chars) return QString();
  QString out(reinterpret_cast<const QChar*>(chars), n);
  env->ReleaseStringChars(text, chars);
  return out;
}

jstring toJava(JNIEnv* env, const QString& text) {
  if (text.isNull()) return nullptr;
  return env->NewString(reinterpret_cast<const jchar*>(text.utf16()), jsize(text.size()));
}

// One native entry: binds the thread's JNIEnv and makes sure EInterface
// exists; at the end delivers the events the call posted.
class Entry {
public:
  explicit Entry(JNIEnv* env) {
    boundEnv = env;
    EInterface::instance();
  }
  ~Entry() {
    if (QCoreApplication::instance()) QCoreApplication::sendPostedEvents();
  }
};

template <typename S>
std::unique_ptr<S> queryService(const char* name) {
  LumeService* s = nullptr;
  LumeServer::queryService(QString::fromLatin1(name), &s);
  auto* typed = dynamic_cast<S*>(s);
  if (!typed) delete s;
  return std::unique_ptr<S>(typed);
}

jobject hostObject = nullptr;

}  // namespace

// ---- the handle registry

std::map<int, QPointer<QObject>>& LumeGuardedPtr::map() {
  static std::map<int, QPointer<QObject>> handles;
  return handles;
}

int LumeGuardedPtr::registerObject(QObject* object) {
  static int last = 0;
  if (!object || last == INT32_MAX) return 0;
  map()[++last] = object;
  return last;
}

QObject* LumeGuardedPtr::getObject(int handle) {
  const auto it = map().find(handle);
  if (it == map().end()) {
    trace("LumeGuardedPtr::getObject Doesn't exists");
    return nullptr;
  }
  if (it->second.isNull()) {
    trace("LumeGuardedPtr::getObject ptr.isNull()");
    return nullptr;
  }
  return it->second.data();
}

// ---- the console, the preference sender, the studio interface

LumeConsole::LumeConsole() : QDStOutputWidget(nullptr, nullptr, false) { setObjectName(QStringLiteral("LumeConsole")); }

void LumeConsole::append(const QString& text) {
  JNIEnv* env = boundEnv;
  if (!env) return;
  jclass cls = env->FindClass(kInterfaceClass);
  if (failed(env, cls, "FindClass(QtJniInterface)")) return;
  jmethodID show = env->GetStaticMethodID(cls, "showInConsole", "(Ljava/lang/String;)V");
  if (!failed(env, show, "GetStaticMethodID(showInConsole)")) {
    jstring jtext = toJava(env, text);
    env->CallStaticVoidMethod(cls, show, jtext);
    failed(env, reinterpret_cast<void*>(1), "CallStaticVoidMethod(showInConsole)");
    if (jtext) env->DeleteLocalRef(jtext);
  }
  env->DeleteLocalRef(cls);
}

LumePreferenceSender* LumePreferenceSender::instance() {
  static LumePreferenceSender* sender = nullptr;
  if (!sender) {
    sender = new LumePreferenceSender;
    sender->setObjectName(QStringLiteral("LumePreferenceSender"));
  }
  return sender;
}

EInterface* EInterface::instance() {
  static EInterface* studio = new EInterface;
  return studio;
}

LumeConsole* EInterface::console() {
  if (!m_console) m_console = new LumeConsole;
  return m_console;
}

QString EInterface::installDir() {
  if (!m_installDir.isNull()) return m_installDir;
  JNIEnv* env = boundEnv;
  if (!env) return QString();
  jclass cls = env->FindClass(kInterfaceClass);
  if (failed(env, cls, "FindClass(QtJniInterface)")) return QString();
  QString answer;
  jmethodID ctor = env->GetMethodID(cls, "<init>", "()V");
  jmethodID get = ctor ? env->GetMethodID(cls, "getKolvaneDirectory", "()Ljava/lang/String;") : nullptr;
  if (!failed(env, ctor && get ? get : nullptr, "GetMethodID(QtJniInterface)")) {
    jobject object = env->NewObject(cls, ctor);
    if (!failed(env, object, "NewObject(QtJniInterface)")) {
      auto text = static_cast<jstring>(env->CallObjectMethod(object, get));
      if (!failed(env, reinterpret_cast<void*>(1), "CallObjectMethod(getKolvaneDirectory)")) {
        answer = fromJava(env, text);
        m_installDir = answer.isNull() ? QStringLiteral("") : answer;
      }
      env->DeleteLocalRef(object);
    }
  }
  env->DeleteLocalRef(cls);
  return answer;
}

void EInterface::processLink(const QString& link) {
  trace("EInterface::processLink()");
  JNIEnv* env = boundEnv;
  if (!env) {
    trace("EInterface::processLink There is no JNIEn.");
    return;
  }
  auto info = queryService<LumeViewerInfoService>("LumeViewerInfoService");
  std::unique_ptr<LinkAnalyseResult> r(info ? info->analyseViewerLink(link) : nullptr);
  if (!r) {
    trace("EInterface::processLink Analyse link failed.");
    return;
  }
  if (r->kind == 1) {
    qWarning("Link to xrd : %s %s", qPrintable(r->file), qPrintable(r->anchor));
  } else if (r->kind == 2) {
    qWarning("Link to help : %s", qPrintable(r->file));
  } else if (r->kind == 3) {
    jclass cls = env->FindClass(kInterfaceClass);
    if (failed(env, cls, "FindClass(QtJniInterface)")) return;
    jmethodID m = env->GetStaticMethodID(cls, "processMLLink", "(Ljava/lang/String;I)V");
    if (!failed(env, m, "GetStaticMethodID(processMLLink)")) {
      jstring file = toJava(env, r->file);
      env->CallStaticVoidMethod(cls, m, file, jint(r->line));
      failed(env, reinterpret_cast<void*>(1), "CallStaticVoidMethod(processMLLink)");
      if (file) env->DeleteLocalRef(file);
    }
    env->DeleteLocalRef(cls);
  }
}

// ---- QtJni

namespace {

// A string answer of the host object, or null.
QString callHost(JNIEnv* env, jobject host, const char* method, bool* missing = nullptr) {
  jclass cls = env->GetObjectClass(host);
  jmethodID m = env->GetMethodID(cls, method, "()Ljava/lang/String;");
  env->DeleteLocalRef(cls);
  if (!m) {
    env->ExceptionClear();
    if (missing) *missing = true;
    return QString();
  }
  auto text = static_cast<jstring>(env->CallObjectMethod(host, m));
  if (env->ExceptionCheck()) {
    env->ExceptionClear();
    return QString();
  }
  QString out = fromJava(env, text);
  if (text) env->DeleteLocalRef(text);
  return out;
}

template <typename T>
T* objectOf(int handle) {
  return qobject_cast<T*>(LumeGuardedPtr::getObject(handle));
}

}  // namespace

extern "C" {

JNIEXPORT jint JNICALL Java_org_fennick_viewbridge_internal_jni_QtJni_initialize(JNIEnv* env, jclass, jobject host) {
  trace("QtJni_initialize(): ENTER");
  Entry entry(env);
  if (!host) return 0;
  if (hostObject) env->DeleteGlobalRef(hostObject);
  hostObject = env->NewGlobalRef(host);
  const QString installDir = callHost(env, host, "getKolvaneDirectory");
  if (installDir.isNull()) {
    trace("QtJni_initialize(): installDir is null");
    return 0;
  }
  const QString pluginDir = callHost(env, host, "getKolvaneCommonPluginDirectory");
  if (pluginDir.isNull()) {
    trace("QtJni_initialize(): pluginDir is null");
    return 0;
  }
  if (!QCoreApplication::instance()) {
    static int argc = 1;
    static char name[] = "Hi!";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
  }
  qWarning("QtJni_initialize(): set Kolvane pluginDir  = %s", qPrintable(pluginDir));
  QCoreApplication::addLibraryPath(pluginDir);
  trace("QtJni_initialize(): LumeServer::initialize ");
  LumeServer::initialize(installDir, EInterface::instance());
  trace("QtJni_initialize(): LumeServer::initialize done. ");
  bool missing = false;
  trace("QtJni_initialize(): call getStoredPreferences java method");
  const QString stored = callHost(env, host, "getStoredPreferences", &missing);
  if (missing) {
    trace("QtJni_initialize(): (prefMid == NULL)");
    return 0;
  }
  trace("QtJni_initialize(): call getStoredPreferences java method is done.");
  auto settings = queryService<LumeViewerSettingsService>("LumeViewerSettingsService");
  if (!settings) return 0;
  settings->setPreferencesData(stored.isNull() ? QString(QLatin1String("")) : stored);
  trace("QtJni_initialize(): init preferences is done.");
  LumePreferenceSender* sender = LumePreferenceSender::instance();
  settings->connectAccepted(sender, SIGNAL(accepted()), QString());
  settings->connectRejected(sender, SIGNAL(rejected()), QString());
  trace("QtJni_initialize(): connect preferences is done.");
  return 1;
}

JNIEXPORT jintArray JNICALL Java_org_fennick_viewbridge_internal_jni_QtJni_createWidget(JNIEnv* env, jclass,
                                                                                         jstring listFile, jboolean live) {
  trace("QtJni_createWidget Entry");
  Entry entry(env);
  QStringList files;
  QFile list(fromJava(env, listFile));
  if (list.open(QIODevice::ReadOnly | QIODevice::Text)) {
    QTextStream in(&list);
    while (!in.atEnd()) {
      const QString line = in.readLine();
      if (!line.isEmpty()) files.append(line);
    }
  }
  QList<QDStViewerWindow*> windows;
  if (auto factory = queryService<LumeViewerFactoryService>("LumeViewerFactoryService")) {
    if (live) {
      if (QDStViewerWindow* w = factory->createViewer(QStringLiteral("Tracer"), files, 2)) windows.append(w);
    } else {
      windows = factory->createViewers(files);
    }
  }
  jintArray handles = env->NewIntArray(jsize(windows.size()));
  if (!handles) {
    env->ExceptionClear();
    return nullptr;
  }
  for (jsize i = 0; i < jsize(windows.size()); ++i) {
    const jint h = LumeGuardedPtr::registerObject(windows[i]);
    env->SetIntArrayRegion(handles, i, 1, &h);
  }
  trace("QtJni_createWidget Out");
  return handles;
}

JNIEXPORT void JNICALL Java_org_fennick_viewbridge_internal_jni_QtJni_closeWidget(JNIEnv* env, jclass, jint handle) {
  Entry entry(env);
  QWidget* w = objectOf<QWidget>(handle);
  if (!w) return;
  if (auto post = queryService<LumePostEventService>("LumePostEventService")) post->close(w);
}

JNIEXPORT void JNICALL Java_org_fennick_viewbridge_internal_jni_QtJni_reparentWidget(JNIEnv* env, jclass,
                                                                                      jlong parentWindow, jint handle) {
  Entry entry(env);
  QWidget* w = objectOf<QWidget>(handle);
  if (!w || !parentWindow) return;
  w->setParent(nullptr, Qt::Window | Qt::FramelessWindowHint);
  w->move(0, 0);
  // Native windows exist only on a windowing system; offscreen the
  // embedding is recorded and the widget shown on its own.
  if (QGuiApplication::platformName() == QLatin1String("xcb")) {
    w->winId();
    if (QWindow* parent = QWindow::fromWinId(WId(parentWindow))) w->windowHandle()->setParent(parent);
  } else {
    w->setProperty("embeddedIn", qlonglong(parentWindow));
  }
  w->show();
}

JNIEXPORT void JNICALL Java_org_fennick_viewbridge_internal_jni_QtJni_resizeWidget(JNIEnv* env, jclass, jint handle,
                                                                                    jint width, jint height) {
  Entry entry(env);
  QObject* object = LumeGuardedPtr::getObject(handle);
  if (!object) return;
  if (auto post = queryService<LumePostEventService>("LumePostEventService")) post->resize(object, width, height);
}

JNIEXPORT void JNICALL Java_org_fennick_viewbridge_internal_jni_QtJni_setFocus(JNIEnv* env, jclass, jint) {
  Entry entry(env);
}

JNIEXPORT void JNICALL Java_org_fennick_viewbridge_internal_jni_QtJni_activateViewer(JNIEnv* env, jclass, jint handle) {
  Entry entry(env);
  if (auto* w = objectOf<QDStViewerWindow>(handle))
    w->activated();
  else
    trace("JNI-C++: activated: w is not a QDStViewerWindow");
}

JNIEXPORT void JNICALL Java_org_fennick_viewbridge_internal_jni_QtJni_desactivateViewer(JNIEnv* env, jclass,
                                                                                         jint handle) {
  Entry entry(env);
  if (auto* w = objectOf<QDStViewerWindow>(handle))
    w->desactivated();
  else
    trace("JNI-C++: desactivated: w is not a QDStViewerWindow");
}

JNIEXPORT jstring JNICALL Java_org_fennick_viewbridge_internal_jni_QtJni_getCaption(JNIEnv* env, jclass, jint handle) {
  Entry entry(env);
  QObject* object = LumeGuardedPtr::getObject(handle);
  if (!object) return nullptr;
  auto* w = qobject_cast<QDStViewerWindow*>(object);
  if (!w) {
    trace("JNI-C++: getCaption: the widget is not a QDStViewerWindow");
    return nullptr;
  }
  return toJava(env, QFileInfo(w->windowTitle()).fileName());
}

JNIEXPORT jint JNICALL Java_org_fennick_viewbridge_internal_jni_QtJni_getOutline(JNIEnv* env, jclass, jint handle) {
  Entry entry(env);
  auto* w = objectOf<QDStudioWindow>(handle);
  QWidget* outline = w ? w->contentOutlineWidget() : nullptr;
  return outline ? LumeGuardedPtr::registerObject(outline) : 0;
}

JNIEXPORT jstring JNICALL Java_org_fennick_viewbridge_internal_jni_QtJni_getenv(JNIEnv* env, jclass, jstring name) {
  const QString variable = fromJava(env, name);
  if (variable.isEmpty() || !qEnvironmentVariableIsSet(qPrintable(variable))) return nullptr;
  return toJava(env, qEnvironmentVariable(qPrintable(variable)));
}

// The handle itself while its object lives: Java never sees an address.
JNIEXPORT jint JNICALL Java_org_fennick_viewbridge_internal_jni_QtJni_nativeQObject(JNIEnv* env, jclass, jint handle) {
  Entry entry(env);
  return LumeGuardedPtr::getObject(handle) ? handle : 0;
}

JNIEXPORT void JNICALL Java_org_fennick_viewbridge_internal_jni_QtJni_showHelp(JNIEnv* env, jclass, jstring link) {
  Entry entry(env);
  EInterface::instance()->processLink(fromJava(env, link));
}

}  // extern "C"

// ---- QtJniPreference

namespace {

void consoleLine(const char* text) { EInterface::instance()->console()->append(QString::fromLatin1(text)); }

jobject convertTree(JNIEnv* env, PreferencePageInterface* page) {
  if (!page) return nullptr;
  LumePreferenceSender::instance();
  jclass cls = env->FindClass(kPrefDataClass);
  if (!cls) {
    env->ExceptionClear();
    consoleLine("Class Not Found: org.fennick.viewbridge.internal.jni.QtJniPreferenceData");
    return nullptr;
  }
  jmethodID ctor = env->GetMethodID(cls, "<init>", "()V");
  if (!ctor) {
    env->ExceptionClear();
    consoleLine("Constructor Not Found for org.fennick.viewbridge.internal.jni.QtJniPreferenceData");
    return nullptr;
  }
  jobject node = env->NewObject(cls, ctor);
  if (!node) {
    env->ExceptionClear();
    consoleLine("Can't Call Constructor for org.fennick.viewbridge.internal.jni.QtJniPreferenceData");
    return nullptr;
  }
  const struct {
    const char* name;
    const char* signature;
    const char* message;
  } fields[] = {
      {"title", "Ljava/lang/String;", "Can't Access to field org.fennick.viewbridge.internal.jni.QtJniPreferenceData.title"},
      {"objectID", "I", "Can't Access to field org.fennick.viewbridge.internal.jni.QtJniPreferenceData.objectID"},
      {"child", "Lorg/fennick/viewbridge/internal/jni/QtJniPreferenceData;",
       "Can't Access to field org.fennick.viewbridge.internal.jni.QtJniPreferenceData.child"},
      {"next", "Lorg/fennick/viewbridge/internal/jni/QtJniPreferenceData;",
       "Can't Access to field org.fennick.viewbridge.internal.jni.QtJniPreferenceData.next"}};
  jfieldID ids[4];
  for (int i = 0; i < 4; ++i) {
    ids[i] = env->GetFieldID(cls, fields[i].name, fields[i].signature);
    if (!ids[i]) {
      env->ExceptionClear();
      consoleLine(fields[i].message);
      return nullptr;
    }
  }
  jstring title = toJava(env, page->title());
  env->SetObjectField(node, ids[0], title);
  // The page's handle stands where its address would be.
  const int handle = LumeGuardedPtr::registerObject(dynamic_cast<QObject*>(page));
  env->SetIntField(node, ids[1], handle);
  env->SetObjectField(node, ids[2], convertTree(env, page->child()));
  env->SetObjectField(node, ids[3], convertTree(env, page->next()));
  qWarning("convertSettingsTree widgetPtr=%d", handle);
  return node;
}

// The page a node names, or null.
PreferencePageInterface* pageOf(JNIEnv* env, jobject node) {
  if (!node) return nullptr;
  trace("convertJniPrefData ENTER");
  jclass cls = env->GetObjectClass(node);
  jfieldID id = env->GetFieldID(cls, "objectID", "I");
  env->DeleteLocalRef(cls);
  if (!id) {
    env->ExceptionClear();
    consoleLine("Can't Access to field org.fennick.viewbridge.internal.jni.QtJniPreferenceData.objectID");
    trace("convertJniPrefData ERROR");
    return nullptr;
  }
  auto* page = dynamic_cast<PreferencePageInterface*>(LumeGuardedPtr::getObject(env->GetIntField(node, id)));
  qWarning("convertJniPrefData  EXIT=%p", static_cast<void*>(page));
  return page;
}

// One page operation on the page a node names.
void onPage(JNIEnv* env, jobject node, void (PreferencePageInterface::*operation)()) {
  Entry entry(env);
  if (PreferencePageInterface* page = pageOf(env, node)) (page->*operation)();
}

}  // namespace

extern "C" {

JNIEXPORT jobject JNICALL Java_org_fennick_viewbridge_internal_jni_QtJniPreference_getPreferenceList(JNIEnv* env,
                                                                                                     jclass) {
  Entry entry(env);
  auto settings = queryService<LumeViewerSettingsService>("LumeViewerSettingsService");
  if (!settings) return nullptr;
  jclass cls = env->FindClass("java/util/ArrayList");
  if (failed(env, cls, "FindClass(arraylist)")) return nullptr;
  jmethodID ctor = env->GetMethodID(cls, "<init>", "()V");
  jmethodID add = ctor ? env->GetMethodID(cls, "add", "(Ljava/lang/Object;)Z") : nullptr;
  if (failed(env, add, "GetMethodID(arraylist)")) return nullptr;
  jobject list = env->NewObject(cls, ctor);
  if (failed(env, list, "!NewObject(arraylist, methodID)")) return nullptr;
  for (const QString& feature : settings->getViewerSettingsList()) {
    jstring s = toJava(env, feature);
    const jboolean added = env->CallBooleanMethod(list, add, s);
    env->DeleteLocalRef(s);
    if (env->ExceptionCheck() || !added) {
      env->ExceptionClear();
      return nullptr;
    }
  }
  return list;
}

JNIEXPORT jobject JNICALL Java_org_fennick_viewbridge_internal_jni_QtJniPreference_getPreferenceTree(JNIEnv* env,
                                                                                                     jclass,
                                                                                                     jstring feature) {
  Entry entry(env);
  if (!feature) return nullptr;
  auto settings = queryService<LumeViewerSettingsService>("LumeViewerSettingsService");
  if (!settings) return nullptr;
  return convertTree(env, settings->getSettingsStructure(fromJava(env, feature)));
}

JNIEXPORT jint JNICALL Java_org_fennick_viewbridge_internal_jni_QtJniPreference_getWidget(JNIEnv* env, jclass,
                                                                                          jobject node) {
  Entry entry(env);
  PreferencePageInterface* page = pageOf(env, node);
  if (!page) return 0;
  QWidget* w = page->createWidget(nullptr);
  if (!w) return 0;
  page->updateContents();
  return LumeGuardedPtr::registerObject(w);
}

JNIEXPORT void JNICALL Java_org_fennick_viewbridge_internal_jni_QtJniPreference_setPreferenceAccepted(JNIEnv* env, jclass,
                                                                                                      jobject node) {
  onPage(env, node, &PreferencePageInterface::apply);
}

JNIEXPORT void JNICALL Java_org_fennick_viewbridge_internal_jni_QtJniPreference_setPreferenceRejected(JNIEnv* env, jclass,
                                                                                                      jobject node) {
  onPage(env, node, &PreferencePageInterface::cancel);
}

JNIEXPORT void JNICALL Java_org_fennick_viewbridge_internal_jni_QtJniPreference_setPreferenceDefaults(JNIEnv* env, jclass,
                                                                                                      jobject node) {
  onPage(env, node, &PreferencePageInterface::defaults);
}

JNIEXPORT void JNICALL Java_org_fennick_viewbridge_internal_jni_QtJniPreference_setPreferenceChanged(JNIEnv* env,
                                                                                                     jclass) {
  Entry entry(env);
  LumePreferenceSender::instance()->emitAccepted();
}

JNIEXPORT jstring JNICALL Java_org_fennick_viewbridge_internal_jni_QtJniPreference_getPreferencesValue(JNIEnv* env,
                                                                                                      jclass) {
  Entry entry(env);
  auto settings = queryService<LumeViewerSettingsService>("LumeViewerSettingsService");
  if (!settings) return nullptr;
  return toJava(env, settings->getPreferencesData().replace(u'%', QStringLiteral("&#25;")));
}

}  // extern "C"
