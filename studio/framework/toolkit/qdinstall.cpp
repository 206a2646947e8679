// The installation's layout and the path and file utilities.
#include "toolkit/qdinstall.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTextStream>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

const QChar kSep = u'/';

QString root() {
  QString r = qEnvironmentVariable("KOLVANEDIR");
  if (r.isEmpty()) r = qEnvironmentVariable("DRAVOHOME");
  return r;
}

QString under(const QString& a, const QString& b = QString()) {
  QString path = root() + kSep + a;
  if (!b.isEmpty()) path += kSep + b;
  return path;
}

// The locale name of the messages, without its code set (fr_FR@euro).
QString localeName() {
  QString name;
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    name = qEnvironmentVariable(var);
    if (!name.isEmpty()) break;
  }
  if (name == QLatin1String("C") || name == QLatin1String("POSIX")) return QString();
  const qsizetype dot = name.indexOf(u'.');
  if (dot >= 0) {
    const qsizetype at = name.indexOf(u'@', dot);
    name = name.left(dot) + (at >= 0 ? name.mid(at) : QString());
  }
  return name;
}

}  // namespace

QString QDInstall::installDir(const QString&) {
  const QString r = root();
  return r.isEmpty() ? QString() : r;
}

QString QDInstall::binaryDir(const QString&) {
  QString r = qEnvironmentVariable("DRAVOHOME");
  if (r.isEmpty()) r = qEnvironmentVariable("KOLVANEDIR");
  return r.isEmpty() ? QString() : r + kSep + QLatin1String("bin");
}

QString QDInstall::binarySubDir(const QString&) { return QStringLiteral("bin"); }
QString QDInstall::helpDir(const QString&) { return under(QStringLiteral("doc")); }
QString QDInstall::targetDir(const QString&) { return under(QStringLiteral("targets")); }
QString QDInstall::pluginsDir(const QString&) { return under(QStringLiteral("plugins")); }
QString QDInstall::libraryDir(const QString&) { return under(librarySubDir()); }
QString QDInstall::pixmapDir(const QString&) { return under(pixmapSubDir()); }
QString QDInstall::exampleDir(const QString&) { return under(exampleSubDir()); }
QString QDInstall::scriptsDir(const QString&) { return under(scriptsSubDir()); }
QString QDInstall::syntaxDir(const QString&) { return under(syntaxSubDir()); }
QString QDInstall::toolsDir(const QString&) { return under(toolsSubDir()); }
QString QDInstall::perlDir(const QString&) { return under(QStringLiteral("lib/perl")); }

QString QDInstall::localeDir(const QString&) {
  static const QString dir = under(localeSubDir());
  return dir;
}

