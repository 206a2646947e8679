// Component-test and Java test-script nodes: the script analysis, the
// selection lists it updates, and the regeneration of the script.
#include "project/nodes/qdstnodeunittestingscript.h"

#include "project/nodes/qdstnodexml.h"
#include "project/qdstdatafactory.h"
#include "project/qdstproject.h"
#include "project/qdstprojectpref.h"
#include "project/qdstui.h"
#include "toolkit/qdprocess.h"
#include "toolkit/qdres.h"

#include <QDir>
#include <QDomElement>
#include <QFile>
#include <QFileInfo>

namespace {

const bool g_registered = [] {
  QDStDataFactory::registerCreator(QStringLiteral("unittesting_script"),
                                   [](const QDomElement& e, int v, QDStData* p, QDStData* a) -> QDStData* {
                                     return new QDStNodeUnitTestingScript(e, v, p, a);
                                   });
  QDStDataFactory::registerCreator(QStringLiteral("javatesting_script"),
                                   [](const QDomElement& e, int v, QDStData* p, QDStData* a) -> QDStData* {
                                     return new QDStNodeJavaTestingScript(e, v, p, a);
                                   });
  return true;
}();

// The strings with a value of a resource list entry, or null when the entry is no list.
QDResList* listAt(QDRes* tree, const char* path) {
  QDRes* e = tree ? tree->search(path) : nullptr;
  return e ? e->toResList() : nullptr;
}

QString stringOf(QDRes* e) {
  QDResString* s = e ? e->toResString() : nullptr;
  return s ? s->value() : QString();
}

}  // namespace

// --- component-test scripts ---

QDStNodeUnitTestingScript::QDStNodeUnitTestingScript(QDStData* file, QDStData* parent, QDStData* after)
    : QDStNodeTestScript(file, parent, after) {}

QDStNodeUnitTestingScript::QDStNodeUnitTestingScript(const QDomElement& element, int version, QDStData* parent,
                                                     QDStData* after)
    : QDStNodeTestScript(element.firstChildElement(), version, parent, after) {
  CHECK_TAG(element, QStringLiteral("unittesting_script"));
}

QDStNodeUnitTestingScript::QDStNodeUnitTestingScript(QDRes* group, QDStData* parent, QDStData* after)
    : QDStNodeTestScript(group, parent, after) {}

void QDStNodeUnitTestingScript::write(QTextStream& stream, int indent) {
  writeNodeElement(stream, indent, "unittesting_script", [&](int level) { QDStNodeTestScript::write(stream, level); });
}

void QDStNodeUnitTestingScript::testerConfiguration() { startTag(false); }

void QDStNodeUnitTestingScript::buildNode() { startTag(true); }

void QDStNodeUnitTestingScript::startTag(bool forBuild) {
  const QStringList args{binaryDir() + QDir::separator() + QStringLiteral("utags"), QStringLiteral("-sspgtags"),
                         fileKey()};
  if (forBuild && preferences() && preferences()->verbose()) displayMessage(BuildConsole, args.join(u' ') + u'\n');
  delete m_tagProcess;
  // A result left by an earlier analysis (of this script or another one of
  // the directory) is never taken for this one's.
  QFile::remove(QDir(directory()).absoluteFilePath(QStringLiteral("spgtags")));
  m_tagProcess = new QDProcess(this);
  connect(m_tagProcess, &QDProcess::stdoutReceived, this, &QDStData::charReceived);
  connect(m_tagProcess, &QDProcess::stderrReceived, this, &QDStData::charReceived);
  connect(m_tagProcess, &QDProcess::exited, this,
          forBuild ? &QDStNodeUnitTestingScript::tagTerminatedForBuild : &QDStNodeUnitTestingScript::tagTerminated);
  bool normalExit = false;
  int status = 0;
  if (m_tagProcess->start(args, QDir(directory()), normalExit, status, nullptr, true)) return;
  delete m_tagProcess;
  m_tagProcess = nullptr;
  analysisFailed(tr("%1\nUnable to run command", "Message Box Critical Text, %1 is the command line arguments list")
                     .arg(args.join(u' ')),
                 forBuild);
}

void QDStNodeUnitTestingScript::analysisFailed(const QString& text, bool forBuild) {
  if (!forBuild) {
    QDStUserInterface::current()->message(QDStUserInterface::Critical, caption(), text, !QDStProject::modeBatch());
    return;
  }
  displayMessage(BuildConsole, text.endsWith(u'\n') ? text : text + u'\n');
  setLastExecutionResult(ExecFailed);
  abortBuildExecute();
}

QString QDStNodeUnitTestingScript::analysisResult(bool normalExit, int status, QDRes*& analysis) {
  analysis = nullptr;
  if (m_tagProcess) {
    m_tagProcess->disconnect(this);
    m_tagProcess->deleteLater();
    m_tagProcess = nullptr;
  }
  if (!normalExit || status != 0) return tr("Abnormally terminated script analysis.", "Message Box Critical Text");
  const QString file = QDir(directory()).absoluteFilePath(QStringLiteral("spgtags"));
  if (!QFileInfo::exists(file)) return tr("No analysis result\n");
  analysis = QDRes::read(file);
  updateLists(analysis);
  if (!analysis) return tr("Bad analysis result\n");
  return QString();
}

