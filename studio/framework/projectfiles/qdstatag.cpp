// Language tags: their XML form, qualified names, testability and the
// files a test of them may stub.
#include "projectfiles/qdstatag.h"

#include "project/qdsttrace.h"
#include "project/qdstdatafactory.h"
#include "project/qdstnode.h"
#include "project/qdstproject.h"
#include "project/qdstui.h"
#include "projectfiles/qdstfile.h"
#include "projectfiles/qdstrootfolder.h"
#include "toolkit/qdproperty.h"

#include <QDomElement>
#include <QTextStream>

namespace {

QDStATag::TestWizard g_testWizard = nullptr;

const bool g_registered = [] {
  auto reg = [](const char* name, QDStDataFactory::Creator creator) {
    QDStDataFactory::registerCreator(QString::fromLatin1(name), creator);
  };
  reg("tag", [](const QDomElement& e, int v, QDStData* p, QDStData* a) -> QDStData* { return new QDStATag(e, v, p, a); });
  reg("class",
      [](const QDomElement& e, int v, QDStData* p, QDStData* a) -> QDStData* { return new QDStAClassTag(e, v, p, a); });
  reg("struct",
      [](const QDomElement& e, int v, QDStData* p, QDStData* a) -> QDStData* { return new QDStAStructTag(e, v, p, a); });
  reg("package", [](const QDomElement& e, int v, QDStData* p, QDStData* a) -> QDStData* {
    return new QDStAPackageTag(e, v, p, a);
  });
  reg("function", [](const QDomElement& e, int v, QDStData* p, QDStData* a) -> QDStData* {
    return new QDStAFunctionTag(e, v, p, a);
  });
  reg("method",
      [](const QDomElement& e, int v, QDStData* p, QDStData* a) -> QDStData* { return new QDStAMethodTag(e, v, p, a); });
  return true;
}();

QDomElement childNamed(const QDomElement& e, const char* name) {
  return e.firstChildElement(QString::fromLatin1(name));
}

void openTag(QTextStream& s, int level, const char* name) {
  QDStData::indentXML(s, level);
  s << '<' << name << ">\n";
}
void closeTag(QTextStream& s, int level, const char* name) {
  QDStData::indentXML(s, level);
  s << "</" << name << ">\n";
}

// The root folder of the item's project, or null.
QDStRootFolder* rootFolderOf(const QDStData* item) {
  auto* project = item ? qobject_cast<QDStProject*>(item->project()) : nullptr;
  return project ? project->rootFolder() : nullptr;
}

QStringList unique(const QStringList& list) {
  QStringList out;
  for (const QString& s : list)
    if (!out.contains(s)) out.append(s);
  return out;
}

}  // namespace

// --- QDStATag ---

QDStATag::QDStATag(const QString& name, const QString& icon, const QString&, int line, QDStData* parent,
                   QDStData* after)
    : QDStData(name, icon, parent, after), m_line(line) {
  setRenameable(false);
  setDeletable(false);
}

QDStATag::QDStATag(const QDomElement& element, int version, QDStData* parent, QDStData* after)
    : QDStData(element.firstChildElement(), version, parent, after) {
  setRenameable(false);
  setDeletable(false);
  if (iconFileName().isEmpty()) setIcon(QStringLiteral("script_tag_xpm"));
  init(element, version);
}

QDStATag::QDStATag(QDRes* group, QDStData* parent, QDStData* after) : QDStData(group, parent, after) {
  setRenameable(false);
  setDeletable(false);
}

void QDStATag::init(const QDomElement& element, int version) {
  if (!CHECK_TAG(element, QStringLiteral("tag"))) return;
  const QDomElement line = childNamed(element, "line");
  if (line.isNull()) return;
  m_line = xmlValueToInt(line.text());
  const QDomElement qualifier = childNamed(element, "qualifier");
  if (qualifier.isNull()) return;
  m_qualifier = xmlValueToInt(qualifier.text());
  const QDomElement signature = childNamed(element, "signature");
  if (!signature.isNull()) m_signature = xmlValueToString(signature.text());
  const QDomElement children = childNamed(element, "tag_child");
  if (!children.isNull()) initChildren(children, version, {QStringLiteral("QDStATag")});
}

