// Component-, object- and Java-testing nodes.
#include "project/nodes/qdstnodeunittesting.h"

#include "projectfiles/qdstfile.h"
#include "project/nodes/qdstnodeapplication.h"
#include "project/nodes/qdstnodeunittestingscript.h"
#include "project/nodes/qdstnodexml.h"
#include "project/qdstconfiguration.h"
#include "project/qdstdatafactory.h"
#include "project/qdstperlgen.h"
#include "project/qdstui.h"

#include <QDir>
#include <QDomElement>
#include <QFileInfo>
#include <QTextStream>

namespace {

const bool g_registered = [] {
  registerNodeKind<QDStNodeUnitTesting>("unit_testing");
  registerNodeKind<QDStNodeObjectTesting>("object_testing");
  registerNodeKind<QDStNodeJavaTesting>("java_testing");
  return true;
}();

// The last extension of a file reference's key, upper-cased.
QString lastExtension(QDStData* item) {
  auto* ref = qobject_cast<QDStNodeFileRef*>(item);
  return ref ? QFileInfo(ref->fileKey()).suffix().toUpper() : QString();
}

QStringList filters(std::initializer_list<QDStFile::FileType> types) {
  QStringList list;
  for (QDStFile::FileType t : types) list += QDStFile::fileTypeFilter(t);
  return list;
}

}  // namespace

// --- component testing ---

QDStNodeUnitTesting::QDStNodeUnitTesting(const QString& name, QDStData* parent, QDStData* after)
    : QDStNodeTest(name, QStringLiteral("brenvik_xpm"), parent, after) {
  setPerlScriptAfterChildren(QStringLiteral("UnitTesting.pl"));
}

QDStNodeUnitTesting::QDStNodeUnitTesting(const QDomElement& element, int version, QDStData* parent, QDStData* after)
    : QDStNodeTest(element.firstChildElement(), version, parent, after) {
  CHECK_TAG(element, QStringLiteral("unit_testing"));
  setIcon(QStringLiteral("brenvik_xpm"));
  setPerlScriptAfterChildren(QStringLiteral("UnitTesting.pl"));
}

QDStNodeUnitTesting::QDStNodeUnitTesting(QDRes* group, QDStData* parent, QDStData* after)
    : QDStNodeTest(group, parent, after) {
  setIcon(QStringLiteral("brenvik_xpm"));
  setPerlScriptAfterChildren(QStringLiteral("UnitTesting.pl"));
}

void QDStNodeUnitTesting::write(QTextStream& stream, int indent) {
  writeNodeElement(stream, indent, "unit_testing", [&](int level) { QDStNodeTest::write(stream, level); });
}

bool QDStNodeUnitTesting::canAdd(QDStData* item) {
  if (!item || !item->inherits("QDStNodeUnitTestingScript")) return true;
  QDStNode* active = nullptr;
  for (QDStData* d : childrenOfClass("QDStNodeUnitTestingScript", true))
    if (d != item && static_cast<QDStNode*>(d)->isSelected()) {
      active = static_cast<QDStNode*>(d);
      break;
    }
  if (!active) return true;
  const int answer = QDStUserInterface::current()->choose(
      caption(),
      tr("There is already an active test script\nin your Unit Testing Node.\nDo you want to replace it by the new "
         "one\n or add the new one and unactive the current test script?"),
      {tr("&Replace"), tr("&Add"), tr("&Cancel")}, 0, 2);
  if (answer == 0) {
    active->del();
    return true;
  }
  if (answer == 1) {
    active->setState(ExcludeForBuild);
    return true;
  }
  return false;
}

void QDStNodeUnitTesting::addChild(QDStData* item, QDStData* after) {
  if (canAdd(item)) {
    QDStNodeTest::addChild(item, after);
    return;
  }
  // A node made for this place is not kept.
  if (item && item->parent() == this) {
    item->remove();
    item->deleteLater();
  }
}

