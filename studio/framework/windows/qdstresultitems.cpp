// The result entries of the tests browser.
#include "windows/qdstresultitems.h"

#include "plugins/qdstplugininterfaces.h"
#include "project/qdstnode.h"
#include "project/qdstnodecontainer.h"
#include "project/qdstplugin.h"
#include "toolkit/qdsmallwidgets.h"

#include <QApplication>
#include <QFileInfo>
#include <QMenu>
#include <QRegularExpression>

namespace {

QString menuText(const char* text) { return QApplication::translate("Menu Item Text", text); }

// "S&ource Control": the studio's submenu for its tool, else a disabled entry.
void addSourceControl(QMenu* menu) {
  StudioInterface* studio = QDStData::studioIFace();
  const QString tool = studio ? studio->sourceControlTool() : QString();
  QMenu* sub = tool.isNull() ? nullptr : studio->sourceControlMenu(menu, tool);
  if (sub) {
    sub->setTitle(menuText("S&ource Control"));
    menu->addMenu(sub);
  } else {
    menu->addAction(menuText("S&ource Control"))->setEnabled(false);
  }
}

// A menu whose first entry, in bold, opens the entry's reports.
QMenu* reportMenu(QWidget* parent, const char* label, QDStResultListViewItem* entry) {
  auto* menu = new QMenu(parent);
  QFont bold = menu->font();
  bold.setWeight(QFont::Bold);
  auto* view = new QDFontMenuItem(menuText(label), bold, menu);
  menu->addAction(view);
  QObject::connect(view, &QAction::triggered, entry, &QDStResultListViewItem::viewReport);
  menu->addSeparator();
  addSourceControl(menu);
  return menu;
}

// The interface of a feature, or null; the caller releases it.
template <typename Interface>
Interface* featureInterface(StudioInterface* studio, const QString& feature, const QUuid& id) {
  QUnknownInterface* iface = nullptr;
  studio->queryFeatureInterface(feature, id, &iface);
  auto* wanted = dynamic_cast<Interface*>(iface);
  if (!wanted && iface) iface->release();
  return wanted;
}

}  // namespace

QDStResultListViewItem::QDStResultListViewItem(QTreeWidget* view, QTreeWidgetItem* after, QDStNode* node)
    : QDListViewItem(view, after, QStringLiteral("Results")), m_node(node) {
  setChildIndicatorPolicy(ShowIndicator);
}

QDStResultListViewItem::QDStResultListViewItem(QTreeWidgetItem* parent, QTreeWidgetItem* after, QDStNode* node)
    : QDStResultListViewItem(parent, after, node, QStringLiteral("Results")) {}

QDStResultListViewItem::QDStResultListViewItem(QTreeWidgetItem* parent, QTreeWidgetItem* after, QDStNode* node,
                                               const QString& text)
    : QDListViewItem(parent, after, text), m_node(node) {
  setChildIndicatorPolicy(ShowIndicator);
}

QDStNode* QDStResultListViewItem::node() const { return m_node; }

void QDStResultListViewItem::clear() { qDeleteAll(takeChildren()); }

void QDStResultListViewItem::setOpen(bool open) {
  if (open)
    update();
  else
    clear();
  setExpanded(open);
}

QString QDStResultListViewItem::viewerText(const QString& feature) {
  static const struct {
    const char* feature;
    const char* text;
  } names[] = {{"Tracer", QT_TRANSLATE_NOOP("QDStResultListViewItem", "Runtime Trace")},
               {"Reporter", QT_TRANSLATE_NOOP("QDStResultListViewItem", "Test")},
               {"Ruz", QT_TRANSLATE_NOOP("QDStResultListViewItem", "Static Metrics")},
               {"Tvi", QT_TRANSLATE_NOOP("QDStResultListViewItem", "Performance Profile")},
               {"Duv", QT_TRANSLATE_NOOP("QDStResultListViewItem", "Code Coverage")},
               {"Svi", QT_TRANSLATE_NOOP("QDStResultListViewItem", "Memory Profile")},
               {"Kvx", QT_TRANSLATE_NOOP("QDStResultListViewItem", "Graphic")}};
  for (const auto& n : names)
    if (feature == QLatin1String(n.feature)) return QApplication::translate("QDStResultListViewItem", n.text);
  return QString();
}

