// Node configurations: the shared definitions, defaults, target packages,
// and the XML and resource forms.
#include "project/qdstconfiguration.h"

#include "project/qdstdata.h"
#include "project/qdstnode.h"
#include "projectfiles/qdstconfigurationplugin.h"
#include "projectfiles/qdstsettingsloader.h"
#include "projectfiles/qdstsettingsvocabulary.h"
#include "projectfiles/qdsttargetpackage.h"
#include "toolkit/qdinstall.h"
#include "toolkit/qdlogmonitor.h"
#include "toolkit/qdres.h"
#include "toolkit/qdxml.h"

#include <QDir>
#include <QDomElement>
#include <QTextStream>

namespace {

QDPropertyMapGroup* g_definitions = nullptr;
bool g_owned = false;
QList<QDProperty*> g_perlVariables;

// Counts the loader's errors and passes them on to the studio's sink.
class CountingLog : public QDILogMonitor {
public:
  explicit CountingLog(QDILogMonitor* next) : m_next(next) {}
  void log(const QString& text) override {
    if (m_next) m_next->log(text);
  }
  void error(const QString& text) override {
    ++m_errors;
    if (m_next)
      m_next->error(text);
    else
      qWarning("%s", qPrintable(text));
  }
  int errorCount() const override { return m_errors; }
  void resetError() override { m_errors = 0; }

private:
  QDILogMonitor* m_next;
  int m_errors = 0;
};

// Every configuration plug-in with its feature, released by the caller.
template <typename Step>
void forEachPlugin(Step step) {
  QDStNodePluginCenter* center = QDStNodePluginCenter::nodePluginCenter();
  for (const QString& feature : center->featureList(QDStInterfaceId::configuration)) {
    QUnknownInterface* iface = nullptr;
    center->queryComponentInterface(feature, QDStInterfaceId::configuration, &iface);
    if (!iface) continue;
    if (auto* plugin = dynamic_cast<QDStConfigurationPlugin*>(iface)) step(feature, plugin);
    iface->release();
  }
}

// Every definition that is not a group, depth first.
void leaves(QDPropertyGroup* group, QList<QDProperty*>& out) {
  if (!group) return;
  for (QDProperty* p : group->children()) {
    if (p->isGroup())
      leaves(static_cast<QDPropertyGroup*>(p), out);
    else
      out.append(p);
  }
}

void rebuildPerlVariables() {
  g_perlVariables.clear();
  QList<QDProperty*> all;
  leaves(g_definitions, all);
  for (QDProperty* p : all)
    if (!p->perlVarName().isEmpty()) g_perlVariables.append(p);
}

// A value converted to a definition's type; invalid for types not kept.
QVariant converted(QDProperty* p, const QVariant& value) {
  switch (p->type()) {
    case QMetaType::Int:
    case QMetaType::UInt: return QVariant(value.toInt());
    case QMetaType::Double: return QVariant(value.toDouble());
    case QMetaType::QString: return QVariant(value.toString());
    case QMetaType::QStringList: return QVariant(value.toStringList());
    case QMetaType::Bool: return QVariant(value.toBool());
    default: return QVariant();
  }
}

// A package's default text converted to a definition's type.
QVariant fromPackageText(QDProperty* p, const QString& text) {
  switch (p->type()) {
    case QMetaType::QString: return QVariant(text);
    case QMetaType::QStringList: return QVariant(text.split(u',', Qt::SkipEmptyParts));
    case QMetaType::Int:
    case QMetaType::UInt: return QVariant(text.toInt());
    case QMetaType::Bool: {
      const QString lower = text.toLower();
      return QVariant(lower == QLatin1String("true") || lower == QLatin1String("yes"));
    }
    default: return QVariant();
  }
}

void store(QDPropertyStore* s, const QString& key, const QVariant& v) {
  switch (v.typeId()) {
    case QMetaType::Int: s->setProperty(key, v.toInt()); break;
    case QMetaType::Bool: s->setProperty(key, v.toBool()); break;
    case QMetaType::Double: s->setProperty(key, v.toDouble()); break;
    case QMetaType::QStringList: s->setProperty(key, v.toStringList()); break;
    case QMetaType::QVariantMap: s->setProperty(key, v.toMap()); break;
    default: s->setProperty(key, v.toString()); break;
  }
}

const char* const kPackageSettings[] = {
    "targetName", "targetPath", "targetFullPath", "iniFileName", "objectExt", "libraryStaticExt",
    "libraryDynamicExt", "binaryExt", "sourceExt", "cppFlags", "cflags", "tcflags", "ldflags",
    "additionnalObjects", "sourceLanguage", "intdir", "outdir", "ge_incdir", "ge_libdir", "javaBootClasspath",
    "j2meRestriction"};

}  // namespace