void QDStNodeUnitTesting::dropData(QDStData* item, const QMimeData* data) {
  if (canAdd(item))
    QDStNodeTest::dropData(item, data);
  else if (item && !item->parent())
    delete item;
}

void QDStNodeUnitTesting::generateEnv(QTextStream& stream) {
  QDStNodeTest::generateEnv(stream);
  for (QDStData* d : childrenOfClass("QDStNodeUnitTestingScript", true)) {
    auto* script = static_cast<QDStNodeUnitTestingScript*>(d);
    if (!script->isSelected()) continue;
    stream << QDStPerlGen::stringStatement(QStringLiteral("UNITTESTING_TESTSCRIPTNAME"), script->absolutePath());
    break;
  }
  bool matlab = false;
  for (QDStData* d : childrenOfClass("QDStNodeSource", true))
    matlab = matlab || QDStFile::fileType(static_cast<QDStNodeFileRef*>(d)->fileKey()) == QDStFile::MatlabFileType;
  stream << "$MATLAB=" << (matlab ? 1 : 0) << ";\n";
}

QStringList QDStNodeUnitTesting::fileFilters() {
  using F = QDStFile;
  QDStConfiguration* conf = currentConfiguration();
  const bool ada = conf && conf->languageType() == 4;
  return filters({ada ? F::AdaFileType : F::CFileType, F::CAdaTestScriptType, F::MatlabFileType, F::DataFileType, F::UserFileType, F::UnknownFileType});
}

void QDStNodeUnitTesting::buildFirstChild() {
  QString script, extra;
  if (QDStNodePreparation::choose(this, QDStNodePreparation::AdaPort, script, extra))
    buildAfterPreparation(script, extra);
  else
    QDStNodeTest::buildFirstChild();
}

// --- object testing ---

QDStNodeObjectTesting::QDStNodeObjectTesting(const QString& name, QDStData* parent, QDStData* after)
    : QDStNodeTest(name, QStringLiteral("hexorin_xpm"), parent, after) {
  setPerlScriptAfterChildren(QStringLiteral("Hexorin.pl"));
}

QDStNodeObjectTesting::QDStNodeObjectTesting(const QDomElement& element, int version, QDStData* parent,
                                             QDStData* after)
    : QDStNodeTest(element.firstChildElement(), version, parent, after) {
  CHECK_TAG(element, QStringLiteral("object_testing"));
  setIcon(QStringLiteral("hexorin_xpm"));
  setPerlScriptAfterChildren(QStringLiteral("Hexorin.pl"));
}

QDStNodeObjectTesting::QDStNodeObjectTesting(QDRes* group, QDStData* parent, QDStData* after)
    : QDStNodeTest(group, parent, after) {
  setIcon(QStringLiteral("hexorin_xpm"));
  setPerlScriptAfterChildren(QStringLiteral("Hexorin.pl"));
}

void QDStNodeObjectTesting::write(QTextStream& stream, int indent) {
  writeNodeElement(stream, indent, "object_testing", [&](int level) { QDStNodeTest::write(stream, level); });
}

void QDStNodeObjectTesting::addChild(QDStData* item, QDStData* after) {
  const QString ext = lastExtension(item);
  if (item && item->inherits("QDStNodeFileRef") && ext == QLatin1String("OTC")) {
    if (after && after->inherits("QDStNodeTestScript") && lastExtension(after) != QLatin1String("OTC")) after = nullptr;
  } else if (ext == QLatin1String("OTD")) {
    // After the leading run of ".otc" scripts, when the first script is one.
    QDStData* lastOtc = nullptr;
    for (QDStData* d : childrenOfClass("QDStNodeTestScript", true)) {
      if (d == item) continue;
      if (lastExtension(d) != QLatin1String("OTC")) break;
      lastOtc = d;
    }
    if (lastOtc) after = lastOtc;
  } else if (item && item->inherits("QDStNodeSource")) {
    const QDStFile::FileType type = QDStFile::fileType(static_cast<QDStNodeFileRef*>(item)->fileKey());
    if ((type == QDStFile::CppFileType || type == QDStFile::HeaderFileType) &&
        (!after || !after->inherits("QDStNodeSource"))) {
      QDStData* lastChild = last();
      after = lastChild == item ? nullptr : lastChild;
    }
  }
  // The place chosen holds also for an item made there already.
  if (item && item->parent() == this && item->previous() != after) item->remove();
  QDStNodeTest::addChild(item, after);
}

