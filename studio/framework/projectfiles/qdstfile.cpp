// File items: keys, classification, dependencies, their XML form and the
// tagging of one file through the installation's tagging script.
#include "projectfiles/qdstfile.h"

#include "project/qdsttrace.h"
#include "project/qdstdatafactory.h"
#include "project/qdstnode.h"
#include "project/qdstperlgen.h"
#include "project/qdstproject.h"
#include "project/qdstprojectpref.h"
#include "project/qdstui.h"
#include "projectfiles/qdstnodeanalysemacro.h"
#include "projectfiles/qdstrootfolder.h"
#include "projectfiles/qdsttagreader.h"
#include "toolkit/qdinstall.h"
#include "toolkit/qdproperty.h"
#include "toolkit/qdres.h"

#include <QDir>
#include <QDomElement>
#include <QFile>
#include <QFileInfo>
#include <QRegExp>
#include <QTextStream>

namespace {

bool g_stop = false;

const bool g_registered = QDStDataFactory::registerCreator(
    QStringLiteral("file"),
    [](const QDomElement& e, int v, QDStData* p, QDStData* a) -> QDStData* { return new QDStFile(e, v, p, a); });

struct TypeList {
  const char* name;
  QStringList patterns;
  QDStFile::FileType type;
};

const QList<TypeList>& typeLists() {
  static const QList<TypeList> lists = {
      {"Test Reports", {"*.xrd"}, QDStFile::TestReportType},
      {"C and Ada Test Scripts", {"*.ptu"}, QDStFile::CAdaTestScriptType},
      {"System Testing Scripts", {"*.pts"}, QDStFile::SysTestScriptType},
      {"System Testing Supervision Scripts", {"*.spv"}, QDStFile::SupervisionScriptType},
      {"C++ Test Scripts", {"*.otd", "*.otc", "*.dcl", "*.stb"}, QDStFile::CppTestScriptType},
      {"All Test Scripts", {"*.otd", "*.otc", "*.dcl", "*.stb", "*.ptu", "*.pts"}, QDStFile::TestScriptsType},
      {"Runtime Tracing Results", {"*.tsf", "*.tdf"}, QDStFile::TraceResultType},
      {"Code Coverage Results", {"*.fdc", "*.tio"}, QDStFile::CoverageResultType},
      {"Memory Profiling Results", {"*.tsf", "*.txf", "*.tmf"}, QDStFile::MemoryProfileResultType},
      {"Performance Profiling Results", {"*.tsf", "*.tzf"}, QDStFile::PerformanceProfileResultType},
      {"Graphic Files", {"*.kvx"}, QDStFile::GraphicFileType},
      {"Runtime Analysis Results", {"*.spt"}, QDStFile::RuntimeAnalysisResultType},
      {"Project", {"*.kvp"}, QDStFile::ProjectFileType},
      {"Microsoft Visual Studio Project", {"*.dsp"}, QDStFile::VisualStudioProjectType},
      {"Workspace", {"*.kvw"}, QDStFile::WorkspaceFileType},
      {"All C Files", {"*.c"}, QDStFile::CFileType},
      {"All C++ Files", {"*.cpp", "*.cxx", "*.cc", "*.CC", "*.C", "*.c"}, QDStFile::CppFileType},
      {"All Java Files", {"*.java"}, QDStFile::JavaFileType},
      {"Matlab Files", {"*.mat", "*.mdl"}, QDStFile::MatlabFileType},
      {"All Ada Files", {"*.ada", "*.adb", "*.ads"}, QDStFile::AdaFileType},
      {"Header Files", {"*.h", "*.hh", "*.hpp", "*.hxx", "*.H"}, QDStFile::HeaderFileType},
      {"All Test Scripts", {"*.otd", "*.otc", "*.dcl", "*.stb", "*.ptu", "*.pts"}, QDStFile::TestScriptsType},
      {"Makefile", {"Makefile*", "makefile*", "*.mak", "*.mk"}, QDStFile::MakefileType},
      {"System Testing Supervision Scripts", {"*.spv"}, QDStFile::SupervisionScriptType2},
      {"Data Files", {"*.csv"}, QDStFile::DataFileType}};
  return lists;
}

bool wildcardMatches(const QString& pattern, const QString& name) {
  return QRegExp(pattern, Qt::CaseInsensitive, QRegExp::Wildcard).exactMatch(name);
}

QString fileNamePart(const QString& path) {
  const qsizetype at = qMax(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
  return at < 0 ? path : path.mid(at + 1);
}

// The key of a file resolved against its item, shown beside the key.
class FullPathProperty : public QDPropertyLineEdit {
public:
  FullPathProperty(QDStFile* file, QDProperty* key) : QDPropertyLineEdit(QStringLiteral("fullPath")), m_file(file), m_key(key) {}
  bool isOverriden() const override { return false; }
  bool isResetable() const override { return false; }
  void reset() override {}
  void setValue(const QVariant&) override {}
  QVariant value() override { return m_file->determineAbsolutePathFile(m_key->value().toString()); }

private:
  QDStFile* m_file;
  QDProperty* m_key;
};

QString filterText(const char* name, const QStringList& patterns) {
  return QString::fromLatin1(name) + QStringLiteral(" (") + patterns.join(u';') + u')';
}

}  // namespace

// --- classification ---

QDStFile::FileType QDStFile::fileType(const QString& fileName) {
  const QString name = fileNamePart(fileName);
  for (const TypeList& l : typeLists())
    for (const QString& p : l.patterns)
      if (wildcardMatches(p, name)) return l.type;
  if (QDStProjectPref* pref = QDStData::preferences()) {
    const QMap<QString, QString> types = pref->fileTypes();
    for (auto it = types.cbegin(); it != types.cend(); ++it)
      for (const QString& p : it.key().split(u';', Qt::SkipEmptyParts))
        if (wildcardMatches(p.trimmed(), name)) return UserFileType;
  }
  return UnknownFileType;
}

QDStFile::LanguageType QDStFile::languageType(const QString& fileName) {
  switch (fileType(fileName)) {
    case CFileType: return LanguageC;
    case CppFileType: return LanguageCpp;
    case AdaFileType: return LanguageAda;
    case JavaFileType: return LanguageJava;
    default: return NoLanguage;
  }
}

QStringList QDStFile::fileTypeFilter(FileType type) {
  if (type == CAndHeaderFilesType)
    return {filterText("All C and Header Files", {"*.c", "*.h", "*.hh", "*.hpp", "*.hxx", "*.H"})};
  if (type == CppAndHeaderFilesType)
    return {filterText("All C++ and Header Files",
                       {"*.cpp", "*.cxx", "*.cc", "*.CC", "*.C", "*.c", "*.h", "*.hh", "*.hpp", "*.hxx", "*.H"})};
  if (type == UserFileType) {
    QString text;
    if (QDStProjectPref* pref = QDStData::preferences()) {
      const QMap<QString, QString> types = pref->fileTypes();
      for (auto it = types.cbegin(); it != types.cend(); ++it) text += it.value() + QStringLiteral(" (") + it.key() + u')';
    }
    return {text};
  }
  const FileType wanted = type == WorkspaceFileType ? ProjectFileType : type;
  if (type != RuntimeAnalysisResultType && type >= 0 && type <= UserFileType)
    for (const TypeList& l : typeLists())
      if (l.type == wanted) return {filterText(l.name, l.patterns)};
  return {filterText("All Files", {"*"})};
}

bool QDStFile::isEqualKeys(const QString& a, const QString& b) {
  return QDir::cleanPath(QDir::fromNativeSeparators(a)) == QDir::cleanPath(QDir::fromNativeSeparators(b));
}

// --- construction ---

QDStFile::QDStFile(const QString& key, QDStData* parent, QDStData* after)
    : QDStTestedTag(fileNamePart(key), QStringLiteral("referencefile_xpm"), key, 1, parent, after) {
  m_key = key;
  m_absolutePath = key;
  setLine(1);
  setDeletable(true);
  m_previousKey = key;
}

QDStFile::QDStFile(const QDomElement& element, int version, QDStData* parent, QDStData* after)
    : QDStTestedTag(element.firstChildElement(), version, parent, after) {
  setDeletable(true);
  init(element, version);
}

QDStFile::QDStFile(QDRes* group, QDStData* parent, QDStData* after) : QDStTestedTag(group, parent, after) {
  setDeletable(true);
  QDResGroup* g = group ? group->toResGroup() : nullptr;
  QDRes* first = g ? g->child() : nullptr;
  if (QDRes* k = first ? first->search("key", '.') : nullptr; k && k->toResString())
    m_key = QDir::toNativeSeparators(k->toResString()->value());
  if (QDRes* d = first ? first->search("dependencies", '.') : nullptr; d && d->toResGroup())
    for (QDRes* e = d->toResGroup()->child(); e; e = e->next())
      if (e->toResString()) addDependency(e->toResString()->value());
  if (name().isEmpty()) m_name = fileNamePart(m_key.value());
  finishKey();
  setTimeStamp();
}

void QDStFile::init(const QDomElement& element, int) {
  if (!CHECK_TAG(element, QStringLiteral("file"))) return;
  const QDomElement path = element.firstChildElement(QStringLiteral("filepath"));
  if (path.isNull()) return;
  m_key = QDir::toNativeSeparators(xmlValueToString(path.text()));
  finishKey();
  const QDomElement modification = element.firstChildElement(QStringLiteral("last_modification"));
  if (!modification.isNull()) {
    const QString text = xmlValueToString(modification.text());
    m_lastTagging = text.isEmpty() ? QDateTime() : QDateTime::fromString(text, Qt::ISODateWithMs);
  } else {
    setTimeStamp();
  }
  const QDomElement deps = element.firstChildElement(QStringLiteral("dependencies"));
  if (!deps.isNull())
    for (const QString& d : xmlValueToStringList(deps.text())) addDependency(d);
}

void QDStFile::finishKey() {
  const QString key = m_key.value();
  if (QFileInfo(key).isRelative()) {
    m_absolutePath = determineAbsolutePathFile(key);
  } else {
    m_absolutePath = key;
    m_key = determineRelativePathFile(key);
  }
  m_previousKey = m_key.value();
  m_mute = false;
  m_tagging = false;
}

void QDStFile::addEvent() {
  if (!m_key.value().isEmpty()) m_absolutePath = determineAbsolutePathFile(m_key.value());
}

void QDStFile::write(QTextStream& s, int level) {
  indentXML(s, level);
  s << "<file>\n";
  QDStTestedTag::write(s, level + 1);
  toStream(s, QStringLiteral("filepath"), stringToXMLValue(m_key.value()), level + 1);
  toStream(s, QStringLiteral("last_modification"),
           stringToXMLValue(m_lastTagging.isNull() ? QString() : m_lastTagging.toString(Qt::ISODateWithMs)), level + 1);
  if (!m_dependencies.isEmpty())
    toStream(s, QStringLiteral("dependencies"), stringListToXMLValue(m_dependencies), level + 1);
  indentXML(s, level);
  s << "</file>\n";
}

QString QDStFile::qualifiedName() const {
  if (!isQualifiedFromParent()) return storedQualifiedName();
  return prefixedName({}, QStringLiteral("::"), false);
}

// --- keys ---

void QDStFile::changeFileKey(const QString& key) {
  m_key = key;
  m_absolutePath = determineAbsolutePathFile(key);
  m_previousKey = key;
  setRenameable(true);
  setName(fileNamePart(key));
  setRenameable(false);
  m_lastTagging = QDateTime();
}

void QDStFile::setFileKey(const QString& key) {
  m_key = m_previousKey;
  const QList<QDStData*> refs = references();
  changeFileKey(key);
  for (QDStData* r : refs) QMetaObject::invokeMethod(r, "referencedFileKeyChanged", Qt::DirectConnection, Q_ARG(QDStData*, this));
}

void QDStFile::referenceFileKeyChanged(QDStData* node) {
  const QList<QDStData*> refs = references();
  changeFileKey(node ? node->property("fileKey").toString() : QString());
  for (QDStData* r : refs)
    if (r != node) QMetaObject::invokeMethod(r, "referencedFileKeyChanged", Qt::DirectConnection, Q_ARG(QDStData*, this));
}

QList<QDStData*> QDStFile::references() const {
  QList<QDStData*> list;
  QDStData* p = project();
  if (!p) return list;
  for (QDStData* r : p->childrenOfClass("QDStNodeFileRef", true)) {
    if (isEqualKeys(r->property("fileKey").toString(), m_key.value())) list.append(r);
  }
  return list;
}

void QDStFile::addDependency(const QString& path) {
  const QString relative = determineRelativePathFile(QDFileUtil::cleanDirPath(path));
  if (!m_dependencies.contains(relative)) m_dependencies.append(relative);
}

QStringList QDStFile::headerFiles() const {
  QStringList out;
  if (languageType(m_key.value()) == LanguageJava) return out;
  const bool ada = languageType(m_key.value()) == LanguageAda;
  for (QDStATag* t : functions(true)) {
    auto* f = static_cast<QDStAFunctionTag*>(t);
    if (f->qualifier() & QualDeclaration) continue;
    QDStAFunctionTag* d = f->declaration();
    QDStFile* file = d ? d->file() : nullptr;
    if (!file || (!ada && fileType(file->fileKey()) != HeaderFileType)) continue;
    if (!out.contains(file->absolutePath())) out.append(file->absolutePath());
  }
  return out;
}

QStringList QDStFile::sourceFiles() const {
  QStringList out;
  const FileType type = fileType(m_key.value());
  if (type != HeaderFileType && type != AdaFileType) return out;
  for (QDStATag* t : functions(true)) {
    auto* f = static_cast<QDStAFunctionTag*>(t);
    if (f->qualifier() & QualBody) continue;
    QDStAFunctionTag* i = f->implementation();
    QDStFile* file = i ? i->file() : nullptr;
    if (file && !out.contains(file->absolutePath())) out.append(file->absolutePath());
  }
  return out;
}

QStringList QDStFile::stubbableFiles() const {
  QStringList list = QDStATag::stubbableFiles();
  list.removeAll(m_absolutePath);
  if (languageType(m_key.value()) == LanguageCpp) return list;
  QStringList out;
  for (const QString& s : list)
    if (fileType(s) != HeaderFileType) out.append(s);
  return out;
}

namespace {
QList<QDStATag*> tagsOf(const QDStData* item, const char* cls, bool recursive) {
  QList<QDStATag*> list;
  for (QDStData* d : item->childrenOfClass(cls, recursive)) list.append(static_cast<QDStATag*>(d));
  return list;
}
}  // namespace

QList<QDStATag*> QDStFile::components(bool r) const { return tagsOf(this, "QDStTestedTag", r); }
QList<QDStATag*> QDStFile::structures(bool r) const { return tagsOf(this, "QDStAStructTag", r); }
QList<QDStATag*> QDStFile::functions(bool r) const { return tagsOf(this, "QDStAFunctionTag", r); }
QList<QDStATag*> QDStFile::packages(bool r) const { return tagsOf(this, "QDStAPackageTag", r); }

QList<QDStATag*> QDStFile::namespaces(bool r) const {
  QList<QDStATag*> list;
  for (QDStATag* t : tagsOf(this, "QDStATag", r))
    if (t->qualifier() & QualNamespace) list.append(t);
  return list;
}

QList<QDStATag*> QDStFile::classes(bool r, bool inNamespaces) const {
  QList<QDStATag*> list = tagsOf(this, "QDStAClassTag", r);
  if (inNamespaces)
    for (QDStATag* n : namespaces(false))
      for (QDStATag* c : tagsOf(n, "QDStAClassTag", r))
        if (!list.contains(c)) list.append(c);
  return list;
}

// --- properties and commands ---

QDPropertyGroup* QDStFile::propertyGroup() {
  QDPropertyGroup* group = QDStATag::propertyGroup();
  auto* key = new QDPropertyAttrLineEdit(QStringLiteral("fileKey"), &m_key);
  key->setName(tr("Relative path"));
  group->addChild(key);
  auto* full = new FullPathProperty(this, key);
  full->setName(tr("Full path"));
  full->setReadOnly(true);
  full->setLinkedWith(key);
  group->addChild(full);
  return group;
}

void QDStFile::propertyModified(QDProperty* property) {
  if (property && property->tag() == QLatin1String("fileKey")) {
    setFileKey(property->value().toString());
    return;
  }
  QDStData::propertyModified(property);
}

void QDStFile::del() {
  if (!references().isEmpty()) {
    QDStUserInterface::current()->message(QDStUserInterface::Warning, caption(),
                                          tr("Unable to remove this file because is referenced in the Tests browser.\n"),
                                          true);
    return;
  }
  QDStData::del();
}

QString QDStFile::logFilename() const {
  return directory() + QDir::separator() + QStringLiteral("intermediates_files") + QString::number(quid()) +
         QStringLiteral(".log");
}

// --- tagging ---

void QDStFile::setTimeStamp() {
  const QFileInfo info(m_absolutePath);
  m_lastTagging = info.exists() ? info.lastModified() : QDateTime();
}

bool QDStFile::needUpdate() const {
  const QFileInfo info(m_absolutePath);
  if (!info.exists()) return false;
  return m_lastTagging.isNull() || m_lastTagging < info.lastModified();
}

void QDStFile::stopFileInformationProcess() { g_stop = true; }
bool QDStFile::isFileInformationProcessing() { return !g_stop; }

void QDStFile::taggingInformation(bool forced) {
  g_stop = false;
  parse(forced);
}

QString QDStFile::tagFileName() const {
  auto* project = qobject_cast<QDStProject*>(this->project());
  const QString dir = project ? project->directory() : directory();
  return dir + QDir::separator() + QStringLiteral("tags") + QString::number(quid());
}

void QDStFile::parse(bool forced) {
  // The end is always signalled, so that a walk over several files never
  // waits for a file that could not start.
  auto* project = qobject_cast<QDStProject*>(this->project());
  if (m_tagging) return;
  if (!project) {
    emit taggingTerminated();
    return;
  }
  if (!needUpdate() && !forced) {
    if (!m_mute) displayMessage(MessageConsole, tr("%1: is up-to-date").arg(fileNamePart(m_key.value())));
    emit taggingTerminated();
    return;
  }
  m_lastTagging = QDateTime();
  QTextStream stream;
  if (!createEnvironmentFile(stream)) {
    endTagging(false);
    return;
  }
  QDStNodeAnalyseMacro::setUnattended(true);
  project->generateEnv(stream);
  QDStNodeAnalyseMacro::setUnattended(false);
  stream << "$FILENAME='" << QDStPerlGen::safeStr(QDFileUtil::cleanDirPath(m_key.value())) << "';\n";
  // A file of this run: no output of an earlier or concurrent run is read.
  const QString tags = tagFileName();
  QFile::remove(tags);
  stream << "$TAGFILE='" << QDStPerlGen::safeStr(tags) << "';\n";
  qCWarning(lcModelTrace, "Execution of perl script in Wdir = %s", qPrintable(project->directory()));
  m_tagging = true;
  emit taggingStarted();
  connect(this, &QDStData::perlScriptTerminated, this, &QDStFile::taggingInformationTerminated);
  executePerlScript(QStringLiteral("tags.pl"), project->directory(), &stream, true, MessageConsole, nullptr);
}

void QDStFile::taggingInformationTerminated() {
  disconnect(this, &QDStData::perlScriptTerminated, this, &QDStFile::taggingInformationTerminated);
  const QString tags = tagFileName();
  if (lastExecutionResult() != ExecSucceeded) {
    displayMessage(MessageConsole, tr("%1: file analysing failed.").arg(fileNamePart(m_key.value())));
    QFile::remove(tags);
    // Not recorded as analysed: the next check tries the file again.
    endTagging(false);
    return;
  }
  const bool read = readTags(tags);
  QFile::remove(tags);
  endTagging(read);
}

void QDStFile::endTagging(bool recordTime) {
  if (recordTime) setTimeStamp();
  g_stop = false;
  m_tagging = false;
  emit taggingTerminated();
}

// --- reading a tag output file ---

namespace {

const QMap<QString, int>& packageKinds() {
  static const QMap<QString, int> kinds = {
      {"protected_body", 0x100}, {"task_body", 0x100}, {"package_body", 0x100},
      {"protected_type", 0x80}, {"protected_spec", 0x80}, {"task_type", 0x80}, {"task_spec", 0x80},
      {"package_spec", 0x80}, {"package_body_is_separate", 0x80}, {"package_renames", 0x80},
      {"generic_package", 0x90}, {"generic_package_renames", 0x90}, {"generic_package_instanciation", 0x110},
      {"namespace", 0x800}, {"package", 0x20000}};
  return kinds;
}

const QMap<QString, int>& functionKinds() {
  static const QMap<QString, int> kinds = {
      {"prototype", 0x80}, {"function_decl", 0x80}, {"function_is_separate", 0x80}, {"function_renames", 0x80},
      {"procedure_decl", 0x80}, {"procedure_is_separate", 0x80}, {"procedure_renames", 0x80},
      {"entry_decl", 0x80}, {"method", 0x80}, {"function", 0x100}, {"function_body", 0x100},
      {"procedure_body", 0x100}, {"entry_body", 0x100}, {"generic_function", 0x90},
      {"generic_function_renames", 0x90}, {"generic_function_instanciation", 0x90}, {"generic_procedure", 0x90},
      {"generic_procedure_renames", 0x90}, {"generic_procedure_instanciation", 0x90}};
  return kinds;
}

struct TestKind {
  int qualifier;
  const char* icon;
};
const QMap<QString, TestKind>& testKinds() {
  static const QMap<QString, TestKind> kinds = {
      {"dvu_service", {0x1000, "dvu_service.xpm"}},       {"dvu_test", {0x4000, "dvu_test.xpm"}},
      {"dvot_class", {0x2000, "dvot_class.xpm"}},         {"dvot_test_class", {0x2000, "dvot_test_class.xpm"}},
      {"dvot_test_suite", {0x8000, "dvot_test_suite.xpm"}}, {"dvot_test_case", {0x4000, "dvot_test_case.xpm"}},
      {"dvot_procedure", {0, "dvot_procedure.xpm"}},      {"dvot_property", {0, "dvot_property.xpm"}},
      {"dvot_stub", {0, "dvot_property.xpm"}},            {"dvot_native", {0, "dvot_property.xpm"}},
      {"dvot_run", {0, "dvot_run.xpm"}},                  {"dvot_epilogue", {0, "dvot_epilogue.xpm"}},
      {"dvot_prologue", {0, "dvot_prologue.xpm"}},        {"interface", {0x40000, "interface.xpm"}}};
  return kinds;
}

// The last tag below `root` (tree order) of the class whose qualified name is `name`.
QDStData* lastMatch(QDStData* root, const char* cls, const QString& name, int needBits = 0) {
  QDStData* found = nullptr;
  for (QDStData* d : root->childrenOfClass(cls, true)) {
    auto* t = static_cast<QDStATag*>(d);
    if (t->qualifiedName() == name && (needBits == 0 || (t->qualifier() & needBits))) found = d;
  }
  return found;
}

}  // namespace

bool QDStFile::readTags(const QString& tagFile) {
  QFile f(tagFile);
  if (!f.open(QIODevice::ReadOnly)) {
    displayMessage(MessageConsole, tr("Can't open tag file.", "Displayed Message"));
    return false;
  }
  const QByteArray text = f.readAll();
  f.close();
  auto* project = qobject_cast<QDStProject*>(this->project());
  QDStData* top = rootProject();
  const bool blocked = top ? top->blockSignals(true) : false;
  deleteChildren();
  m_lastTagging = QDateTime();
  const QDStTagReader reader(text, [] { return g_stop; });
  for (const QString& e : reader.errors()) displayMessage(MessageConsole, e);
  for (const QString& w : reader.warnings()) qCWarning(lcModelTrace, "%s", qPrintable(w));
  QList<QDStFile*> seen{this};
  QDStFile* target = this;
  QString packageName;
  bool skipTarget = false;
  for (const QDStTagRecord& r : reader.records()) {
    qCWarning(lcModelTrace, "tag name = %s", qPrintable(r.name));
    const QString file = determineRelativePathFile(QDir::toNativeSeparators(r.file));
    if (!isEqualKeys(file, target->fileKey())) {
      if (!isEqualKeys(file, fileKey())) addDependency(file);
      QDStFile* item = isEqualKeys(file, fileKey()) ? this : project ? project->file(file) : nullptr;
      if (!item && project && project->rootFolder())
        item = project->rootFolder()->dependencyFolder()->addFile(file, true);
      if (!item) continue;
      target = item;
      if (!seen.contains(item)) {
        seen.append(item);
        skipTarget = !item->needUpdate();
        if (!skipTarget) item->deleteChildren();
      }
    }
    if (skipTarget || r.kind.isEmpty()) continue;
    QMap<QString, QVariant> a;
    a.insert(QStringLiteral("Name"), r.name);
    a.insert(QStringLiteral("File"), file);
    a.insert(QStringLiteral("Line"), r.line);
    a.insert(QStringLiteral("Kind"), r.kind);
    int qualifier = 0;
    QDStData* parent = target;
    if (r.kind == QLatin1String("package")) packageName = r.name;
    if ((r.kind == QLatin1String("class") || r.kind == QLatin1String("interface")) && !packageName.isEmpty())
      if (QDStData* p = lastMatch(target, "QDStAPackageTag", packageName)) parent = p;
    for (const auto& [key, value] : r.fields) {
      auto search = [&, &value = value](const char* cls, int bits, const char* trace) {
        if (trace) qCWarning(lcModelTrace, trace, qPrintable(value));
        if (QDStData* p = lastMatch(target, cls, value, bits)) parent = p;
      };
      if (key == QLatin1String("namespace:")) {
        a.insert(QStringLiteral("Complete Name"), value);
        search("QDStATag", QDStATag::QualNamespace, "Search namespace = %s");
      } else if (key == QLatin1String("class:") || key == QLatin1String("struct:") || key == QLatin1String("union:")) {
        const QString n = packageName.isEmpty() ? value : packageName + u'.' + value;
        a.insert(QStringLiteral("Complete Name"), n);
        if (QDStData* p = lastMatch(target, "QDStAClassTag", n)) parent = p;
      } else if (key == QLatin1String("interface:")) {
        const QString n = packageName.isEmpty() ? value : packageName + u'.' + value;
        a.insert(QStringLiteral("Complete Name"), n);
        if (QDStData* p = lastMatch(target, "QDStATag", n)) parent = p;
      } else if (key == QLatin1String("outer:")) {
        search("QDStTestedTag", 0, "Search ada outer = %s");
      } else if (key == QLatin1String("from:")) {
        search("QDStATag", 0, nullptr);
      } else if (key == QLatin1String("parent:")) {
        a.insert(QStringLiteral("Name"), value + u'.' + a.value(QStringLiteral("Name")).toString());
      } else if (key == QLatin1String("separate:")) {
        a.insert(QStringLiteral("Complete Name"), value + u'.' + r.name);
        a.insert(QStringLiteral("Separate"), true);
      } else if (key == QLatin1String("access:") || key == QLatin1String("implementation:")) {
        static const QMap<QString, int> words = {{"virtual", 0x40}, {"pure virtual", 0x20}, {"abstract", 0x20},
                                                 {"public", 0x1},   {"private", 0x4},       {"protected", 0x2}};
        qualifier |= words.value(value, 0);
      } else if (key == QLatin1String("signature:")) {
        a.insert(QStringLiteral("Signature"), value);
      } else {
        qCWarning(lcModelTrace, "[Key,Data] = [%s,%s]", qPrintable(key.chopped(1)), qPrintable(value));
        a.insert(key.chopped(1), value);
      }
    }
    a.insert(QStringLiteral("Qualifier"), qualifier);
    createTag(a, target, parent);
  }
  for (QDStFile* s : seen) {
    if (s == this) continue;
    s->setTimeStamp();
    emit s->updated();
  }
  if (top) top->blockSignals(blocked);
  emit updated();
  return true;
}

void QDStFile::createTag(const QMap<QString, QVariant>& a, QDStFile* target, QDStData* parent) {
  if (!target || !parent) return;
  const QString name = a.value(QStringLiteral("Name")).toString();
  const QString file = a.value(QStringLiteral("File")).toString();
  const int line = a.value(QStringLiteral("Line")).toInt();
  const QString kind = a.value(QStringLiteral("Kind")).toString();
  const QString complete = a.value(QStringLiteral("Complete Name")).toString();
  int qualifier = a.value(QStringLiteral("Qualifier")).toInt();
  QDStData* after = parent->last();
  if (packageKinds().contains(kind)) {
    qualifier |= packageKinds().value(kind);
    auto* t = new QDStAPackageTag(name, file, line, parent, after);
    t->setQualifier(qualifier);
    if (a.value(QStringLiteral("Separate")).toBool() && !complete.isEmpty()) t->setQualifiedName(complete);
  } else if (kind == QLatin1String("class")) {
    (new QDStAClassTag(name, file, line, parent, after))->setQualifier(qualifier | QDStATag::QualDeclaration);
  } else if (kind == QLatin1String("struct")) {
    (new QDStAStructTag(name, file, line, parent, after))->setQualifier(qualifier | QDStATag::QualDeclaration);
  } else if (functionKinds().contains(kind)) {
    qualifier |= functionKinds().value(kind);
    QDStAFunctionTag* t = complete.isEmpty() ? new QDStAFunctionTag(name, file, line, parent, after)
                                             : new QDStAMethodTag(name, complete, file, line, parent, after);
    t->setQualifier(qualifier);
    t->setSignature(a.value(QStringLiteral("Signature")).toString());
    // A method body without its class: take the qualified name of the
    // declaration of the same name in the files it depends on.
    if (!complete.isEmpty() && (qualifier & QDStATag::QualBody) && !t->declaration()) {
      auto* project = qobject_cast<QDStProject*>(this->project());
      for (const QString& dep : project ? m_dependencies : QStringList()) {
        QDStFile* f = project->file(dep);
        if (!f) break;
        for (QDStATag* d : f->functions(true)) {
          if (!(d->qualifier() & QDStATag::QualDeclaration)) break;
          auto* decl = static_cast<QDStAFunctionTag*>(d);
          if (!decl->implementation() && decl->name() == name) t->setQualifiedName(decl->qualifiedName());
        }
      }
    }
  } else if (testKinds().contains(kind)) {
    const TestKind k = testKinds().value(kind);
    auto* t = new QDStATag(name, QString(), file, line, parent, after);
    t->setQualifier(qualifier | k.qualifier);
    t->setIconByFileName(QString::fromLatin1(k.icon));
  } else {
    bool built = false;
    QDStNodePluginCenter* center = QDStNodePluginCenter::nodePluginCenter();
    for (const QString& feature : center->featureList(QDStInterfaceId::tag)) {
      if (feature != kind) continue;
      QUnknownInterface* iface = nullptr;
      center->queryComponentInterface(feature, QDStInterfaceId::tag, &iface);
      if (auto* plugin = dynamic_cast<QDStTestNodePlugin*>(iface)) {
        QDomElement none;
        built = plugin->createItem(feature, none, 0, parent, after) != nullptr || built;
      }
      if (iface) iface->release();
    }
    if (!built) qCWarning(lcModelTrace, "[info] TAGGING: %s is a kind of token not yet implemented", qPrintable(kind));
  }
  Q_UNUSED(target);
}