void QDStATag::write(QTextStream& s, int level) {
  openTag(s, level, "tag");
  QDStData::write(s, level + 1);
  toStream(s, QStringLiteral("filepath"), stringToXMLValue(absolutePath()), level + 1);
  toStream(s, QStringLiteral("line"), intToXMLValue(m_line), level + 1);
  toStream(s, QStringLiteral("qualifier"), intToXMLValue(m_qualifier), level + 1);
  toStream(s, QStringLiteral("signature"), stringToXMLValue(m_signature.value()), level + 1);
  openTag(s, level + 1, "tag_child");
  for (QDStData* c = child(); c; c = c->next()) c->write(s, level + 2);
  closeTag(s, level + 1, "tag_child");
  closeTag(s, level, "tag");
}

QString QDStATag::prefixedName(const QStringList& classes, const QString& separator, bool upToFile) const {
  QString result = name();
  for (QDStData* a = parent(); a; a = a->parent()) {
    if (upToFile && a->inherits("QDStFile")) break;
    bool matches = classes.isEmpty();
    for (const QString& c : classes)
      if (qstrcmp(a->metaObject()->className(), c.toLatin1().constData()) == 0) matches = true;
    if (!classes.isEmpty() && !matches) {
      if (!a->inherits("QDStATag")) break;
      continue;
    }
    result.prepend(a->name() + separator);
  }
  return result;
}

QString QDStATag::qualifiedName() const {
  if (!m_qualifiedName.isEmpty()) return m_qualifiedName;
  return prefixedName({}, QStringLiteral("::"), !inherits("QDStFile"));
}

QDStFile* QDStATag::file() const {
  for (const QDStData* d = this; d; d = d->parent())
    if (d->inherits("QDStFile")) return static_cast<QDStFile*>(const_cast<QDStData*>(d));
  return nullptr;
}

QString QDStATag::fileKey() const {
  QDStFile* f = file();
  return f ? f->fileKey() : QString();
}
QString QDStATag::absolutePath() const { return determineAbsolutePathFile(fileKey()); }
QString QDStATag::relativePath() const { return determineRelativePathFile(fileKey()); }
int QDStATag::language() const { return QDStFile::languageType(fileKey()); }

QList<QDStATag*> QDStATag::children() const {
  QList<QDStATag*> list;
  for (QDStData* d : childrenOfClass("QDStATag", true)) list.append(static_cast<QDStATag*>(d));
  return list;
}

bool QDStATag::isARootItem() const {
  return (parent() && parent()->inherits("QDStFile")) || (m_qualifier & QualInterface);
}

QDStATag* QDStATag::directlyTestableParent() const {
  for (QDStData* d = const_cast<QDStATag*>(this); d && d->inherits("QDStATag"); d = d->parent())
    if (static_cast<QDStATag*>(d)->isDirectlyTestable()) return static_cast<QDStATag*>(d);
  return nullptr;
}

QStringList QDStATag::stubbableFiles() const {
  QDStFile* f = file();
  const int lang = language();
  if (!f || lang == QDStFile::LanguageJava || lang == QDStFile::LanguageAda) return {};
  auto* project = qobject_cast<QDStProject*>(this->project());
  QStringList work = f->dependencies();
  if (project) {
    for (const QString& s : f->sourceFiles())
      if (QDStFile* item = project->file(s)) work.append(item->dependencies());
    for (const QString& h : f->headerFiles())
      if (QDStFile* item = project->file(h)) work.append(item->dependencies());
  }
  const qsizetype n = work.size();
  for (qsizetype i = 0; i < n; ++i) {
    QDStFile* item = project ? project->file(work[i]) : nullptr;
    if (!item) continue;
    work[i] = item->absolutePath();
    work.append(item->sourceFiles());
    work.append(item->headerFiles());
  }
  return unique(work);
}

