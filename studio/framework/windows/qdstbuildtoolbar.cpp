// The build toolbar and the build-steps panel.
#include "windows/qdstbuildtoolbar.h"

#include "project/qdstconfiguration.h"
#include "project/qdstnode.h"
#include "windows/qdstprojectstatusbar.h"
#include "toolkit/qdpixmap.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QMenu>
#include <QToolButton>
#include <QWidgetAction>

namespace {

struct Step {
  int bit;
  const char* item;
  const char* word;
};

// The build steps, then the analyses; the probe keeps its bit but shows no item.
const Step kSteps[] = {{0x1, "Source Compilation", "Source Compilation"},
                       {0x2, "Test Compilation", "Test Compilation"},
                       {0x4, "Program Compilation", "Program Compilation"},
                       {0x8, "Program Link", "Link"},
                       {0x10, "Program Execution", "Execution"},
                       {0x20, "Report Generation", "Report"}};
const Step kAnalyses[] = {{0x100, "Under Debug", "Debug"},
                          {0x200, "Code Coverage", "Coverage"},
                          {0x400, "Runtime Tracing", "Trace"},
                          {0x800, "Memory Profiling", "Mem Profiling"},
                          {0x1000, "Performance Profiling", "Perf Profiling"},
                          {0x4000, "Probe", nullptr},
                          {0x8000, "Static Metrics", "Metrics"},
                          {0x10000, "Code Review", "Code Review"}};

QString tr(const char* text, const char* comment = nullptr) {
  return QApplication::translate("QDStMWBuildToolBar", text, comment);
}

}  // namespace

QDStBuildOptionWidget::QDStBuildOptionWidget(QDStConfiguration*, QWidget* parent, const char* name)
    : QTreeWidget(parent) {
  if (name) setObjectName(QString::fromLatin1(name));
  header()->hide();
  setRootIsDecorated(false);
  auto group = [this](const QString& title, const Step* steps, size_t count) {
    auto* top = new QTreeWidgetItem(this, {title});
    top->setFlags(Qt::ItemIsEnabled);
    for (size_t i = 0; i < count; ++i) {
      auto* item = new QTreeWidgetItem(top, {QString::fromLatin1(steps[i].item)});
      item->setData(0, Qt::UserRole, steps[i].bit);
      item->setCheckState(0, Qt::Unchecked);
      item->setHidden(steps[i].word == nullptr);
    }
    top->setExpanded(true);
  };
  group(tr("Build Steps"), kSteps, std::size(kSteps));
  group(tr("Runtime Analysis"), kAnalyses, std::size(kAnalyses));
  setMinimumSize(220, 300);
  connect(this, &QTreeWidget::itemChanged, this, &QDStBuildOptionWidget::toggled);
}

void QDStBuildOptionWidget::setValue(int flags) {
  m_filling = true;
  for (int g = 0; g < topLevelItemCount(); ++g)
    for (int i = 0; i < topLevelItem(g)->childCount(); ++i) {
      QTreeWidgetItem* item = topLevelItem(g)->child(i);
      item->setCheckState(0, (flags & item->data(0, Qt::UserRole).toInt()) ? Qt::Checked : Qt::Unchecked);
    }
  m_filling = false;
}

int QDStBuildOptionWidget::value() const {
  int flags = 0;
  for (int g = 0; g < topLevelItemCount(); ++g)
    for (int i = 0; i < topLevelItem(g)->childCount(); ++i) {
      QTreeWidgetItem* item = topLevelItem(g)->child(i);
      if (item->checkState(0) == Qt::Checked) flags |= item->data(0, Qt::UserRole).toInt();
    }
  return flags;
}

QString QDStBuildOptionWidget::displayValue(int flags) {
  QStringList words;
  for (const Step& s : kSteps)
    if (flags & s.bit) words.append(QString::fromLatin1(s.word));
  for (const Step& s : kAnalyses)
    if ((flags & s.bit) && s.word) words.append(QString::fromLatin1(s.word));
  return words.join(u' ');
}

void QDStBuildOptionWidget::toggled(QTreeWidgetItem* item) {
  if (m_filling || !item || !item->parent()) return;
  emit flagChanged(value());
}

QDStMWBuildToolBar::QDStMWBuildToolBar(QWidget* parent) : QToolBar(parent) {
  setObjectName(QStringLiteral("Build Operations"));
  m_box = new QComboBox(this);
  m_box->setFixedWidth(150);
  m_box->setWhatsThis(tr("Select a Divize Dizizivazo Dazi to set your environment.<br><br>You can also select the "
                         "<b>Environment</b> command from the Build menu.",
                         "WhatsThis Text"));
  addWidget(m_box);
  addSeparator();
  m_build = new QToolButton(this);
  m_build->setIcon(GETPIX(QStringLiteral("make_xpm")));
  m_build->setText(tr("Build", "Tool Button Text"));
  m_build->setToolTip(m_build->text());
  m_build->setWhatsThis(tr("This button is composed of two parts: <br>- click the right part to execute the selected "
                           "node(s) in the file manager.<br>- click the left button to configure execution.<br><br>You "
                           "can also select the <b>Make</b> command from the Build menu.",
                           "WhatsThis Text"));
  addWidget(m_build);
  auto action = [this](const char* name, const char* menuText, const char* description, const QKeySequence& key,
                       const char* icon, const char* whatsThis) {
    auto* a = new QAction(GETPIX(QString::fromLatin1(icon)), tr(menuText, "Action menu text"), this);
    a->setObjectName(QString::fromLatin1(name));
    a->setToolTip(tr(description, "Action description text"));
    a->setShortcut(key);
    a->setWhatsThis(tr(whatsThis, "WhatsThis Text"));
    addAction(a);
    return a;
  };
  m_stop = action("Stop_execution", "&Stop", "Stop", QKeySequence(Qt::CTRL | Qt::Key_Escape), "stop_xpm",
                  "Click this button to stop the execution.. <br><br>You can also select the <b>Stop</b> command "
                  "from the Build menu.");
  m_clean = action("Clean_parent", "C&lean Parent Node", "Clean Parent Node", QKeySequence(), "clean_xpm",
                   "Click this button to clean intermediate files for the selected node(s) in the Files "
                   "browser.<br><br>You can also select the <b>Clean</b> command from the Build menu.");
  m_execute = action("execute_node", "Execu&te Node", "Execute Node", QKeySequence(Qt::CTRL | Qt::Key_F5),
                     "execute_xpm",
                     "Click this button to execute the current node. <br><br>You can also select the "
                     "<b>Execute</b> command from the Build menu.");
  connect(m_box, &QComboBox::textActivated, this, &QDStMWBuildToolBar::configurationChanged);
  connect(m_build, &QToolButton::clicked, this, &QDStMWBuildToolBar::buildClicked);
  connect(m_stop, &QAction::triggered, this, &QDStMWBuildToolBar::stopClicked);
  connect(m_clean, &QAction::triggered, this, &QDStMWBuildToolBar::cleanClicked);
  connect(m_execute, &QAction::triggered, this, &QDStMWBuildToolBar::executeClicked);
  setNode(nullptr);
}

