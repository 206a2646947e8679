// The HTML writer of report documents: links to other report files, to
// source lines and to the documents of other open reports become links
// between the exported pages; the report files linked to are collected so
// that the export writes them too.
#pragma once

#include "repdoc/dhtmlwriter.h"

#include <QStringList>

#include <functional>

class DLink;
class QDILogMonitor;
class QDIProgressMonitor;
class QDReporterData;
class QDReporterNode;

class QDReporterHTMLWriter : public DHTMLWriter {
public:
  using NodeOfLink = std::function<QDReporterNode*(DLink*)>;
  QDReporterHTMLWriter(const QList<QDReporterData*>& reports, NodeOfLink nodeOfLink,
                       QDIProgressMonitor* progress = nullptr, QDILogMonitor* log = nullptr);
  // The directory source paths are made relative to (cleaned, native separators); empty: kept as they are.
  void setBaseForLink(const QString& path);
  QString baseForLink() const { return m_base; }
  QStringList xrdLinkedFiles() const { return m_linked; }
  void setXrdLinkedFiles(const QStringList& files) { m_linked = files; }
  // The page a report file is exported as: its name up to the first "." and the HTML extension.
  QString getHtmlFilenameForXrd(const QString& path) const;
  QDIProgressMonitor* progressMonitor() const { return m_progress; }
  QDILogMonitor* logMonitor() const { return m_log; }
  void doLink(DItem* item) override;

private:
  QString m_base;
  QList<QDReporterData*> m_reports;
  QStringList m_linked;
  NodeOfLink m_nodeOfLink;
  QDIProgressMonitor* m_progress;
  QDILogMonitor* m_log;
};