QDStConfiguration::QDStConfiguration(const QString& name, QDStNode* node) : m_node(node) {
  setProperty(QStringLiteral("name"), name);
}

QDStConfiguration::QDStConfiguration(const QDStConfiguration& other) : QDPropertyStore(other), m_node(other.m_node) {}

QDStConfiguration& QDStConfiguration::operator=(const QDStConfiguration& other) {
  QDPropertyStore::operator=(other);
  return *this;
}

QString QDStConfiguration::name() { return property(QStringLiteral("name")).toString(); }
void QDStConfiguration::setName(const QString& name) { setProperty(QStringLiteral("name"), name); }

QDPropertyStore* QDStConfiguration::inheritOf() const {
  return m_node ? m_node->inheritConfiguration(this) : nullptr;
}

unsigned QDStConfiguration::languageType() {
  const QString language = property(QStringLiteral("sourceLanguage")).toString().toUpper();
  if (language == QLatin1String("C")) return 1;
  if (language == QLatin1String("CPP")) return 2;
  if (language == QLatin1String("ADA") || language == QLatin1String("ADA83") || language == QLatin1String("ADA95"))
    return 4;
  if (language == QLatin1String("JAVA")) return 8;
  return 1;
}

// --- shared definitions ---

QString QDStConfiguration::definitionsFile() {
  StudioInterface* studio = QDStData::studioIFace();
  QString plugins = studio ? studio->pluginsDir() : QString();
  if (plugins.isEmpty()) plugins = QDInstall::pluginsDir();
  const QChar sep = QDir::separator();
  return plugins + sep + QStringLiteral("Common") + sep + QStringLiteral("lib") + sep +
         QStringLiteral("kolvaneprojectsettings.properties");
}

bool QDStConfiguration::initialize(StudioInterface* studio, QDRes*) { return initialize(studio, definitionsFile()); }

bool QDStConfiguration::initialize(StudioInterface* studio, const QString& file) {
  if (g_definitions) return true;
  const QMap<QString, int> flags = {
      {QStringLiteral("C"), 0x1},           {QStringLiteral("C++"), 0x2},
      {QStringLiteral("ADA"), 0x4},         {QStringLiteral("JAVA"), 0x8},
      {QStringLiteral("GROUP"), 0x100},     {QStringLiteral("TEST"), 0x200},
      {QStringLiteral("UNIT_TESTING"), 0x400}, {QStringLiteral("OBJECT_TESTING"), 0x800},
      {QStringLiteral("SYSTEM_TESTING"), 0x1000}, {QStringLiteral("USER"), 0x2000},
      {QStringLiteral("SOURCE"), 0x4000},   {QStringLiteral("TEST_SCRIPT"), 0x8000},
      {QStringLiteral("UNIT_TESTSCRIPT"), 0x10000}, {QStringLiteral("SYSTEM_TESTSCRIPT"), 0x20000},
      {QStringLiteral("VIRTUAL_TESTER"), 0x40000}, {QStringLiteral("PROJECT"), 0x80000},
      {QStringLiteral("APPLICATION"), 0x100000}, {QStringLiteral("LIBRARY"), 0x200000},
      {QStringLiteral("JAVA_TESTING"), 0x400000}, {QStringLiteral("STUDIO"), 0x10000000},
      {QStringLiteral("ECLIPSE"), 0x20000000}};
  const QList<uint> masks = {0xffu, 0xffff00u, 0x30000000u};
  QDILogMonitor* sink = studio ? studio->logMonitor() : nullptr;
  if (sink) sink->resetError();
  CountingLog log(sink);
  QDStSettingsLoader loader;
  QDPropertyMapGroup* root = loader.load(file, flags, masks, &log);
  // A file with errors installs nothing: every configuration would be saved
  // with whatever part of the definitions happened to load.
  if (log.errorCount() > 0 || !root) {
    delete root;
    return false;
  }
  g_definitions = root;
  g_owned = true;
  forEachPlugin([](const QString& feature, QDStConfigurationPlugin* plugin) {
    if (QDPropertyMapGroup* group = plugin->settingsGroup(feature)) {
      g_definitions->addChild(group);
    }
  });
  rebuildPerlVariables();
  return true;
}