void QDStMWBuildToolBar::updateStates() {
  const bool running = m_node && m_node->isRunning();
  QDStData* root = m_node ? m_node->rootProject() : nullptr;
  const bool projectRunning = root && root->isRunning();
  m_build->setEnabled(!running);
  m_clean->setEnabled(!running);
  m_stop->setEnabled(running);
  m_execute->setEnabled(!running && m_node && m_node->isNodeExecutable());
  m_box->setEnabled(!projectRunning);
}

void QDStMWBuildToolBar::setNode(QDStNode* node) {
  if (m_node) disconnect(m_node, nullptr, this, nullptr);
  m_node = node;
  updateStates();
  refreshConfigurationList();
  if (!m_node) return;
  connect(m_node, &QDStNode::buildExecuteInvoked, this, &QDStMWBuildToolBar::executionStart);
  connect(m_node, &QDStNode::configurationAdded, this, &QDStMWBuildToolBar::refreshConfigurationList);
  connect(m_node, &QDStNode::configurationRemoved, this, &QDStMWBuildToolBar::refreshConfigurationList);
  connect(m_node, &QDStNode::configurationChanged, this, &QDStMWBuildToolBar::refreshConfigurationList);
}

void QDStMWBuildToolBar::refreshConfigurationList() {
  m_box->clear();
  if (!m_node) return;
  const QStringList names = m_node->configurations();
  m_box->addItems(names);
  const QString current = m_node->currentConfigurationName();
  int index = 0;
  for (int i = 0; i < names.size(); ++i)
    if (names.at(i).startsWith(current, Qt::CaseInsensitive)) {
      index = i;
      break;
    }
  if (!names.isEmpty()) m_box->setCurrentIndex(index);
}

void QDStMWBuildToolBar::configurationChanged(const QString& name) {
  if (!m_node) return;
  if (auto* project = qobject_cast<QDStNode*>(m_node->rootProject())) project->changeCurrentConfiguration(name);
}

void QDStMWBuildToolBar::setExtExecFlag(int flags) {
  if (!m_node) return;
  if (QDStConfiguration* conf = m_node->currentConfiguration()) conf->setProperty(QStringLiteral("executionFlag"), flags);
}

void QDStMWBuildToolBar::buildClicked() {
  if (m_node) m_node->build();
}

void QDStMWBuildToolBar::stopClicked() {
  if (m_node) m_node->stop();
}

void QDStMWBuildToolBar::cleanClicked() {
  if (m_node) m_node->clean();
}

void QDStMWBuildToolBar::executeClicked() {
  if (m_node) m_node->execute();
}

void QDStMWBuildToolBar::executionStart() {
  m_build->setEnabled(false);
  m_clean->setEnabled(false);
  m_execute->setEnabled(false);
  m_box->setEnabled(false);
  m_stop->setEnabled(true);
  if (QDStProjectStatusBar* bar = QDStProjectStatusBar::projectStatusBar()) bar->start();
  if (m_node)
    connect(m_node, &QDStNode::buildExecuteFinished, this, &QDStMWBuildToolBar::executionStop, Qt::UniqueConnection);
}

void QDStMWBuildToolBar::executionStop() {
  updateStates();
  if (QDStProjectStatusBar* bar = QDStProjectStatusBar::projectStatusBar()) bar->stop();
  if (auto* node = qobject_cast<QDStNode*>(sender()))
    disconnect(node, &QDStNode::buildExecuteFinished, this, &QDStMWBuildToolBar::executionStop);
}

QMenu* QDStMWBuildToolBar::executionFlagMenu(QMenu* parent) {
  auto* menu = new QMenu(parent);
  QDStConfiguration* conf = m_node ? m_node->currentConfiguration() : nullptr;
  if (!conf) return menu;
  auto* panel = new QDStBuildOptionWidget(conf, menu, "build options");
  panel->setFocusPolicy(Qt::WheelFocus);
  panel->setValue(conf->property(QStringLiteral("executionFlag")).toInt());
  connect(panel, &QDStBuildOptionWidget::flagChanged, this, &QDStMWBuildToolBar::setExtExecFlag);
  auto* holder = new QWidgetAction(menu);
  holder->setDefaultWidget(panel);
  menu->addAction(holder);
  menu->setFocusProxy(panel);
  return menu;
}
