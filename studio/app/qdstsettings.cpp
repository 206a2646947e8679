// Reading and rewriting the studio's settings file.
#include "qdstsettings.h"

#include "toolkit/qdres.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

QString QDStSettings::fileName() {
  return QDir::toNativeSeparators(QDir::homePath() + QStringLiteral("/ravizarized2.ini"));
}

QDRes* QDStSettings::read(const QString& fileName) {
  if (!QFileInfo(fileName).isReadable()) return nullptr;
  // Syntax errors are the user's file's business; the studio starts with defaults.
  QDRes::setErrorHandler([](const QString&, int, int, const QString&) {});
  QDRes* tree = QDRes::read(fileName, false);
  QDRes::setErrorHandler(nullptr);
  return tree;
}

QDRes* QDStSettings::chain(const QList<QDRes*>& entries) {
  QDRes* first = nullptr;
  QDRes* last = nullptr;
  for (QDRes* e : entries) {
    if (!e) continue;
    if (!first)
      first = e;
    else
      last->setNext(e);
    last = e;
  }
  return first;
}

namespace {

// The producers' chain, then the entries of the old file that none of them wrote.
QDResGroup* buildTree(const QString& fileName, const QList<QDResProducer*>& producers) {
  QDRes* first = nullptr;
  QDRes* last = nullptr;
  QSet<QByteArray> written;
  auto append = [&](QDRes* entry) {
    if (!first)
      first = entry;
    else
      last->setNext(entry);
    last = entry;
    while (last->next()) last = last->next();
  };
  for (QDResProducer* p : producers) {
    if (QDRes* entry = p->toResources(QByteArray())) {
      for (QDRes* e = entry; e; e = e->next()) written.insert(e->tag());
      append(entry);
    }
  }
  // Groups of owners absent from this process (a plug-in not loaded this
  // time) stay in the file.
  if (QDRes* old = QDStSettings::read(fileName)) {
    if (QDResGroup* top = old->toResGroup()) {
      QDRes* entry = top->child();
      top->setChild(nullptr);
      while (entry) {
        QDRes* following = entry->next();
        entry->setNext(nullptr);
        if (!entry->tag().isEmpty() && !written.contains(entry->tag())) {
          written.insert(entry->tag());
          append(entry);
        } else {
          delete entry;
        }
        entry = following;
      }
    }
    delete old;
  }
  return new QDResGroup("Resources", first);
}

}  // namespace

QByteArray QDStSettings::text(const QString& fileName, const QList<QDResProducer*>& producers) {
  QDResGroup* tree = buildTree(fileName, producers);
  const QByteArray bytes = QDRes::toText(tree);
  delete tree;
  return bytes;
}

bool QDStSettings::write(const QString& fileName, const QList<QDResProducer*>& producers) {
  // A file the studio cannot read is kept aside rather than lost.
  const QFileInfo info(fileName);
  if (info.exists() && info.size() > 0) {
    QDRes* old = read(fileName);
    if (!old) {
      QFile::remove(fileName + QStringLiteral(".bad"));
      QFile::copy(fileName, fileName + QStringLiteral(".bad"));
    }
    delete old;
  }
  QDResGroup* tree = buildTree(fileName, producers);
  const bool ok = QDRes::writeFile(fileName, tree);
  delete tree;
  return ok;
}
