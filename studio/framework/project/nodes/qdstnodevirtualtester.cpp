// Virtual-tester nodes: the selection checked against the scenario
// description, the sources added to a tester, its XML and Perl forms.
#include "project/nodes/qdstnodevirtualtester.h"

#include "projectfiles/qdstfile.h"
#include "project/nodes/qdstnodesource.h"
#include "project/nodes/qdstnodesystemtestingscript.h"
#include "project/qdstdatafactory.h"
#include "project/qdstperlgen.h"
#include "project/qdstproject.h"
#include "project/qdstui.h"
#include "toolkit/qdres.h"

#include <QDir>
#include <QDomElement>
#include <QTextStream>

namespace {

const bool g_registered = QDStDataFactory::registerCreator(
    QStringLiteral("virtual_tester"), [](const QDomElement& e, int v, QDStData* p, QDStData* a) -> QDStData* {
      return new QDStNodeVirtualTester(e, v, p, a);
    });

// The string of a list entry, or null when it is missing or no string.
const QDResString* stringEntry(const QDRes* e) { return e ? const_cast<QDRes*>(e)->toResString() : nullptr; }

}  // namespace

QDStNodeVirtualTester::QDStNodeVirtualTester(QDStData* file, QDStNodeSystemTestingScript* script, QDStData* after)
    : QDStNodeTestScript(script ? script->file() : nullptr, script, after) {
  // Without file items the tester still stands on the script's file.
  if (script && fileKey().isEmpty()) QDStNodeTestScript::changeFileKey(script->fileKey());
  setRenameable(true);
  setName(file ? file->name() : script ? script->name() : QString());
  setRenameable(false);
  initTester();
}

QDStNodeVirtualTester::QDStNodeVirtualTester(const QDomElement& element, int version, QDStData* parent,
                                             QDStData* after)
    : QDStNodeTestScript(element.firstChildElement(), version, parent, after) {
  initTester();
  setRenameable(true);
  if (CHECK_TAG(element, QStringLiteral("virtual_tester"))) {
    const QDomElement children = element.firstChildElement(QStringLiteral("virtual_tester_child"));
    if (children.isElement()) initChildren(children, version, {QStringLiteral("QDStNodeSource")});
    const QDomElement own = element.firstChildElement(QStringLiteral("instance"));
    if (!own.isNull()) setInstance(xmlValueToString(own.text()));
  }
  setRenameable(false);
}

QDStNodeVirtualTester::QDStNodeVirtualTester(QDRes* group, QDStData* parent, QDStData* after)
    : QDStNodeTestScript(group, parent, after) {
  initTester();
  QDStAttribute<QString> instance;
  QDRes* first = group && group->toResGroup() ? group->toResGroup()->child() : nullptr;
  readStrVal(first, "instance", instance);
  if (instance.isSet()) setInstance(instance.value());
}

void QDStNodeVirtualTester::initTester() {
  setRenameable(true);
  setIcon(QStringLiteral("virtualtester_xpm"));
  setRenameable(false);
}

void QDStNodeVirtualTester::addChild(QDStData* item, QDStData* after) { QDStNode::addChild(item, after); }

bool QDStNodeVirtualTester::acceptDrop(QDStData* item) const {
  return item && (item->inherits("QDStNodeFileRef") || item->inherits("QDStNodeUser"));
}

void QDStNodeVirtualTester::write(QTextStream& stream, int indent) {
  indentXML(stream, indent);
  stream << "<virtual_tester>\n";
  QDStNodeTestScript::write(stream, indent + 2);
  indentXML(stream, indent + 1);
  stream << "<virtual_tester_child>\n";
  for (QDStData* c = child(); c; c = c->next()) c->write(stream, indent + 2);
  indentXML(stream, indent + 1);
  stream << "</virtual_tester_child>\n";
  // The instance the tester implements is kept with it.
  if (!instance().isEmpty()) toStream(stream, QStringLiteral("instance"), stringToXMLValue(instance()), indent + 1);
  indentXML(stream, indent);
  stream << "</virtual_tester>\n";
}

void QDStNodeVirtualTester::buildNode() {
  if (mustRebuilt()) clearOutFileNames();
  QDStNodeTestScript::buildNode();
}

