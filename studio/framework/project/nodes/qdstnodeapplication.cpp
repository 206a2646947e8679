// Application and library nodes, and the preparation runs and environment
// lines they share with the testing nodes.
#include "project/nodes/qdstnodeapplication.h"

#include "projectfiles/qdstfile.h"
#include "project/nodes/qdstnodesource.h"
#include "project/nodes/qdstnodexml.h"
#include "project/qdstconfiguration.h"
#include "project/qdstdatafactory.h"
#include "project/qdstperlgen.h"
#include "project/qdstprojectpref.h"
#include "project/qdsttrace.h"
#include "projectfiles/qdstnodeanalysemacro.h"
#include "toolkit/qdinstall.h"

#include <QDir>
#include <QDomElement>
#include <QTextStream>

namespace {

const QString g_applicationIcon = QStringLiteral("application_xpm");
const QString g_libraryIcon = QStringLiteral("library_xpm");

const bool g_registered = [] {
  registerNodeKind<QDStNodeApplication>("application");
  registerNodeKind<QDStNodeLibrary>("library");
  return true;
}();

constexpr unsigned Java = 8;

// The quoted Perl literals of files, joined by ",".
QString quotedFiles(const QStringList& files) {
  QStringList quoted;
  for (const QString& f : files) quoted.append(QDStPerlGen::quote(f));
  return quoted.join(u',');
}

// The filters of the add commands of applications and libraries.
QStringList buildFilters(QDStNode* node) {
  using F = QDStFile;
  QStringList filters;
  QDStConfiguration* conf = node->currentConfiguration();
  switch (conf ? conf->languageType() : 1) {
    case 4: filters += F::fileTypeFilter(F::AdaFileType); break;
    case 2: filters += F::fileTypeFilter(F::CppFileType); break;
    case 8: filters += F::fileTypeFilter(F::JavaFileType); break;
    default: break;
  }
  filters += F::fileTypeFilter(F::CFileType);
  filters += F::fileTypeFilter(F::UserFileType);
  filters += F::fileTypeFilter(F::HeaderFileType);
  filters += F::fileTypeFilter(F::UnknownFileType);
  return filters;
}

bool javaConfiguration(QDStNode* node) {
  QDStConfiguration* conf = node->currentConfiguration();
  return conf && conf->languageType() == Java;
}

}  // namespace

// --- shared parts ---

namespace QDStNodePreparation {

namespace {
// "@SOURCES=(...);" of the sources below the node whose language is one of `languages`.
QString sourcesLine(QDStNode* node, unsigned languages) {
  QStringList keys;
  for (QDStData* d : node->childrenOfClass("QDStNodeSource", true)) {
    auto* source = static_cast<QDStNodeSource*>(d);
    if (source->languageType() & languages) keys.append(QDStPerlGen::quote(source->fileKey()));
  }
  return QStringLiteral("@SOURCES=(") + keys.join(QStringLiteral(", ")) + QStringLiteral(");\n");
}
}  // namespace

bool choose(QDStNode* node, int branches, QString& script, QString& extra) {
  QDStConfiguration* conf = node->currentConfiguration();
  if (!conf) return false;
  const unsigned language = conf->languageType();
  if ((branches & Probes) && conf->property(QStringLiteral("st_custom")).toBool()) {
    qCWarning(lcModelTrace, "Execution avec PROBE");
    script = QStringLiteral("Probe.pl");
    extra = sourcesLine(node, 1 | 2);
    return true;
  }
  if ((branches & AdaPort) && language == 4) {
    qCWarning(lcModelTrace, "Compiling Ada TDP...");
    script = QStringLiteral("AdaTDP.pl");
    extra = sourcesLine(node, 4);
    return true;
  }
  const bool analysis = node->executionFlag() & (0x200 | 0x400 | 0x1000);
  if (language == Java && ((branches & JavaAlways) || ((branches & JavaForAnalysis) && analysis))) {
    qCWarning(lcModelTrace, "Preparing Java TDP...");
    script = QStringLiteral("TDPBatchJava.pl");
    extra.clear();
    return true;
  }
  return false;
}

void writeAnalysisFiles(QDStNode* node, QTextStream& stream, bool tsfAlways, bool oti) {
  const int flags = node->executionFlag();
  if (flags & 0x200) {
    QStringList fdc;
    node->outFileNames(QStringLiteral("FDC"), fdc);
    stream << "@FDCFILES=(" << quotedFiles(fdc) << ");\n";
  }
  if (tsfAlways || (flags & (0x400 | 0x800 | 0x1000))) {
    QStringList tsf;
    node->outFileNames(QStringLiteral("TSF"), tsf);
    stream << "@TSFFILES=(" << quotedFiles(tsf) << ");\n";
  }
  if (!oti) return;
  const QList<QDStData*> below =
      node->childrenOfClass("QDStNodeTestScript", true) + node->childrenOfClass("QDStNodeLink", true);
  if (below.isEmpty()) return;
  QStringList files;
  for (QDStData* d : below) {
    QDStNode* n = QDStNode::toNode(d);
    if (!n) continue;
    QStringList own;
    n->outFileNames(QStringLiteral("OTI"), own);
    for (const QString& f : own) files.append(node->determineRelativePathFile(f));
  }
  stream << "@OTIFILES=(" << quotedFiles(files) << ");\n";
}

}  // namespace QDStNodePreparation