QDPropertyGroup* QDStATag::propertyGroup() {
  QDPropertyGroup* group = QDStData::propertyGroup();
  if (QDProperty* n = group->property(QStringLiteral("name"))) n->setReadOnly(true);
  return group;
}

void QDStATag::edit() { editFile(absolutePath(), m_line); }

void QDStATag::test() {
  auto* project = qobject_cast<QDStProject*>(this->project());
  if (!project) {
    qCWarning(lcModelTrace, "QDStTestedTag::test No Project Found");
    return;
  }
  if (!project->currentConfiguration()) {
    qCWarning(lcModelTrace, "QDStTestedTag::test No Current Configuration Found");
    return;
  }
  QDStUserInterface* ui = QDStUserInterface::current();
  QDStData* target = nullptr;
  if (isDirectlyTestable()) {
    target = this;
  } else if (QDStATag* p = directlyTestableParent()) {
    if (ui->question(caption(), tr("%1\n\nThe test script will be generated for its parent: %2.\nDo you want to continue?")
                                    .arg(name(), p->name())) != QDStUserInterface::Yes)
      return;
    target = p;
  } else if (!file()) {
    ui->message(QDStUserInterface::Warning, caption(),
                tr("%1\n\nUnable to find a testable parent component for this method.").arg(name()), true);
    return;
  } else {
    if (ui->question(caption(), tr("%1\n\nThe test script will be generated for its file: %2.\nDo you want to continue?")
                                    .arg(name(), file()->name())) != QDStUserInterface::Yes)
      return;
    target = file();
  }
  if (g_testWizard)
    g_testWizard(target);
  else
    ui->message(QDStUserInterface::Warning, caption(), tr("%1\n\nNo test wizard is installed.").arg(target->name()),
                true);
}

void QDStATag::setTestWizard(TestWizard wizard) { g_testWizard = wizard; }

// --- QDStTestedTag ---

QDStTestedTag::QDStTestedTag(const QString& name, const QString& icon, const QString& filePath, int line,
                             QDStData* parent, QDStData* after)
    : QDStATag(name, icon, filePath, line, parent, after) {}

QDStTestedTag::QDStTestedTag(const QDomElement& element, int version, QDStData* parent, QDStData* after)
    : QDStATag(element.firstChildElement(), version, parent, after) {
  CHECK_TAG(element, QStringLiteral("tested_tag"));
}

void QDStTestedTag::write(QTextStream& s, int level) {
  openTag(s, level, "tested_tag");
  QDStATag::write(s, level + 1);
  closeTag(s, level, "tested_tag");
}

// --- classes ---

QDStAClassTag::QDStAClassTag(const QString& name, const QString& filePath, int line, QDStData* parent,
                             QDStData* after)
    : QDStTestedTag(name, QStringLiteral("class_xpm"), filePath, line, parent, after) {}

QDStAClassTag::QDStAClassTag(const QDomElement& element, int version, QDStData* parent, QDStData* after)
    : QDStTestedTag(element.firstChildElement(), version, parent, after) {
  if (CHECK_TAG(element, QStringLiteral("class"))) {
    const QDomElement inherits = childNamed(element, "inherits");
    if (!inherits.isNull()) m_inherits = xmlValueToStringList(inherits.text());
  }
  setQualifier(qualifier());
}

QDStAClassTag* QDStAClassTag::ofClass() const {
  QDStData* p = parent();
  return p && p->inherits("QDStAClassTag") ? static_cast<QDStAClassTag*>(p) : nullptr;
}

