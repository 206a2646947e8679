// Test-script nodes: the lists of cases and families, their XML and Perl
// forms, and the supervision run of system tests.
#include "project/nodes/qdstnodetestscript.h"

#include "project/nodes/qdstnodesource.h"
#include "project/nodes/qdstnodesystemtesting.h"
#include "project/qdstdatafactory.h"
#include "project/qdstperlgen.h"
#include "project/qdsttrace.h"
#include "toolkit/qdres.h"

#include <QDateTime>
#include <QDomElement>
#include <QFileInfo>
#include <QTextStream>

namespace {

const QString g_icon = QStringLiteral("testscript_xpm");

const bool g_registered = QDStDataFactory::registerCreator(
    QStringLiteral("test_script"), [](const QDomElement& e, int v, QDStData* p, QDStData* a) -> QDStData* {
      return new QDStNodeTestScript(e, v, p, a);
    });

// Reads the `tag` elements of a list element in order, up to the first other element.
void readList(const QDomElement& list, const QString& tag, QStringList& into) {
  for (QDomElement e = list.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
    if (!QDStData::CHECK_TAG(e, tag)) break;
    into.append(QDStData::xmlValueToString(e.text()));
  }
}

void writeList(QTextStream& stream, const char* list, const char* tag, const QStringList& items, int indent) {
  QDStData::indentXML(stream, indent);
  stream << '<' << list << ">\n";
  for (const QString& item : items)
    QDStData::toStream(stream, QString::fromLatin1(tag), QDStData::stringToXMLValue(item), indent + 1);
  QDStData::indentXML(stream, indent);
  stream << "</" << list << ">\n";
}

// The strings of a resource list, up to its first entry that is not a string.
void readResList(QDRes* group, const char* path, QStringList& into) {
  QDRes* e = group ? group->search(path) : nullptr;
  if (!e || !e->toResList()) return;
  for (QDRes* c = e->toResList()->child(); c && c->toResString(); c = c->next())
    into.append(c->toResString()->value());
}

QString quotedList(const QStringList& items) {
  QStringList quoted;
  for (const QString& item : items) quoted.append(QDStPerlGen::quote(item));
  return quoted.join(QStringLiteral(", "));
}

}  // namespace

QDStNodeTestScript::QDStNodeTestScript(QDStData* file, QDStData* parent, QDStData* after)
    : QDStNodeFileRef(file, g_icon, parent, after) {
  setPerlScriptAfterChildren(QStringLiteral("TestScript.pl"));
}

QDStNodeTestScript::QDStNodeTestScript(const QDomElement& element, int version, QDStData* parent, QDStData* after)
    : QDStNodeFileRef(element.firstChildElement(), version, parent, after) {
  setIcon(g_icon);
  setPerlScriptAfterChildren(QStringLiteral("TestScript.pl"));
  init(element, version);
}

QDStNodeTestScript::QDStNodeTestScript(QDRes* group, QDStData* parent, QDStData* after)
    : QDStNodeFileRef(group, parent, after) {
  setIcon(g_icon);
  setPerlScriptAfterChildren(QStringLiteral("TestScript.pl"));
  init(group);
}

void QDStNodeTestScript::init(const QDomElement& element, int) {
  if (!CHECK_TAG(element, QStringLiteral("test_script"))) return;
  // Each list is read only when the one before it was there.
  const struct {
    const char* list;
    const char* tag;
    QStringList* into;
  } lists[] = {{"cas_all", "cas", &m_allCases},
               {"fam_all", "fam", &m_allFamilies},
               {"cas_selection", "cas", &m_selectedCases},
               {"fam_selection", "fam", &m_selectedFamilies}};
  for (const auto& l : lists) {
    const QString name = QString::fromLatin1(l.list);
    const QDomElement e = element.firstChildElement(name);
    if (!CHECK_TAG(e, name)) return;
    readList(e, QString::fromLatin1(l.tag), *l.into);
  }
}

void QDStNodeTestScript::init(QDRes* group) {
  QDResGroup* g = group ? group->toResGroup() : nullptr;
  QDRes* first = g ? g->child() : nullptr;
  readResList(first, "cas_all", m_allCases);
  readResList(first, "fam_all", m_allFamilies);
  readResList(first, "cas_selection", m_selectedCases);
  readResList(first, "fam_selection", m_selectedFamilies);
}