void QDStConfiguration::terminate(StudioInterface*, QDRes*) {
  if (g_owned && g_definitions) {
    // The plug-ins' groups belong to the plug-ins.
    forEachPlugin([](const QString& feature, QDStConfigurationPlugin* plugin) {
      if (QDPropertyMapGroup* group = plugin->settingsGroup(feature)) g_definitions->removeChild(group);
    });
    delete g_definitions;
  }
  g_definitions = nullptr;
  g_owned = false;
  g_perlVariables.clear();
}

void QDStConfiguration::setSettingsDefinitions(QDPropertyMapGroup* definitions) {
  if (g_owned) terminate();
  g_definitions = definitions;
  g_owned = false;
  rebuildPerlVariables();
}

QDPropertyMapGroup* QDStConfiguration::settingsDefinitions() { return g_definitions; }

QDPropertyMapGroup* QDStConfiguration::propertyDescriptor() {
  if (g_definitions) g_definitions->setPropertyStore(this);
  return g_definitions;
}

QList<QDProperty*> QDStConfiguration::perlVariables() {
  propertyDescriptor();
  return g_perlVariables;
}

QVariant QDStConfiguration::definitionValue(QDProperty* definition) {
  if (!definition) return QVariant();
  const QVariant v = property(definition->tag());
  if (definition->type() == QMetaType::QVariantMap) return v;
  if (!v.isValid()) return converted(definition, QVariant(definition->type() == QMetaType::QStringList
                                                               ? QVariant(QStringList())
                                                               : QVariant(QString())));
  return converted(definition, v);
}

// --- filling ---

void QDStConfiguration::init() {
  QDStSettingsVocabulary::applyDefaults(this, name());
  QList<QDProperty*> all;
  leaves(g_definitions, all);
  for (QDProperty* p : all) {
    if (!p->hasInitValue()) continue;
    const QVariant v = converted(p, p->initValue());
    if (v.isValid()) store(this, p->tag(), v);
  }
  forEachPlugin([this](const QString& feature, QDStConfigurationPlugin* plugin) { plugin->initDefaults(feature, this); });
}

void QDStConfiguration::init(const QDStTargetPackage* p) {
  if (!p) return;
  auto text = [this](const char* key, const QString& value) { setProperty(QString::fromLatin1(key), value); };
  text("targetName", p->name());
  text("targetPath", p->path());
  text("targetFullPath", p->fullPath());
  text("iniFileName", p->iniFileName().isEmpty() ? QStringLiteral("tp.ini") : p->iniFileName());
  text("objectExt", p->objExtension());
  text("libraryStaticExt", p->staticLibExtension());
  text("libraryDynamicExt", p->dynamicLibExtension());
  text("binaryExt", p->exeExtension());
  text("sourceExt", p->srcExtension());
  text("cppFlags", p->cppFlags());
  text("cflags", p->cFlags());
  text("tcflags", p->tcFlags());
  text("ldflags", p->ldFlags());
  text("additionnalObjects", p->libs());
  text("sourceLanguage", p->language());
  text("intdir", p->path());
  text("outdir", p->path());
  setProperty(QStringLiteral("ge_incdir"), p->includePaths());
  setProperty(QStringLiteral("ge_libdir"), p->libraryPaths());
  setProperty(QStringLiteral("javaBootClasspath"), p->bootClassPath());
  setProperty(QStringLiteral("j2meRestriction"), p->j2meRestriction());
  // The package's values land in this configuration, whichever other
  // configuration the shared definitions were bound to last.
  const QMap<QString, QString> defaults = p->defaultValues();
  QList<QDProperty*> all;
  leaves(g_definitions, all);
  for (QDProperty* def : all) {
    auto it = defaults.constFind(def->tag());
    if (it == defaults.constEnd()) continue;
    const QVariant v = fromPackageText(def, it.value());
    if (v.isValid()) store(this, def->tag(), v);
  }
  forEachPlugin([this, p](const QString& feature, QDStConfigurationPlugin* plugin) {
    plugin->initFromTargetPackage(feature, this, p);
  });
}

