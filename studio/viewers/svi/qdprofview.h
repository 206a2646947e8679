// What the two profiling viewers' windows do alike: the install layout
// behind the studio's directories, the messages of the trace core as one
// line, the find expression, HTML export and the sort links of their
// reports. Each viewer compiles its own copy.
#pragma once

#include "repdoc/ditem.h"

#include <QRegExp>
#include <QRegularExpression>
#include <QString>

class QDILogMonitor;
class QDIProgressMonitor;
class QWidget;
class StudioInterface;

// The studio's library and pixmap directories, the install layout's without one.
QString profLibraryDir(StudioInterface* studio);
QString profPixmapDir(StudioInterface* studio);
// The trace configuration file of the installation.
QString profTraceConfigurationFile(StudioInterface* studio);
// "file:line:column:" (each part when known), the kind's word, then the message.
QString profMessageLine(const QString& kindWord, const QString& message, const QString& file, int line, int column);
// The find dialog's expression as the report view searches it.
QRegularExpression profSearchExpression(const QRegExp& expression);
// The non-modal export dialog on the document.
void profExportDialog(DDocument* document, StudioInterface* studio, QWidget* parent);
// Writes the document as HTML into the directory, links made relative to it as it is spelt.
void profExportHtml(DDocument* document, StudioInterface* studio, const QString& directory,
                    QDIProgressMonitor* progress, QDILogMonitor* log);

// A report's "sort:UP:KEY" link: false when the text is no sort link; a
// sort link that cannot be read is reported on the warning channel (context
// the browser's class) and gives `valid` false.
bool profSortLink(const QString& target, const char* context, int* key, bool* up, bool* valid);

// Links `item` under `parent` after `*last` (as the first child when there
// is none) and makes it the last.
template <class T>
T* profChain(T* item, DItem* parent, DItem** last) {
  item->setParent(parent);
  if (*last)
    (*last)->setNext(item);
  else if (DItemContainer* c = parent->toItemContainer(); c && !c->child())
    c->setChild(item);
  *last = item;
  return item;
}