QStringList QDStNodeObjectTesting::fileFilters() {
  using F = QDStFile;
  return filters({F::CppFileType, F::CppTestScriptType, F::HeaderFileType, F::DataFileType, F::UserFileType, F::UnknownFileType});
}

// --- Java testing ---

QDStNodeJavaTesting::QDStNodeJavaTesting(const QString& name, QDStData* parent, QDStData* after)
    : QDStNodeTest(name, QStringLiteral("javatesting_xpm"), parent, after) {
  setPerlScriptAfterChildren(QStringLiteral("JavaTesting.pl"));
}

QDStNodeJavaTesting::QDStNodeJavaTesting(const QDomElement& element, int version, QDStData* parent, QDStData* after)
    : QDStNodeTest(element.firstChildElement(), version, parent, after) {
  CHECK_TAG(element, QStringLiteral("java_testing"));
  setIcon(QStringLiteral("javatesting_xpm"));
  setPerlScriptAfterChildren(QStringLiteral("JavaTesting.pl"));
}

QDStNodeJavaTesting::QDStNodeJavaTesting(QDRes* group, QDStData* parent, QDStData* after)
    : QDStNodeTest(group, parent, after) {
  setIcon(QStringLiteral("javatesting_xpm"));
  setPerlScriptAfterChildren(QStringLiteral("JavaTesting.pl"));
}

void QDStNodeJavaTesting::write(QTextStream& stream, int indent) {
  writeNodeElement(stream, indent, "java_testing", [&](int level) { QDStNodeTest::write(stream, level); });
}

bool QDStNodeJavaTesting::mustRebuilt() {
  QDStConfiguration* conf = currentConfiguration();
  return (conf && conf->languageType() == 8) || QDStNode::mustRebuilt();
}

void QDStNodeJavaTesting::generateEnv(QTextStream& stream) {
  QDStNodeTest::generateEnv(stream);
  QDStNodePreparation::writeAnalysisFiles(this, stream, true, false);
}

QStringList QDStNodeJavaTesting::fileFilters() {
  using F = QDStFile;
  return filters({F::JavaFileType, F::UnknownFileType});
}

void QDStNodeJavaTesting::buildFirstChild() {
  QString script, extra;
  if (QDStNodePreparation::choose(this, QDStNodePreparation::JavaAlways, script, extra))
    buildAfterPreparation(script, extra);
  else
    QDStNodeTest::buildFirstChild();
}

void QDStNodeJavaTesting::addTestScriptFiles() {
  const QStringList files = QDStUserInterface::current()->askOpenFileNames(
      tr("Select one or more files", "File Dialog Text"), QDir::currentPath(), fileFilters());
  if (!files.isEmpty()) addTestScriptFiles(files);
}

void QDStNodeJavaTesting::addTestScriptFiles(const QStringList& files) {
  m_addingScripts = true;
  addFiles(files, this, nullptr);
  m_addingScripts = false;
}

QDStNode* QDStNodeJavaTesting::createNodeFileRefForFile(QDStData* file, QDStNode* parent, QDStNode* after) {
  if (!m_addingScripts) return QDStNodeTest::createNodeFileRefForFile(file, parent, after);
  if (!file || !parent) return nullptr;
  auto* script = new QDStNodeJavaTestingScript(file, parent, after);
  parent->addChild(script, after);
  return script;
}