// --- applications ---

QDStNodeApplication::QDStNodeApplication(const QString& name, QDStData* parent, QDStData* after)
    : QDStNodeTest(name, g_applicationIcon, parent, after) {
  setPerlScriptAfterChildren(QStringLiteral("Application.pl"));
}

QDStNodeApplication::QDStNodeApplication(const QDomElement& element, int version, QDStData* parent, QDStData* after)
    : QDStNodeTest(element.firstChildElement(), version, parent, after) {
  CHECK_TAG(element, QStringLiteral("application"));
  setIcon(g_applicationIcon);
  setPerlScriptAfterChildren(QStringLiteral("Application.pl"));
}

QDStNodeApplication::QDStNodeApplication(QDRes* group, QDStData* parent, QDStData* after)
    : QDStNodeTest(group, parent, after) {
  setIcon(g_applicationIcon);
  setPerlScriptAfterChildren(QStringLiteral("Application.pl"));
}

void QDStNodeApplication::write(QTextStream& stream, int indent) {
  writeNodeElement(stream, indent, "application", [&](int level) { QDStNodeTest::write(stream, level); });
}

bool QDStNodeApplication::mustRebuilt() { return javaConfiguration(this) || QDStNode::mustRebuilt(); }

QStringList QDStNodeApplication::fileFilters() { return buildFilters(this); }

void QDStNodeApplication::generateEnv(QTextStream& stream) {
  QDStNodeTest::generateEnv(stream);
  QDStNodePreparation::writeAnalysisFiles(this, stream, false, true);
}

void QDStNodeApplication::buildFirstChild() {
  QString script, extra;
  using namespace QDStNodePreparation;
  if (choose(this, Probes | AdaPort | JavaForAnalysis, script, extra))
    buildAfterPreparation(script, extra);
  else
    QDStNodeTest::buildFirstChild();
}

// --- libraries ---

QDStNodeLibrary::QDStNodeLibrary(const QString& name, QDStData* parent, QDStData* after)
    : QDStNodeContainer(name, g_libraryIcon, parent, after) {
  setPerlScriptAfterChildren(QStringLiteral("Library.pl"));
}

QDStNodeLibrary::QDStNodeLibrary(const QDomElement& element, int version, QDStData* parent, QDStData* after)
    : QDStNodeContainer(element.firstChildElement(), version, parent, after) {
  CHECK_TAG(element, QStringLiteral("library"));
  setIcon(g_libraryIcon);
  setPerlScriptAfterChildren(QStringLiteral("Library.pl"));
}

QDStNodeLibrary::QDStNodeLibrary(QDRes* group, QDStData* parent, QDStData* after)
    : QDStNodeContainer(group, parent, after) {
  setIcon(g_libraryIcon);
  setPerlScriptAfterChildren(QStringLiteral("Library.pl"));
}

void QDStNodeLibrary::write(QTextStream& stream, int indent) {
  writeNodeElement(stream, indent, "library", [&](int level) { QDStNodeContainer::write(stream, level); });
}

bool QDStNodeLibrary::mustRebuilt() { return javaConfiguration(this) || QDStNode::mustRebuilt(); }

QStringList QDStNodeLibrary::fileFilters() { return buildFilters(this); }

QString QDStNodeLibrary::libraryFile() {
  QDStConfiguration* conf = currentConfiguration();
  if (!conf) return QString();
  auto text = [conf](const char* key) { return conf->property(QString::fromLatin1(key)).toString(); };
  const QString format = text("generationFormat");
  const QString ext = text(format == QLatin1String("DLL")   ? "libraryDynamicExt"
                           : format == QLatin1String("EXE") ? "binaryExt"
                                                            : "libraryStaticExt");
  QString program = text("testProgram");
  if (program == QLatin1String("<default>"))
    program = text("intdir") + QDir::separator() + QDFileUtil::generateFilename(name()) + u'.' + ext;
  QDStNodeAnalyseMacro macros(this);
  return macros.expand(program, QString());
}

void QDStNodeLibrary::generateEnv(QTextStream& stream) {
  QDStNodeContainer::generateEnv(stream);
  QDStNodePreparation::writeAnalysisFiles(this, stream, false, true);
  const QString library = determineAbsolutePathFile(libraryFile());
  stream << QDStPerlGen::stringStatement(QStringLiteral("TESTPROGRAM"), determineRelativePathFile(library))
         << QDStPerlGen::stringStatement(QStringLiteral("TESTPROGRAM_ABS"), QDFileUtil::cleanDirPath(library));
}

void QDStNodeLibrary::buildFirstChild() {
  QString script, extra;
  using namespace QDStNodePreparation;
  if (choose(this, Probes | AdaPort | JavaForAnalysis, script, extra))
    buildAfterPreparation(script, extra);
  else
    QDStNodeContainer::buildFirstChild();
}