void QDStConfiguration::reset(const QDStTargetPackage* p) {
  for (const char* key : kPackageSettings) unsetProperty(QString::fromLatin1(key));
  if (p) {
    const QMap<QString, QString> defaults = p->defaultValues();
    QList<QDProperty*> all;
    leaves(g_definitions, all);
    for (QDProperty* def : all) {
      const auto t = def->type();
      if (defaults.contains(def->tag()) && (t == QMetaType::QString || t == QMetaType::QStringList ||
                                            t == QMetaType::Int || t == QMetaType::UInt || t == QMetaType::Bool))
        unsetProperty(def->tag());
    }
  }
  forEachPlugin([this, p](const QString& feature, QDStConfigurationPlugin* plugin) {
    plugin->resetFromTargetPackage(feature, this, p);
  });
}

// --- XML and resource forms ---

void QDStConfiguration::write(QTextStream& stream, int indent) {
  QDXML::indent(stream, indent);
  stream << "<configuration>\n";
  QDXML::toStream(stream, QStringLiteral("name"), QDXML::fromString(name()), indent + 1);
  if (g_definitions) QDPropertySerializer().write(this, g_definitions, stream, indent + 1);
  QDXML::indent(stream, indent);
  stream << "</configuration>\n";
}

void QDStConfiguration::init(const QDomElement& element, int version) {
  const QDomElement data = element.firstChildElement(QStringLiteral("data"));
  const QDomElement from = data.isNull() ? element : data;
  const QDomElement name = from.firstChildElement(QStringLiteral("name"));
  if (!name.isNull()) setName(QDXML::toString(name.text()));
  if (g_definitions) QDPropertySerializer().read(this, g_definitions, element);
  // The port's directory as installed now, not as it was when the file was saved.
  if (hasProperty(QStringLiteral("targetPath")))
    if (QDStTargetPackageList* installed = QDStTargetPackageList::installTargetPackages())
      if (QDStTargetPackage* p = installed->targetPackage(property(QStringLiteral("targetPath")).toString()))
        setProperty(QStringLiteral("targetFullPath"), p->fullPath());
  const QDomElement blocks = element.firstChildElement(QStringLiteral("extension_block_list"));
  if (blocks.isNull()) return;
  forEachPlugin([&](const QString& feature, QDStConfigurationPlugin* plugin) {
    for (QDomElement b = blocks.firstChildElement(); !b.isNull(); b = b.nextSiblingElement())
      if (b.tagName() == feature) plugin->readExtensionBlock(feature, this, b, version);
  });
}

void QDStConfiguration::init(QDRes* group) {
  QDResGroup* g = group ? group->toResGroup() : nullptr;
  if (!g || !g->child()) return;
  if (QDRes* n = g->child()->search("name", '.'); n && n->toResString()) setName(n->toResString()->value());
  // Each setting is looked up on its own: one an old project lacks does not
  // lose the settings defined after it.
  QList<QDProperty*> all;
  leaves(g_definitions, all);
  for (QDProperty* p : all) {
    QDRes* e = g->child()->search(p->tag().toLocal8Bit().constData(), '.');
    if (!e) continue;
    switch (p->type()) {
      case QMetaType::QString:
        if (QDResString* v = e->toResString()) setProperty(p->tag(), v->value());
        break;
      case QMetaType::Int:
      case QMetaType::UInt:
        if (QDResInt* v = e->toResInt()) setProperty(p->tag(), v->value());
        break;
      case QMetaType::Bool:
        if (QDResBoolean* v = e->toResBoolean()) setProperty(p->tag(), v->value());
        break;
      case QMetaType::QStringList:
      case QMetaType::QVariantMap: {
        QDResList* list = e->toResList();
        if (!list || !list->isListOf(QDRes::String)) break;
        QStringList strings;
        for (QDRes* i = list->child(); i; i = i->next()) strings << i->toResString()->value();
        if (p->type() == QMetaType::QStringList) {
          setProperty(p->tag(), strings);
          break;
        }
        QMap<QString, QVariant> map;
        for (const QString& pair : strings) {
          const QStringList parts = pair.split(u'=', Qt::SkipEmptyParts);
          if (!parts.isEmpty()) map.insert(parts[0], QVariant(parts.value(1)));
        }
        setProperty(p->tag(), map);
        break;
      }
      default: break;
    }
  }
}