QString QDStAClassTag::qualifiedName() const {
  return prefixedName({QStringLiteral("QDStAPackageTag"), QStringLiteral("QDStAClassTag")},
                      language() == QDStFile::LanguageJava ? QStringLiteral(".") : QStringLiteral("::"), true);
}

void QDStAClassTag::setQualifier(int q) {
  QDStATag::setQualifier(q);
  setIcon(q & QualPrivate ? QStringLiteral("class_private_xpm")
          : q & QualProtected ? QStringLiteral("class_protected_xpm")
                              : QStringLiteral("class_xpm"));
}

bool QDStAClassTag::isTestable() const {
  QDStFile* f = file();
  return !(f && f->qualifier() == QualJavaTestScript);
}

QStringList QDStAClassTag::stubbableFiles() const {
  QStringList list = QDStATag::stubbableFiles();
  if (QDStFile* f = file()) {
    list.removeAll(f->absolutePath());
    for (const QString& s : f->sourceFiles()) list.removeAll(s);
    for (const QString& h : f->headerFiles()) list.removeAll(h);
  }
  return list;
}

void QDStAClassTag::write(QTextStream& s, int level) {
  openTag(s, level, "class");
  QDStTestedTag::write(s, level + 2);
  if (!m_inherits.isEmpty()) toStream(s, QStringLiteral("inherits"), stringListToXMLValue(m_inherits), level + 2);
  closeTag(s, level, "class");
}

// --- structures ---

QDStAStructTag::QDStAStructTag(const QString& name, const QString& filePath, int line, QDStData* parent,
                               QDStData* after)
    : QDStTestedTag(name, QStringLiteral("structure_xpm"), filePath, line, parent, after) {}

QDStAStructTag::QDStAStructTag(const QDomElement& element, int version, QDStData* parent, QDStData* after)
    : QDStTestedTag(element.firstChildElement(), version, parent, after) {
  CHECK_TAG(element, QStringLiteral("struct"));
  setIcon(QStringLiteral("structure_xpm"));
}

QString QDStAStructTag::qualifiedName() const {
  return prefixedName({QStringLiteral("QDStAPackageTag"), QStringLiteral("QDStAClassTag")},
                      language() == QDStFile::LanguageJava ? QStringLiteral(".") : QStringLiteral("::"), true);
}

bool QDStAStructTag::isARootItem() const { return !(parent() && parent()->inherits("QDStAClassTag")); }

void QDStAStructTag::write(QTextStream& s, int level) {
  openTag(s, level, "struct");
  QDStTestedTag::write(s, level + 2);
  closeTag(s, level, "struct");
}

// --- packages ---

QDStAPackageTag::QDStAPackageTag(const QString& name, const QString& filePath, int line, QDStData* parent,
                                 QDStData* after)
    : QDStTestedTag(name, QStringLiteral("package_xpm"), filePath, line, parent, after) {}

QDStAPackageTag::QDStAPackageTag(const QDomElement& element, int version, QDStData* parent, QDStData* after)
    : QDStTestedTag(element.firstChildElement(), version, parent, after) {
  if (CHECK_TAG(element, QStringLiteral("package"))) {
    const QDomElement complete = childNamed(element, "complete_name");
    if (!complete.isNull()) setQualifiedName(xmlValueToString(complete.text()));
  }
  setQualifier(qualifier());
}

QString QDStAPackageTag::qualifiedName() const {
  if (!isQualifiedFromParent()) return storedQualifiedName();
  return prefixedName({QStringLiteral("QDStAPackageTag")},
                      language() == QDStFile::LanguageAda ? QStringLiteral(".") : QStringLiteral("::"), true);
}

void QDStAPackageTag::setQualifier(int q) {
  QDStATag::setQualifier(q);
  setIcon((q & QualNamespace) || (q & QualPackage) ? QStringLiteral("namespace_xpm")
          : q & QualDeclaration                     ? QStringLiteral("package_spec_xpm")
                                                    : QStringLiteral("package_xpm"));
}