void QDStNodeTestScript::write(QTextStream& stream, int indent) {
  indentXML(stream, indent);
  stream << "<test_script>\n";
  QDStNodeFileRef::write(stream, indent + 1);
  writeList(stream, "cas_all", "cas", m_allCases, indent + 1);
  writeList(stream, "fam_all", "fam", m_allFamilies, indent + 1);
  writeList(stream, "cas_selection", "cas", m_selectedCases, indent + 1);
  writeList(stream, "fam_selection", "fam", m_selectedFamilies, indent + 1);
  indentXML(stream, indent);
  stream << "</test_script>\n";
}

bool QDStNodeTestScript::mustRebuilt() {
  return (executionFlag() & (0x2 | 0x4)) ? QDStNodeFileRef::mustRebuilt() : false;
}

QString QDStNodeTestScript::otiFilesBelow(QDStData* under, const QDStData* node, const QDStData* except) {
  QStringList files;
  for (QDStData* d : under->childrenOfClass("QDStNodeTestScript", true)) {
    if (d == except) continue;
    QStringList oti;
    static_cast<QDStNode*>(d)->outFileNames(QStringLiteral("OTI"), oti);
    for (const QString& f : oti) files.append(QDStPerlGen::quote(node->determineRelativePathFile(f)));
  }
  return files.join(u',');
}

void QDStNodeTestScript::writeScriptEnv(QTextStream& stream) {
  if (parent() && parent()->inherits("QDStNodeObjectTesting"))
    stream << "@OTIFILES=(" << otiFilesBelow(parent(), this, this) << ");\n";
  // Names are quoted like every other literal: a quote in a name stays text.
  stream << "@VT_ITEM_SELECTION=(" << quotedList(m_selectedCases) << ");\n";
  stream << "@VT_FAM_SELECTION=(" << quotedList(m_selectedFamilies) << ");\n";
}

void QDStNodeTestScript::generateEnv(QTextStream& stream) {
  QDStNodeFileRef::generateEnv(stream);
  writeScriptEnv(stream);
}

void QDStNodeTestScript::buildFinishEvent() {
  const QString type = fileType();
  if (type != QLatin1String("OTC") && type != QLatin1String("OTD")) return;
  QStringList oti;
  outFileNames(QStringLiteral("OTI"), oti);
  const QDateTime script = QFileInfo(absolutePath()).lastModified();
  for (const QString& f : oti) {
    if (!(QFileInfo(f).lastModified() > script)) continue;
    for (QDStData* n = next(); n; n = n->next())
      if (auto* source = qobject_cast<QDStNodeSource*>(n); source && source->mode() == QDStNodeSource::Reference)
        source->setForceRebuild(true);
    return;
  }
}

void QDStNodeTestScript::executeSPV() {
  qCWarning(lcModelTrace, "QDStNodeTestScript::executeSPV [%s]", qPrintable(name()));
  auto* system = qobject_cast<QDStNodeSystemTesting*>(parent());
  const int flags = executionFlag();
  if (fileType() != QLatin1String("SPV") || !system || ((flags & ExecuteStage) && !system->execDynamicFollow())) {
    abortBuildExecute();
    return;
  }
  setLastExecutionResult(ExecUnknown);
  if (!(flags & ExecuteStage)) {
    displayMessage(BuildConsole, tr("%1: no execute step is selected\n", "Error Message Build Text, %1 is the node name")
                                     .arg(name()));
    abortBuildExecute();
    return;
  }
  if (perlScriptAfterChildren().isEmpty()) {
    abortBuildExecute();
    return;
  }
  emit buildExecuteStarted();
  // Only the execute stage and the mode bits remain.
  if (!runStepScript(perlScriptAfterChildren(), ~0x2F, SLOT(spvExecutionTerminated()))) abortBuildExecute();
}

void QDStNodeTestScript::spvExecutionTerminated() {
  disconnect(this, SIGNAL(perlScriptTerminated()), this, SLOT(spvExecutionTerminated()));
  if (lastExecutionResult() == ExecSucceeded) readLogFile();
  qCWarning(lcModelTrace, "QDStNodeTestScript::spvExecutionTerminated [%s]", qPrintable(name()));
  emit buildExecuteFinished();
}
