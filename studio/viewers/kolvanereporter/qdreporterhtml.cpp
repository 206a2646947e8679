// Links of report documents written as links between exported pages.
#include "qdreporterhtml.h"

#include "qdreporterdata.h"

#include "repdoc/dhtmlres.h"
#include "repdoc/ditem.h"
#include "toolkit/qdinstall.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

QDReporterHTMLWriter::QDReporterHTMLWriter(const QList<QDReporterData*>& reports, NodeOfLink nodeOfLink,
                                           QDIProgressMonitor* progress, QDILogMonitor* log)
    : m_reports(reports), m_nodeOfLink(std::move(nodeOfLink)), m_progress(progress), m_log(log) {}

void QDReporterHTMLWriter::setBaseForLink(const QString& path) {
  m_base = path.isEmpty() ? QString() : QDir::toNativeSeparators(QDir::cleanPath(path));
}

namespace {

// The file name up to its first ".".
QString firstBase(const QString& path) { return QFileInfo(path).fileName().section(QLatin1Char('.'), 0, 0); }

}  // namespace

QString QDReporterHTMLWriter::getHtmlFilenameForXrd(const QString& path) const {
  return dHtmlFileName(firstBase(path), config().fileExtension());
}

void QDReporterHTMLWriter::doLink(DItem* item) {
  DLink* link = item->toLink();
  if (!link) return;
  const QString target = link->target();
  static const QRegularExpression sourceLink(QStringLiteral("(.*)line (\\d+)"));
  const QRegularExpressionMatch source = sourceLink.match(target);
  QString href;
  if (source.hasMatch()) {
    QString path = QDir::toNativeSeparators(QDir::cleanPath(source.captured(1).trimmed()));
    if (source.captured(1).trimmed().isEmpty()) path.clear();
    if ((path.isEmpty() || QDir::isRelativePath(path)) && m_nodeOfLink) {
      if (QDReporterNode* node = m_nodeOfLink(link)) path = node->base + path;
    }
    if (!m_base.isEmpty()) path = QDFileUtil::absPathToRelative(m_base, path);
    // An absolute path becomes a file URL, percent-encoded; a relative one a relative reference.
    href = QDir::isAbsolutePath(path) ? QUrl::fromLocalFile(QDir::fromNativeSeparators(path)).toString(QUrl::FullyEncoded)
                                      : QString::fromLatin1(QUrl::toPercentEncoding(QDir::fromNativeSeparators(path), "/"));
  } else if (target.startsWith(QLatin1String("xrdlink://"))) {
    const QString rest = target.mid(10);
    const QString file = rest.section(QLatin1Char('#'), 0, 0);
    href = getHtmlFilenameForXrd(file);
    if (!file.isEmpty() && !m_linked.contains(file)) m_linked.append(file);
  } else {
    QString part1, part2, part3;
    link->split(part1, part2, part3);
    QString base;
    for (const QDReporterData* report : m_reports) {
      if (report->document && report->document->tag() == part3) {
        base = firstBase(report->fileName);
        break;
      }
    }
    href = base.isEmpty() ? QString() : dHtmlFileName(base, config().fileExtension());
  }
  out() << "<a href=\"" << DHTMLValuator::escape(href) << "\">";
  doItemChildren(item);
  out() << "</a>";
}
