// The macro language in the context of a project item.
#include "projectfiles/qdstnodeanalysemacro.h"

#include "project/qdstconfiguration.h"
#include "project/qdstnode.h"
#include "project/qdstproject.h"
#include "project/qdstui.h"

#include <QCoreApplication>
#include <QDir>

namespace {
bool g_unattended = false;
int g_refused = 0;

QString tr(const char* text) { return QCoreApplication::translate("QDStNodeAnalyseMacro", text); }

// Whether the text holds anything the macro language would rewrite.
bool callsMacro(const QString& text) {
  for (qsizetype i = 0; i + 1 < text.size(); ++i) {
    const QChar c = text[i], d = text[i + 1];
    if (c == u'@' && d == u'@') return true;
    if (c == u'$' && (d == u'$' || d == u'(' || d.isLetterOrNumber() || d == u'_' || d == u'-')) return true;
  }
  return false;
}
}  // namespace

void QDStNodeAnalyseMacro::setUnattended(bool on) { g_unattended = on; }
bool QDStNodeAnalyseMacro::unattended() { return g_unattended || QDStProject::modeBatch(); }
int QDStNodeAnalyseMacro::refusedCount() { return g_refused; }

QString QDStNodeAnalyseMacro::expand(const QString& text, const QString& caption) {
  if (!callsMacro(text)) return text;
  // The analyser drops line ends: each line is expanded on its own.
  QStringList lines = text.split(u'\n');
  for (QString& line : lines)
    if (callsMacro(line)) line = analyse(line, caption);
  return lines.join(u'\n');
}

void QDStNodeAnalyseMacro::macroValue(QString& result, int& code) {
  auto* project = m_item ? qobject_cast<QDStProject*>(m_item->project()) : nullptr;
  QDStNode* node = QDStNode::toNode(m_item);
  QDStConfiguration* conf = node ? node->currentConfiguration() : nullptr;
  switch (code) {
    case WspName:
    case PrjName: result = project ? project->name() : QString(); break;
    case WspDir:
    case PrjDir: result = project ? project->directory() : QString(); break;
    case WspPath:
    case PrjPath: result = project ? project->path() : QString(); break;
    case NodeName: result = m_item ? m_item->name() : QString(); break;
    case BinDir: result = QDStData::binaryDir(); break;
    case TargetDir:
      result = conf ? conf->property(QStringLiteral("targetFullPath")).toString() : QString();
      break;
    case OutDir:
      result = conf && node ? node->determineAbsolutePathFile(conf->property(QStringLiteral("outdir")).toString())
                            : QString();
      break;
    case Perl: result = QDStData::perlCommand().join(u' '); break;
    default: result.clear(); break;
  }
}

void QDStNodeAnalyseMacro::macroDialog(QString& result, int& code, const QStringList& args, const QString& caption) {
  if (unattended()) {
    m_failed = true;
    ++g_refused;
    const QString name = code == Prompt ? QStringLiteral("@@PROMPT") : code == Editor ? QStringLiteral("@@EDITOR")
                                                                                       : QStringLiteral("@@OPEN");
    QDStData::displayMessage(QDStData::MessageConsole,
                             tr("%1('%2'): no user to answer in an unattended run; the macro gives an empty text\n")
                                 .arg(name, args.value(0)));
    result.clear();
    return;
  }
  QDStUserInterface* ui = QDStUserInterface::current();
  if (code == Prompt) {
    result = ui->askText(caption, args.value(0));
    if (result.isNull()) m_failed = true;
    return;
  }
  const QStringList files = ui->askOpenFileNames(caption, QDir::currentPath(), args);
  result = files.join(u' ');
}

void QDStNodeAnalyseMacro::macroError(const QString& message) {
  QDStData::displayMessage(QDStData::MessageConsole, message + u'\n');
}