void QDStResultListViewItem::update() {
  StudioInterface* studio = QDStData::studioIFace();
  if (!m_node || !studio) return;
  for (const QString& feature : studio->featureList(QDStInterfaceId::viewer)) {
    if (feature == QLatin1String("Tpm")) continue;
    auto* viewer = featureInterface<QDStViewerPlugin>(studio, feature, QDStInterfaceId::viewer);
    if (!viewer) continue;
    auto* info = featureInterface<QDStPluginInformationInterface>(studio, feature, QDStInterfaceId::pluginInformation);
    if (info) {
      QString text = viewerText(feature);
      if (text.isNull()) text = info->pluginName();
      // Each new entry goes first: the entries come in the reverse order of the features.
      new QDStViewerResultListViewItem(this, nullptr, feature, text, viewer->accept().join(u';'), m_node);
      info->release();
    }
    viewer->release();
  }
}

void QDStResultListViewItem::viewReport() {
  if (auto* container = qobject_cast<QDStNodeContainer*>(m_node.data()))
    container->openReportByName(QStringLiteral("All_Report"), true);
}

QMenu* QDStResultListViewItem::popupMenu(QWidget* parent) { return reportMenu(parent, "&View All Reports", this); }

QStringList QDStResultListViewItem::vcsItems() { return m_node ? m_node->vcsItems() : QStringList(); }

QDStViewerResultListViewItem::QDStViewerResultListViewItem(QTreeWidgetItem* parent, QTreeWidgetItem* after,
                                                           const QString& feature, const QString& text,
                                                           const QString& patterns, QDStNode* node)
    : QDStResultListViewItem(parent, after, node, text), m_feature(feature), m_patterns(patterns) {}

void QDStViewerResultListViewItem::setOpen(bool open) {
  if (open)
    update();
  else
    clear();
  setExpanded(open);
}

void QDStViewerResultListViewItem::update() {
  QDStNode* n = node();
  if (!n) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  QStringList outputs;
  n->listOutFileNames(outputs);
  QStringList files;
  for (const QString& pattern : m_patterns.split(u';', Qt::SkipEmptyParts)) {
    const QRegularExpression wildcard(
        QRegularExpression::wildcardToRegularExpression(pattern, QRegularExpression::UnanchoredWildcardConversion),
        QRegularExpression::CaseInsensitiveOption);
    for (const QString& name : outputs)
      if (wildcard.match(name).hasMatch() && !files.contains(name)) files.append(name);
  }
  QTreeWidgetItem* last = nullptr;
  for (const QString& file : files) last = new QDStFileResultListViewItem(this, last, file);
  QApplication::restoreOverrideCursor();
}

void QDStViewerResultListViewItem::viewReport() {
  if (auto* container = qobject_cast<QDStNodeContainer*>(node()); container && !m_feature.isEmpty())
    container->openReportByName(m_feature, true);
}

QMenu* QDStViewerResultListViewItem::popupMenu(QWidget* parent) { return reportMenu(parent, "&View Report", this); }

QStringList QDStViewerResultListViewItem::vcsItems() {
  QStringList paths;
  for (int i = 0; i < childCount(); ++i)
    if (auto* file = dynamic_cast<QDStFileResultListViewItem*>(child(i))) paths.append(file->path());
  return paths;
}

QDStFileResultListViewItem::QDStFileResultListViewItem(QTreeWidgetItem* parent, QTreeWidgetItem* after,
                                                       const QString& path)
    : QTreeWidgetItem(parent, after, QDStFileResultEntry), m_path(path) {
  setText(0, QFileInfo(path).fileName());
}

QMenu* QDStFileResultListViewItem::popupMenu(QWidget* parent) {
  auto* menu = new QMenu(parent);
  addSourceControl(menu);
  return menu;
}