void QDStNodeVirtualTester::changeFileKey(const QString& key) {
  const QString own = name();
  QDStNodeTestScript::changeFileKey(key);
  setRenameable(true);
  setName(own);
  setRenameable(false);
}

void QDStNodeVirtualTester::setFileKey(const QString& key) {
  QDStFile* item = file();
  setKey(key);
  if (item) item->setFileKey(key);
}

void QDStNodeVirtualTester::generateEnv(QTextStream& stream) {
  QDStNodeTestScript::generateEnv(stream);
  stream << "## Virtual Tester Properties\n";
  if (!instance().isEmpty() && instance() != QLatin1String("<all>"))
    stream << QDStPerlGen::stringStatement(QStringLiteral("VT_INSTANCE"), instance());
  else
    stream << "$VT_INSTANCE=0;\n";
}

QStringList QDStNodeVirtualTester::fileFilters() {
  return QDStFile::fileTypeFilter(QDStFile::CFileType) + QDStFile::fileTypeFilter(QDStFile::UnknownFileType);
}

// --- the selection against the scenario description ---

void QDStNodeVirtualTester::controlInstance(QDResList* instances) {
  if (instance().isEmpty() || !instances) return;
  for (QDRes* e = instances->child(); e; e = e->next()) {
    const QDResString* s = stringEntry(e);
    if (!s || s->value() == instance()) return;
  }
  setInstance(QString());
}

void QDStNodeVirtualTester::controlFamily(QDResList* families) {
  QStringList& selected = selectedFamilies();
  for (qsizetype i = 0; i < selected.size();) {
    bool found = false;
    for (QDRes* e = families ? families->child() : nullptr; e; e = e->next()) {
      const QDResString* s = stringEntry(e);
      // A list that is not all strings stops the check where it stands.
      if (!s) return;
      if (s->value() == selected[i]) {
        found = true;
        break;
      }
    }
    if (found)
      ++i;
    else
      selected.removeAt(i);
  }
}

void QDStNodeVirtualTester::controlScenario(QDResList* tree) {
  QStringList& selected = selectedCases();
  for (qsizetype i = 0; i < selected.size();) {
    const QStringList names = selected[i].split(u'.', Qt::SkipEmptyParts);
    QDResList* level = tree;
    bool kept = level != nullptr;
    for (qsizetype n = 0; kept && n < names.size(); ++n) {
      QDRes* found = nullptr;
      for (QDRes* e = level->child(); e; e = e->next())
        if (const QDResString* s = stringEntry(e); s && s->value() == names[n]) {
          found = e;
          break;
        }
      if (!found) {
        kept = false;
        break;
      }
      // The level below is needed only to look a further name up in it.
      if (n + 1 < names.size()) {
        level = found->next() ? found->next()->toResList() : nullptr;
        kept = level != nullptr;
      }
    }
    if (kept)
      ++i;
    else
      selected.removeAt(i);
  }
}

void QDStNodeVirtualTester::controlIncludeFiles(QDResList* files) {
  QDStFile* item = file();
  if (!item || !files) return;
  for (QDRes* e = files->child(); e; e = e->next())
    if (const QDResString* s = stringEntry(e)) item->addDependency(determineRelativePathFile(s->value()));
}

// --- sources ---

void QDStNodeVirtualTester::addFiles() {
  const QStringList files = QDStUserInterface::current()->askOpenFileNames(
      tr("Select one or more files", "File Dialog Text"), QDir::currentPath(), fileFilters());
  if (!files.isEmpty()) addFiles(files);
}

QList<QDStData*> QDStNodeVirtualTester::addFiles(const QStringList& files) {
  QList<QDStData*> added;
  QDStData* p = project();
  for (const QString& path : files) {
    const QString key = determineRelativePathFile(path);
    QDStData* item = p ? static_cast<QDStProject*>(p)->addFile(key) : nullptr;
    if (!item) continue;
    auto* source = new QDStNodeSource(item, this, nullptr);
    source->setMode(QDStNodeSource::Integrated);
    if (QDStFile::fileType(key) != QDStFile::CFileType) source->setState(ExcludeForBuild);
    addChild(source, nullptr);
    source->changeFileKey(key);
    added.append(item);
  }
  return added;
}