bool QDStAPackageTag::isTestable() const { return !(qualifier() & (QualNamespace | QualPackage)); }
bool QDStAPackageTag::isARootItem() const { return parent() && parent()->inherits("QDStFile"); }

QStringList QDStAPackageTag::stubbableFiles() const {
  qCWarning(lcModelTrace, "QDStAPackageTag::stubbableFiles called");
  return {};
}

void QDStAPackageTag::write(QTextStream& s, int level) {
  openTag(s, level, "package");
  QDStTestedTag::write(s, level + 1);
  if (!isQualifiedFromParent())
    toStream(s, QStringLiteral("complete_name"), stringToXMLValue(storedQualifiedName()), level + 1);
  closeTag(s, level, "package");
}

// --- functions ---

QDStAFunctionTag::QDStAFunctionTag(const QString& name, const QString& filePath, int line, QDStData* parent,
                                   QDStData* after)
    : QDStTestedTag(name, QStringLiteral("function_xpm"), filePath, line, parent, after) {}

QDStAFunctionTag::QDStAFunctionTag(const QString& name, const QString& icon, const QString& filePath, int line,
                                   QDStData* parent, QDStData* after)
    : QDStTestedTag(name, icon, filePath, line, parent, after) {}

QDStAFunctionTag::QDStAFunctionTag(const QDomElement& element, int version, QDStData* parent, QDStData* after)
    : QDStTestedTag(element.firstChildElement(), version, parent, after) {
  CHECK_TAG(element, QStringLiteral("function"));
}

QString QDStAFunctionTag::qualifiedName() const {
  if (!isQualifiedFromParent()) return storedQualifiedName();
  return prefixedName({QStringLiteral("QDStAPackageTag")}, QStringLiteral("."), true);
}

QDStAFunctionTag* QDStAFunctionTag::counterpart(int bit) const {
  if (qualifier() & bit) return const_cast<QDStAFunctionTag*>(this);
  QDStRootFolder* root = rootFolderOf(this);
  if (!root) return nullptr;
  const QString mine = qualifiedName();
  for (QDStData* d : root->childrenOfClass("QDStAFunctionTag", true)) {
    auto* f = static_cast<QDStAFunctionTag*>(d);
    if ((f->qualifier() & bit) && f->qualifiedName() == mine) return f;
  }
  return nullptr;
}

QDStAFunctionTag* QDStAFunctionTag::declaration() const { return counterpart(QualDeclaration); }
QDStAFunctionTag* QDStAFunctionTag::implementation() const { return counterpart(QualBody); }

QDStATag* QDStAFunctionTag::ofPackage() const {
  QDStData* p = parent();
  while (p && qstrcmp(p->metaObject()->className(), "QDStAFunctionTag") == 0) p = p->parent();
  return p && qstrcmp(p->metaObject()->className(), "QDStAPackageTag") == 0 ? static_cast<QDStATag*>(p) : nullptr;
}

bool QDStAFunctionTag::isDirectlyTestable() const { return language() != QDStFile::LanguageAda; }
bool QDStAFunctionTag::isARootItem() const { return parent() && parent()->inherits("QDStFile"); }

QStringList QDStAFunctionTag::stubbableFiles() const {
  QStringList list = QDStATag::stubbableFiles();
  if (QDStFile* f = file()) list.removeAll(f->absolutePath());
  QStringList out;
  for (const QString& s : list)
    if (QDStFile::fileType(s) != QDStFile::HeaderFileType) out.append(s);
  return out;
}

QDPropertyGroup* QDStAFunctionTag::propertyGroup() {
  QDPropertyGroup* group = QDStATag::propertyGroup();
  if (language() == QDStFile::LanguageAda) return group;
  if (QDProperty* old = group->property(QStringLiteral("signature"))) {
    group->removeChild(old);
    delete old;
  }
  auto* sig = new QDPropertyAttrLineEdit(QStringLiteral("signature"), signatureAttribute());
  sig->setName(tr("Signature"));
  sig->setReadOnly(true);
  group->addChild(sig);
  return group;
}

