// What the two profiling viewers' windows do alike.
#include "qdprofview.h"

#include "project/qdstplugin.h"
#include "repdoc/dexporthtml.h"
#include "toolkit/qdinstall.h"

#include <QCoreApplication>

QString profLibraryDir(StudioInterface* studio) {
  const QString dir = studio ? studio->libraryDir() : QString();
  return dir.isEmpty() ? QDInstall::libraryDir() : dir;
}

QString profPixmapDir(StudioInterface* studio) {
  const QString dir = studio ? studio->pixmapDir() : QString();
  return dir.isEmpty() ? QDInstall::pixmapDir() : dir;
}

QString profTraceConfigurationFile(StudioInterface* studio) {
  const QString install = studio ? studio->installDir() : QString();
  return (install.isEmpty() ? QDInstall::libraryDir() : install + QStringLiteral("/lib")) +
         QStringLiteral("/tracer.tcf");
}

QString profMessageLine(const QString& kindWord, const QString& message, const QString& file, int line, int column) {
  QString text;
  if (!file.isNull()) text += file + u':';
  if (line) text += QString::number(line) + u':';
  if (column) text += QString::number(column) + u':';
  return text + kindWord + message;
}

QRegularExpression profSearchExpression(const QRegExp& expression) {
  QString pattern = expression.pattern();
  if (expression.patternSyntax() == QRegExp::Wildcard || expression.patternSyntax() == QRegExp::WildcardUnix)
    pattern = QRegularExpression::wildcardToRegularExpression(pattern, QRegularExpression::UnanchoredWildcardConversion);
  else if (expression.patternSyntax() == QRegExp::FixedString)
    pattern = QRegularExpression::escape(pattern);
  return QRegularExpression(pattern, expression.caseSensitivity() == Qt::CaseInsensitive
                                         ? QRegularExpression::CaseInsensitiveOption
                                         : QRegularExpression::NoPatternOption);
}

void profExportDialog(DDocument* document, StudioInterface* studio, QWidget* parent) {
  auto* dialog = new DExportHtmlDialog(document, profLibraryDir(studio) + QStringLiteral("/dhtml.cfg"), parent);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setPixmapDir(profPixmapDir(studio));
  dialog->setHTMLWriter(new QDViewerHTMLWriter(), true);
  dialog->show();
}

void profExportHtml(DDocument* document, StudioInterface* studio, const QString& directory,
                    QDIProgressMonitor* progress, QDILogMonitor* log) {
  DExportHtml exporter(directory, profLibraryDir(studio) + QStringLiteral("/dhtml.cfg"));
  exporter.setPixmapDir(profPixmapDir(studio));
  QDViewerHTMLWriter writer;
  writer.setBaseForLink(directory);
  exporter.setHTMLWriter(&writer);
  if (document) exporter.generate(document, progress, log);
}

bool profSortLink(const QString& target, const char* context, int* key, bool* up, bool* valid) {
  static const QRegularExpression sortLink(QStringLiteral("^sort:(\\d):(\\d+)$"));
  const auto m = sortLink.match(target);
  if (!m.hasMatch()) return false;
  *valid = false;
  bool ok = false;
  *key = m.captured(2).toInt(&ok);
  if (!ok) {
    qWarning("%s", qPrintable(QCoreApplication::translate(context, "sort:up:key: Error: key to int conversion failed")));
    return true;
  }
  const QString u = m.captured(1);
  if (u != QLatin1String("1") && u != QLatin1String("0")) {
    qWarning("%s", qPrintable(QCoreApplication::translate(context, "sort:up:key: Error: up to bool conversion failed")));
    return true;
  }
  *up = u == QLatin1String("1");
  *valid = true;
  return true;
}