void QDStNodeUnitTestingScript::updateLists(QDRes* analysis) {
  // New entries join the selection unless the user kept a selection of
  // entries the script was not known to hold.
  const bool addFamilies = !(allFamilies().isEmpty() && !selectedFamilies().isEmpty());
  const bool addCases = !(allCases().isEmpty() && !selectedCases().isEmpty());
  if (QDResList* list = listAt(analysis, "SPG_FILE.FAMILY_LIST")) {
    const QStringList oldAll = allFamilies();
    const QStringList oldSelected = selectedFamilies();
    QStringList families;
    for (QDRes* e = list->child(); e; e = e->next()) {
      const QString family = stringOf(e);
      if (family.isEmpty()) continue;
      families.append(family);
      if (addFamilies && !oldAll.contains(family)) selectedFamilies().append(family);
    }
    for (const QString& f : oldSelected)
      if (!families.contains(f)) selectedFamilies().removeAll(f);
    setAllFamilies(families);
  }
  const QStringList oldAll = allCases();
  const QStringList oldSelected = selectedCases();
  QStringList cases, known;
  QString service;
  if (QDResList* tree = listAt(analysis, "SPG_FILE.SERVICE_TREE")) {
    for (QDRes* e = tree->child(); e; e = e->next()) {
      if (QDResList* tests = e->toResList()) {
        for (QDRes* t = tests->child(); t; t = t->next())
          if (!stringOf(t).isEmpty()) known.append(service + u'.' + stringOf(t));
        continue;
      }
      const QString name = stringOf(e);
      if (name.isEmpty()) continue;
      cases.append(name);
      known.append(name);
      service = name;
      if (addCases && !oldAll.contains(name)) selectedCases().append(name);
    }
  }
  for (const QString& c : oldSelected)
    if (!known.contains(c)) selectedCases().removeAll(c);
  setAllCases(cases);
}

void QDStNodeUnitTestingScript::tagTerminated(bool normalExit, int status) {
  QDRes* analysis = nullptr;
  const QString error = analysisResult(normalExit, status, analysis);
  if (!error.isNull()) {
    delete analysis;
    analysisFailed(error, false);
    return;
  }
  if (QDStUserInterface::current()->editTestSelection(this, analysis)) {
    setModified(true);
    setForceRebuild(true);
  }
  delete analysis;
}

void QDStNodeUnitTestingScript::tagTerminatedForBuild(bool normalExit, int status) {
  QDRes* analysis = nullptr;
  const QString error = analysisResult(normalExit, status, analysis);
  delete analysis;
  if (!error.isNull()) {
    analysisFailed(error, true);
    return;
  }
  setForceRebuild(true);
  QDStNodeTestScript::buildNode();
}

void QDStNodeUnitTestingScript::updateTestScript() {
  QTextStream stream;
  if (!createEnvironmentFile(stream)) {
    setLastExecutionResult(ExecFailed);
    return;
  }
  generateEnv(stream);
  connect(this, SIGNAL(perlScriptTerminated()), this, SLOT(updateScriptTerminated()));
  if (StudioInterface* studio = studioIFace()) studio->showConsole(BuildConsole);
  executePerlScript(QStringLiteral("UpdateUnitTestingScript.pl"), directory(), &stream, true, BuildConsole, nullptr);
}

void QDStNodeUnitTestingScript::updateScriptTerminated() {
  disconnect(this, SIGNAL(perlScriptTerminated()), this, SLOT(updateScriptTerminated()));
  if (lastExecutionResult() == ExecSucceeded) readLogFile();
}

// --- Java test scripts ---

QDStNodeJavaTestingScript::QDStNodeJavaTestingScript(QDStData* file, QDStData* parent, QDStData* after)
    : QDStNodeTestScript(file, parent, after) {
  setPerlScriptAfterChildren(QStringLiteral("Source.pl"));
}

QDStNodeJavaTestingScript::QDStNodeJavaTestingScript(const QDomElement& element, int version, QDStData* parent,
                                                     QDStData* after)
    : QDStNodeTestScript(element.firstChildElement(), version, parent, after) {
  setPerlScriptAfterChildren(QStringLiteral("Source.pl"));
  CHECK_TAG(element, QStringLiteral("javatesting_script"));
}

QDStNodeJavaTestingScript::QDStNodeJavaTestingScript(QDRes* group, QDStData* parent, QDStData* after)
    : QDStNodeTestScript(group, parent, after) {
  setPerlScriptAfterChildren(QStringLiteral("Source.pl"));
}

void QDStNodeJavaTestingScript::write(QTextStream& stream, int indent) {
  writeNodeElement(stream, indent, "javatesting_script", [&](int level) { QDStNodeTestScript::write(stream, level); });
}
