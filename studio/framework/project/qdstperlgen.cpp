// Perl literals and the common part of an item's environment file.
#include "project/qdstperlgen.h"

#include "project/qdstconfiguration.h"
#include "project/qdstnode.h"
#include "toolkit/qdinstall.h"

#include <QDir>
#include <QRegularExpression>
#include <QTextCodec>
#include <QTextStream>

QString QDStPerlGen::safeStr(const QString& text, QDStData*) {
  if (text.isEmpty()) return QStringLiteral("");
  QString s;
  s.reserve(text.size() + 8);
  for (QChar c : text) {
    if (c == u'\\' || c == u'\'') s.append(u'\\');
    s.append(c);
  }
  return s;
}

QString QDStPerlGen::safePath(const QString& path, QDStData* node) { return safeStr(path, node); }

QString QDStPerlGen::quote(const QString& text) { return u'\'' + safeStr(text) + u'\''; }

QString QDStPerlGen::stringStatement(const QString& name, const QString& text) {
  return u'$' + name + u'=' + quote(text) + QStringLiteral(";\n");
}

QString QDStPerlGen::numberStatement(const QString& name, qint64 value) {
  return u'$' + name + u'=' + QString::number(value) + QStringLiteral(";\n");
}

QString QDStPerlGen::listStatement(const QString& name, const QStringList& items, const QString& separator) {
  QStringList quoted;
  for (const QString& item : items) quoted.append(quote(item));
  return u'@' + name + QStringLiteral("=(") + quoted.join(separator) + QStringLiteral(");\n");
}

bool QDStPerlGen::isVariableName(const QString& name) {
  static const QRegularExpression re(QStringLiteral("\\A[A-Za-z_]\\w*\\z"));
  return re.match(name).hasMatch();
}

void QDStPerlGen::generateEnv(QTextStream& stream, QDStData* item) {
  stream << "$OSNAME='linux';\n"
         << "$PATH_SEPARATOR='/';\n"
         << stringStatement(QStringLiteral("DRAVOHOME"), QDFileUtil::shortPath(QDStData::installDir()))
         << stringStatement(QStringLiteral("BINDIR"), QDFileUtil::shortPath(QDStData::binaryDir()))
         << stringStatement(QStringLiteral("SCRIPTDIR"), QDFileUtil::shortPath(QDStData::scriptsDir()) + u'/')
         << stringStatement(QStringLiteral("WORKING_DIR"), QDir::currentPath());
  if (!item) {
    qWarning(" cannot generate environment no node");
    return;
  }
  QDStData* project = item->project();
  const QString projectName = project ? project->name() : QString();
  const QString projectPath = project ? project->directory() : QString();
  stream << stringStatement(QStringLiteral("PROJECT_NAME"), projectName)
         << stringStatement(QStringLiteral("PROJECT_PATH"), projectPath)
         << stringStatement(QStringLiteral("WORKSPACE_NAME"), projectName)
         << stringStatement(QStringLiteral("WORKSPACE_PATH"), projectPath)
         << stringStatement(QStringLiteral("USERNAME"), QDStData::userName());
  if (project) stream << stringStatement(QStringLiteral("DRAVO_TPM_ROOT"), projectPath);
  stream << numberStatement(QStringLiteral("STUDIO_PORT"), QDStData::port());
  QDStNode* node = QDStNode::toNode(item);
  if (!node) return;
  QDStConfiguration* conf = node->currentConfiguration();
  if (!conf) {
    qWarning(" cannot generate environment no configuration");
    return;
  }
  const int flags = node->executionFlag();
  QString stage;
  const char* order = "cptler";
  for (int bit = 0; bit < 6; ++bit)
    if (flags & (1 << bit)) stage.append(QLatin1Char(order[bit]));
  auto text = [conf](const char* key) { return conf->property(QString::fromLatin1(key)).toString(); };
  auto absolute = [node](const QString& path) { return path.isEmpty() ? path : node->determineAbsolutePathFile(path); };
  // Nodes that stand for a project file name it here.
  const QString fileName = node->property("absolutePath").toString();
  stream << stringStatement(QStringLiteral("CONFIGURATION"), conf->name())
         << ((flags & 0x100) ? "$EXECMODE='DEBUG';\n" : "$EXECMODE='NORMAL';\n")
         << stringStatement(QStringLiteral("STAGE"), stage)
         << stringStatement(QStringLiteral("NAME"), node->name())
         << stringStatement(QStringLiteral("FILENAME"), fileName)
         << stringStatement(QStringLiteral("LOGFILENAME"), node->logFilename())
         << stringStatement(QStringLiteral("INTDIR"), absolute(text("intdir")))
         << stringStatement(QStringLiteral("OUTDIR"), absolute(text("outdir")))
         << stringStatement(QStringLiteral("TDFFILE"), node->tdfFile());
  QTextCodec* codec = QTextCodec::codecForLocale();
  stream << "$MIME_NAME = '" << (codec ? QString::fromLatin1(codec->name()) : QStringLiteral("ISO-8859-1")) << "';\n";
}