QStringList QDInstall::pluginsDirList(const QString&) {
  QStringList list;
  const QDir dir(pluginsDir());
  for (const QString& name : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
    list << dir.path() + kSep + name;
  return list;
}

QString QDInstall::temporaryDir() {
  const QString system = QDir::tempPath();
  if (!system.isEmpty()) return system;
  const QString temp = qEnvironmentVariable("TEMP");
  return temp.isEmpty() ? QDir::currentPath() : temp;
}

QString QDInstall::librarySubDir() { return QStringLiteral("lib"); }
QString QDInstall::pixmapSubDir() { return QStringLiteral("lib/pixmap"); }
QString QDInstall::scriptsSubDir() { return QStringLiteral("lib/scripts"); }
QString QDInstall::syntaxSubDir() { return QStringLiteral("lib/syntax"); }
QString QDInstall::toolsSubDir() { return QStringLiteral("lib/tools"); }
QString QDInstall::localeSubDir() { return QStringLiteral("lib/locale"); }
QString QDInstall::exampleSubDir() { return QStringLiteral("examples"); }

QStringList QDInstall::perlCommand(const QString&) {
  const QString own = binaryDir() + kSep + QLatin1String("Kolvaneperl");
  QString perl = own;
  if (binaryDir().isEmpty() || !QFileInfo(own).isExecutable()) {
    perl = QStandardPaths::findExecutable(QStringLiteral("perl"));
    if (perl.isEmpty()) perl = QStringLiteral("perl");
  }
  return {perl, QLatin1String("-I") + QDFileUtil::shortPath(perlDir())};
}

// --- QDFileUtil ---

QString QDFileUtil::generateFilename(const QString& text) {
  QString out = text;
  for (QChar& c : out)
    if (QStringView(u"/+*?~|,:\"'` ").contains(c)) c = u'_';
  return out;
}

QString QDFileUtil::findInPath(const QString& program) {
  const QFileInfo self(program);
  if (self.isFile()) return QDir::toNativeSeparators(self.absolutePath());
  if (!qEnvironmentVariableIsSet("PATH")) return QString();
  for (const QString& entry : qEnvironmentVariable("PATH").split(u':', Qt::SkipEmptyParts)) {
    const QFileInfo candidate(entry + kSep + program);
    if (candidate.isFile()) return QDir::toNativeSeparators(candidate.absolutePath());
  }
  qWarning("FATAL ERROR: unable to find directory of binary");
  return QString();
}

void QDFileUtil::pathToStringList(const QString& path, QStringList& list) {
  list = path.split(kSep, Qt::SkipEmptyParts);
}

bool QDFileUtil::mkdir(const QString& path) {
  QStringList parts;
  pathToStringList(path, parts);
  QString current = path.startsWith(kSep) ? QString(kSep) : QString();
  for (const QString& part : parts) {
    current += part;
    if (!QFileInfo(current).isDir() && !QDir().mkdir(current)) return false;
    current += kSep;
  }
  return true;
}

QString QDFileUtil::absPathToRelative(const QString& base, const QString& path) {
  QStringList b, p;
  pathToStringList(base, b);
  pathToStringList(path, p);
  if (b.isEmpty() || p.isEmpty() || b.first() != p.first()) return path;
  qsizetype i = 0;
  while (i < b.size() && i < p.size() && b[i] == p[i]) ++i;
  QString rest;
  for (qsizetype k = i; k < p.size(); ++k) rest += kSep + p[k];
  if (i == b.size()) return QLatin1Char('.') + rest;
  QStringList ups;
  for (qsizetype k = i; k < b.size(); ++k) ups << QStringLiteral("..");
  return ups.join(kSep) + rest;
}

QString QDFileUtil::perlDirPath(const QString& path) {
  QString out = path;
  return out.replace(u'\\', QLatin1String("\\\\"));
}

QString QDFileUtil::shortPath(const QString& path) {
  return QDir::toNativeSeparators(path);
}

QString QDFileUtil::longPath(const QString& path) {
  if (!path.contains(u'~')) return cleanDirPath(path);
  QString dir = cleanDirPath(path);
  QString fileName;
  if (QFileInfo(dir).isFile()) {
    const qsizetype slash = dir.lastIndexOf(kSep);
    fileName = dir.mid(slash + 1);
    dir = slash >= 0 ? dir.left(slash) : QString();
  }
  QString result;
  qsizetype i = 0;
  while (i < dir.size() && (dir[i] == u'.' || dir[i] == kSep)) result += dir[i++];
  static const QRegularExpression shortDir(QStringLiteral("^.*~\\d+$"));
  for (const QString& component : dir.mid(i).split(kSep, Qt::SkipEmptyParts)) {
    QString chosen = component;
    if (shortDir.match(component).hasMatch()) {
      const QString head = component.left(component.indexOf(u'~'));
      const QDir here(result.isEmpty() ? QStringLiteral(".") : result);
      for (const QString& sub : here.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (sub.startsWith(head, Qt::CaseInsensitive) && shortPath(here.filePath(sub)).endsWith(component)) {
          chosen = sub;
          break;
        }
      }
    }
    result += chosen + kSep;
  }
  if (fileName.isEmpty()) return result;
  static const QRegularExpression shortFile(QStringLiteral("^.*~\\d+\\..*$"));
  if (shortFile.match(fileName).hasMatch()) {
    const QString pattern = fileName.left(fileName.indexOf(u'~')) + u'*' + fileName.mid(fileName.lastIndexOf(u'.'));
    QDir here(result);
    here.setNameFilters({pattern});
    here.setFilter(QDir::Files);
    for (const QString& name : here.entryList())
      if (shortPath(here.filePath(name)).endsWith(fileName)) return result + name;
  }
  return result + fileName;
}

QStringList QDFileUtil::matchWildcard(const QString& pattern) {
  const QFileInfo info(pattern);
  QDir dir(info.path());
  dir.setNameFilters({info.fileName()});
  dir.setFilter(QDir::Files | QDir::NoDotAndDotDot);
  QStringList list;
  for (const QString& name : dir.entryList(QDir::NoFilter, QDir::Name)) {
    const QString full = info.path() + kSep + name;
    if (QFileInfo(full).isFile()) list << full;
  }
  if (list.isEmpty()) list << pattern;
  return list;
}

QString QDFileUtil::generateTempFilename(const QString& prefix) {
  static int counter = 0;
  for (int attempt = 0; attempt < 100000; ++attempt) {
    const QString name = prefix + QString::number(++counter);
    const int fd = ::open(QFile::encodeName(name).constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (fd >= 0) {
      ::close(fd);
      qWarning("temp filename = %s", qPrintable(name));
      return name;
    }
    if (errno != EEXIST) return QString();
  }
  return QString();
}

QString QDFileUtil::cleanDirPath(const QString& path) {
  return QDir::toNativeSeparators(QDir::cleanPath(path));
}

QString QDFileUtil::fileExistsForLocale(const QString& file, const QString& directory) {
  const QFileInfo info(file);
  QString base;
  QString ext;
  if (info.isDir()) {
    base = file;
  } else {
    // Without a directory the file's own directory is taken once (not
    // joined with its relative directory a second time).
    base = (directory.isNull() ? info.absolutePath() : directory + kSep + info.path()) + kSep +
           info.completeBaseName();
    if (!info.suffix().isEmpty()) ext = QLatin1Char('.') + info.suffix();
  }
  QString locale = localeName();
  for (;;) {
    const QString candidate = locale.isEmpty() ? base + ext : base + u'_' + locale + ext;
    if (QFileInfo::exists(candidate)) return candidate;
    if (locale.contains(u'@'))
      locale.truncate(locale.indexOf(u'@'));
    else if (locale.contains(u'_'))
      locale.truncate(locale.indexOf(u'_'));
    else if (locale.isEmpty())
      return QString();
    else
      locale.chop(1);
  }
}

void QDFileUtil::perlString(QTextStream& out, const QString& name, const QString& value) {
  QString quoted = value;
  quoted.replace(u'\\', QLatin1String("\\\\")).replace(u'\'', QLatin1String("\\'"));
  out << '$' << name << " = '" << quoted << "';\n";
}

void QDFileUtil::perlPath(QTextStream& out, const QString& name, const QString& path) {
  perlString(out, name, path);
}

FILE* QDFileUtil::fopen(const QString& path, const char* mode) {
  if (path.isEmpty()) return nullptr;
  return std::fopen(QFile::encodeName(path).constData(), mode);
}

int QDFileUtil::open(const QString& path, int flags) {
  if (path.isEmpty()) return -1;
  return ::open(QFile::encodeName(path).constData(), flags, 0666);
}

bool QDFileUtil::copyFile(const QString& source, const QString& destination) {
  QFile in(source);
  if (!in.open(QIODevice::ReadOnly)) return false;
  QSaveFile out(destination);
  if (!out.open(QIODevice::WriteOnly)) return false;
  while (!in.atEnd()) {
    QByteArray line = in.readLine();
    if (line.isEmpty() && in.error() != QFileDevice::NoError) {
      out.cancelWriting();
      return false;
    }
    if (!line.endsWith('\n')) line += '\n';
    if (out.write(line) != line.size()) {
      out.cancelWriting();
      return false;
    }
  }
  if (in.error() != QFileDevice::NoError) {
    out.cancelWriting();
    return false;
  }
  return out.commit();
}

bool QDFileUtil::removeDirectory(const QString& directory) {
  QDir dir(directory);
  for (const QFileInfo& entry : dir.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
    if (entry.isDir() && !entry.isSymLink()) {
      if (!removeDirectory(entry.filePath())) return false;
    } else if (!QFile::remove(entry.filePath())) {
      return false;
    }
  }
  return QDir().rmdir(directory);
}

QStringList splitWithEscapes(const QString& separator, const QString& text) {
  QStringList fields;
  if (separator.isEmpty()) return {text};
  QString work = text;
  qsizetype start = 0;
  qsizetype from = 0;
  for (;;) {
    const qsizetype at = work.indexOf(separator, from);
    if (at < 0) break;
    if (at > 0 && work[at - 1] == u'\\') {
      work.remove(at - 1, 1);
      from = at - 1 + 2;  // the character after the escaped separator never splits
      continue;
    }
    fields << work.mid(start, at - start);
    start = from = at + separator.size();
  }
  if (start < work.size()) fields << work.mid(start);
  return fields;
}
