// The services, tests and families of a component-test script.
#include "project/nodes/qdstscripttags.h"

#include "toolkit/qdres.h"

#include <QRegularExpression>

void QDStScriptTags::scan(const QString& text) {
  static const QRegularExpression blanks(QStringLiteral("[\\s,]+"));
  for (QString line : text.split(u'\n')) {
    line = line.trimmed();
    if (line.isEmpty() || line.startsWith(u'#') || line.startsWith(QLatin1String("--"))) continue;
    const QStringList words = line.split(blanks, Qt::SkipEmptyParts);
    const QString keyword = words.first().toUpper();
    if (keyword == QLatin1String("SERVICE") && words.size() > 1) {
      services.append({words[1], QStringList()});
    } else if (keyword == QLatin1String("TEST") && words.size() > 1 && !services.isEmpty()) {
      services.last().second.append(words[1]);
    } else if (keyword == QLatin1String("FAMILY")) {
      for (qsizetype i = 1; i < words.size(); ++i)
        if (!families.contains(words[i])) families.append(words[i]);
    }
  }
}

namespace {
// A chain of string values, null when empty.
QDRes* strings(const QStringList& values) {
  QDRes* first = nullptr;
  for (const QString& v : values) {
    auto* s = new QDResString(QByteArray(), v);
    if (first)
      first->append(s);
    else
      first = s;
  }
  return first;
}
}  // namespace

QDRes* QDStScriptTags::toResource() const {
  QDRes* tree = nullptr;
  for (const auto& [service, tests] : services) {
    QDRes* entry = new QDResString(QByteArray(), service);
    if (!tests.isEmpty()) entry->setNext(new QDResList(QByteArray(), strings(tests)));
    if (tree)
      tree->append(entry);
    else
      tree = entry;
  }
  auto* familyList = new QDResList("FAMILY_LIST", strings(families));
  familyList->setNext(new QDResList("SERVICE_TREE", tree));
  return new QDResGroup("SPG_FILE", familyList);
}