void QDStAFunctionTag::editDeclaration() {
  if (QDStAFunctionTag* d = declaration()) {
    d->edit();
    return;
  }
  QDStUserInterface::current()->message(QDStUserInterface::Warning, caption(),
                                        tr("%1\nUnable to find the declaration of the function").arg(name()), true);
}

void QDStAFunctionTag::editImplementation() {
  if (QDStAFunctionTag* i = implementation()) {
    i->edit();
    return;
  }
  QDStUserInterface::current()->message(QDStUserInterface::Warning, caption(),
                                        tr("%1\nUnable to find the implementation of the function ").arg(name()), true);
}

void QDStAFunctionTag::write(QTextStream& s, int level) {
  openTag(s, level, "function");
  QDStTestedTag::write(s, level + 1);
  closeTag(s, level, "function");
}

// --- methods ---

QDStAMethodTag::QDStAMethodTag(const QString& name, const QString& completeName, const QString& filePath, int line,
                               QDStData* parent, QDStData* after)
    : QDStAFunctionTag(name, QStringLiteral("function_xpm"), filePath, line, parent, after) {
  const QString separator = QDStFile::languageType(fileKey()) == QDStFile::LanguageJava ? QStringLiteral(".")
                                                                                         : QStringLiteral("::");
  setQualifiedName(completeName + separator + name);
}

QDStAMethodTag::QDStAMethodTag(const QDomElement& element, int version, QDStData* parent, QDStData* after)
    : QDStAFunctionTag(element.firstChildElement(), version, parent, after) {
  if (CHECK_TAG(element, QStringLiteral("method"))) {
    const QDomElement complete = childNamed(element, "complete_name");
    if (!complete.isNull()) setQualifiedName(xmlValueToString(complete.text()));
  }
  setQualifier(qualifier());
}

QString QDStAMethodTag::classPrefix() const {
  const QString q = qualifiedName();
  const QString separator = language() == QDStFile::LanguageJava ? QStringLiteral(".") : QStringLiteral("::");
  const qsizetype at = q.lastIndexOf(separator);
  return at < 0 ? QString() : q.left(at);
}

QDStAClassTag* QDStAMethodTag::ofClass() const {
  for (QDStData* a = parent(); a; a = a->parent())
    if (a->inherits("QDStAClassTag")) return static_cast<QDStAClassTag*>(a);
  QDStRootFolder* root = rootFolderOf(this);
  if (!root) return nullptr;
  const QString prefix = classPrefix();
  for (QDStData* d : root->childrenOfClass("QDStAClassTag", true))
    if (d->name() == prefix) return static_cast<QDStAClassTag*>(d);
  return nullptr;
}

void QDStAMethodTag::setQualifier(int q) {
  QDStATag::setQualifier(q);
  if (q & QualPrivate)
    setIcon(QStringLiteral("method_private_xpm"));
  else if (q & QualProtected)
    setIcon(QStringLiteral("method_protected_xpm"));
}

bool QDStAMethodTag::isDirectlyTestable() const {
  auto publicConcrete = [this] { return (qualifier() & QualPublic) && !(qualifier() & QualAbstract); };
  bool t;
  if (qualifier() & QualDeclaration)
    t = publicConcrete();
  else if (QDStAFunctionTag* d = declaration(); d && d != this)
    t = d->isDirectlyTestable();
  else
    t = publicConcrete();
  QDStAClassTag* c = ofClass();
  return t && c && c->isDirectlyTestable();
}

void QDStAMethodTag::write(QTextStream& s, int level) {
  openTag(s, level, "method");
  QDStAFunctionTag::write(s, level + 1);
  toStream(s, QStringLiteral("complete_name"), stringToXMLValue(qualifiedName()), level + 1);
  closeTag(s, level, "method");
}
