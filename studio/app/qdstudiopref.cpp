// The studio's preference pages, their settings groups, and the preferences dialog.
#include "qdstudiopref.h"

#include "plugins/qdstplugininterfaces.h"
#include "qdstmainwindow.h"
#include "qdstplugincenter.h"
#include "qdstsettings.h"
#include "qdstudio.h"
#include "qdsttools.h"
#include "toolkit/qdpathbox.h"
#include "toolkit/qdpixmap.h"
#include "toolkit/qdstyle.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QTextCodec>
#include <QTreeWidget>
#include <QVBoxLayout>

#ifdef STUDIO_HAVE_SERVER
#include "qdstsco.h"
#endif
#ifdef STUDIO_HAVE_EDITOR
#include "qdsteditormanager.h"
#include "qdsteditorpref.h"
#endif

using QDStSettings::chain;

namespace {
QDStudioPref* g_prefs = nullptr;


// The string at a path below a group entry, or null when missing or of another type.
QDResString* stringAt(QDRes* group, const char* path) {
  QDResGroup* g = group ? group->toResGroup() : nullptr;
  QDRes* found = g && g->child() ? g->child()->search(path) : nullptr;
  return found ? found->toResString() : nullptr;
}

QString pairText(const QString& name, const QString& value) { return name + QStringLiteral(" = ") + value; }

// A page of labelled line edits in an untitled group box.
QWidget* formPage(QWidget* parent, const QStringList& labels, QPointer<QLineEdit>* edits) {
  auto* w = new QWidget(parent);
  auto* l = new QVBoxLayout(w);
  l->setContentsMargins(10, 10, 10, 10);
  auto* group = new QGroupBox(w);
  auto* form = new QFormLayout(group);
  for (int i = 0; i < labels.size(); ++i) {
    edits[i] = new QLineEdit(group);
    form->addRow(labels[i], edits[i]);
  }
  l->addWidget(group);
  l->addStretch();
  return w;
}

void showValues(const QString* values, QPointer<QLineEdit>* edits, int n) {
  for (int i = 0; i < n; ++i)
    if (edits[i]) edits[i]->setText(values[i]);
}

void takeValues(QString* values, QPointer<QLineEdit>* edits, int n) {
  for (int i = 0; i < n; ++i)
    if (edits[i]) values[i] = edits[i]->text();
}
}  // namespace

// ---------------------------------------------------------------- root

QDStPrefRoot::QDStPrefRoot(const QString& title, const QString& tag, const QString& help)
    : PreferenceItem(title, tag, help) {}

QWidget* QDStPrefRoot::createWidget(QWidget* parent) {
  auto* w = new QWidget(parent);
  auto* l = new QVBoxLayout(w);
  auto* title = new QLabel(QCoreApplication::translate("PreferenceEmptyPage", "Kolvane Studio's Preferences"), w);
  QFont f = title->font();
  f.setWeight(QFont::Bold);
  title->setFont(f);
  l->addWidget(title);
  l->addWidget(new QLabel(QStringLiteral("<hr>"), w));
  l->addStretch(10);
  return w;
}

// ---------------------------------------------------------------- connections

QDStPrefGen::QDStPrefGen(const QString& title, const QString& tag, const QString& help)
    : PreferenceItem(title, tag, help) {}

QWidget* QDStPrefGen::createWidget(QWidget* parent) {
  auto* w = new QWidget(parent);
  auto* l = new QVBoxLayout(w);
  l->setContentsMargins(0, 0, 0, 0);
  auto* group = new QGroupBox(tr("Connections"), w);
  auto* gl = new QVBoxLayout(group);
  m_box = new QCheckBox(tr("&Allow remote connections"), group);
  gl->addWidget(m_box);
  auto* row = new QHBoxLayout;
  auto* icon = new QLabel(group);
  icon->setPixmap(GETPIX(QStringLiteral("port_xpm")));
  row->addWidget(icon);
  row->addWidget(new QLabel(tr(" Current TCP/IP port:"), group));
  m_portLabel = new QLabel(tr("none"), group);
  m_portLabel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  row->addWidget(m_portLabel);
  row->addWidget(new QLabel(group), 1);
  gl->addLayout(row);
  l->addWidget(group);
  l->addStretch();
  return w;
}

void QDStPrefGen::updateContents() {
  if (m_portLabel) m_portLabel->setText(m_port <= 0 ? tr("none") : QString::number(m_port));
  if (m_box) m_box->setChecked(m_allowed);
}

void QDStPrefGen::apply() {
  if (m_box) m_allowed = m_box->isChecked();
#ifdef STUDIO_HAVE_SERVER
  if (QDStudio* s = QDStudio::studio())
    if (auto* sco = qobject_cast<QDStSCO*>(s->commandServer())) {
      sco->setUseConnections(m_allowed);
      sco->updateServer();
      m_port = sco->port();
    }
#endif
}

// ---------------------------------------------------------------- environment

QDStPrefEnv::QDStPrefEnv(const QString& title, const QString& tag, const QString& help)
    : PreferenceItem(title, tag, help) {}

QWidget* QDStPrefEnv::createWidget(QWidget* parent) {
  auto* w = new QWidget(parent);
  auto* row = new QHBoxLayout(w);
  row->addSpacing(10);
  auto* left = new QVBoxLayout;
  left->addWidget(new QLabel(tr("Environment variable list:"), w));
  m_list = new QListWidget(w);
  for (const auto& [n, v] : m_variables) {
    auto* item = new QListWidgetItem(pairText(n, v), m_list);
    item->setData(Qt::UserRole, n);
    item->setData(Qt::UserRole + 1, v);
  }
  left->addWidget(m_list);
  left->addWidget(new QLabel(tr("Environment variable:"), w));
  m_name = new QLineEdit(w);
  left->addWidget(m_name);
  left->addWidget(new QLabel(tr("Value:"), w));
  m_value = new QLineEdit(w);
  left->addWidget(m_value);
  row->addLayout(left);
  row->addSpacing(20);
  auto* buttons = new QVBoxLayout;
  buttons->addSpacing(20);
  auto* add = new QPushButton(QIcon(GETPIX(QStringLiteral("new_xpm"))), tr("Add"), w);
  auto* remove = new QPushButton(QIcon(GETPIX(QStringLiteral("delete_xpm"))), tr("Remove"), w);
  auto* modify = new QPushButton(QIcon(GETPIX(QStringLiteral("edit_xpm"))), tr("Modify"), w);
  for (QPushButton* b : {add, remove, modify}) buttons->addWidget(b);
  buttons->addStretch();
  row->addLayout(buttons);
  connect(add, &QPushButton::clicked, this, &QDStPrefEnv::add);
  connect(remove, &QPushButton::clicked, this, &QDStPrefEnv::remove);
  connect(modify, &QPushButton::clicked, this, &QDStPrefEnv::modify);
  connect(m_list, &QListWidget::itemClicked, this, &QDStPrefEnv::select);
  return w;
}

void QDStPrefEnv::add() {
  if (!m_list) return;
  if (!m_name->text().isEmpty() && !m_value->text().isEmpty()) {
    auto* item = new QListWidgetItem(pairText(m_name->text(), m_value->text()), m_list);
    item->setData(Qt::UserRole, m_name->text());
    item->setData(Qt::UserRole + 1, m_value->text());
    m_list->setCurrentItem(item);
  }
  m_name->setFocus();
  m_name->clear();
  m_value->clear();
}

void QDStPrefEnv::modify() {
  if (!m_list || !m_list->currentItem()) return;
  QListWidgetItem* item = m_list->currentItem();
  item->setText(pairText(m_name->text(), m_value->text()));
  item->setData(Qt::UserRole, m_name->text());
  item->setData(Qt::UserRole + 1, m_value->text());
  m_name->setFocus();
  m_name->clear();
  m_value->clear();
}

void QDStPrefEnv::select() {
  if (!m_list || !m_list->currentItem()) return;
  m_name->setText(m_list->currentItem()->data(Qt::UserRole).toString());
  m_value->setText(m_list->currentItem()->data(Qt::UserRole + 1).toString());
}

void QDStPrefEnv::remove() {
  if (!m_list || !m_list->currentItem()) return;
  const int row = m_list->currentRow();
  delete m_list->takeItem(row);
  if (m_list->count() == 0) {
    m_name->clear();
    m_value->clear();
    return;
  }
  m_list->setCurrentRow(qMin(row, m_list->count() - 1));
  select();
}

void QDStPrefEnv::apply() {
  if (!m_list) return;
  m_variables.clear();
  for (int i = 0; i < m_list->count(); ++i)
    m_variables.append({m_list->item(i)->data(Qt::UserRole).toString(), m_list->item(i)->data(Qt::UserRole + 1).toString()});
}

void QDStPrefEnv::defaults() {
  m_variables.clear();
  if (m_list) m_list->clear();
}

// ---------------------------------------------------------------- configuration management

QDStPrefConf::QDStPrefConf(const QString& title, const QString& tag, const QString& help)
    : PreferenceItem(title, tag, help) {}

QString QDStPrefConf::noDefaultTool() { return QCoreApplication::translate("QDStPrefConf", "No Default Tool"); }

QWidget* QDStPrefConf::createWidget(QWidget* parent) {
  auto* w = new QWidget(parent);
  auto* l = new QVBoxLayout(w);
  l->setContentsMargins(10, 10, 10, 10);
  auto* group = new QGroupBox(w);
  auto* gl = new QVBoxLayout(group);
  gl->setSpacing(5);
  gl->addWidget(new QLabel(tr("Repository directory:"), group));
  m_path = new QDPathItem(QDFileMode::DirectoryOnly, group);
  gl->addWidget(m_path);
  gl->addWidget(new QLabel(tr("Selected Configuration Management System:"), group));
  m_combo = new QComboBox(group);
  m_combo->addItem(noDefaultTool());
  if (QDStToolBoxDialog* box = QDStToolBoxDialog::instance())
    for (QDStTool* t : box->tools())
      if (t->kind() == QDStTool::Vcs) m_combo->addItem(t->name());
  gl->addWidget(m_combo);
  l->addWidget(group);
  l->addStretch();
  return w;
}

void QDStPrefConf::updateContents() {
  if (!m_combo) return;
  int index = 0;
  for (int i = 1; i < m_combo->count(); ++i)
    if (m_combo->itemText(i) == m_tool) {
      index = i;
      break;
    }
  m_combo->setCurrentIndex(index);
  m_path->setPath(m_repository);
}

void QDStPrefConf::apply() {
  if (!m_combo) return;
  m_repository = m_path->path();
  m_tool = m_combo->currentText();
}

void QDStPrefConf::defaults() {
  m_tool.clear();
  m_repository.clear();
}

// ---------------------------------------------------------------- data table

QDStPrefCSV::QDStPrefCSV(const QString& title, const QString& tag, const QString& help)
    : PreferenceItem(title, tag, help) {
  defaults();
}

QWidget* QDStPrefCSV::createWidget(QWidget* parent) {
  QWidget* w = formPage(parent, {tr("Default CSV separator:"), tr("Default CSV escape separator:"),
                                 tr("Default CSV Decimal separator:"), tr("Default CSV Thousand separator:")},
                        m_edits);
  for (int i = 0; i < 4; ++i) m_edits[i]->setObjectName(QStringLiteral("csv%1").arg(i));
  return w;
}

void QDStPrefCSV::updateContents() {
  // The edits show separator, escape, decimal and thousands in that order.
  showValues(values, m_edits, 4);
}

void QDStPrefCSV::apply() { takeValues(values, m_edits, 4); }

void QDStPrefCSV::defaults() {
  values[0] = QStringLiteral(";");
  values[1] = QStringLiteral(",");
  values[2] = QStringLiteral(",");
  values[3] = QStringLiteral(" ");
}

// ---------------------------------------------------------------- internationalisation

QDStPrefI18N::QDStPrefI18N(const QString& title, const QString& tag, const QString& help)
    : PreferenceItem(title, tag, help) {
  const char* const codecs[][2] = {
      {"Latin1", ""}, {"Big5", "Chinese"}, {"Big5-HKSCS", "Chinese"}, {"eucJP", "Japanese"}, {"eucKR", "Korean"},
      {"GB2312", "Chinese"}, {"GBK", "Chinese"}, {"GB18030", "Chinese"}, {"JIS7", "Japanese"},
      {"Shift-JIS", "Japanese"}, {"TSCII", "Tamil"}, {"utf8", "Unicode, 8-bit"}, {"utf16", "Unicode"},
      {"KOI8-R", "Russian"}, {"KOI8-U", "Ukrainian"}, {"ISO8859-1", "Western"}, {"ISO8859-2", "Central European"},
      {"ISO8859-3", "Central European"}, {"ISO8859-4", "Baltic"}, {"ISO8859-5", "Cyrillic"},
      {"ISO8859-6", "Arabic"}, {"ISO8859-7", "Greek"}, {"ISO8859-8", "Hebrew, visually ordered"},
      {"ISO8859-8-i", "Hebrew, logically ordered"}, {"ISO8859-9", "Turkish"}, {"ISO8859-10", ""},
      {"ISO8859-13", ""}, {"ISO8859-14", ""}, {"ISO8859-15", "Western"}, {"IBM 850", ""}, {"IBM 866", ""},
      {"CP874", ""}, {"CP1250", "Central European"}, {"CP1251", "Cyrillic"}, {"CP1252", "Western"},
      {"CP1253", "Greek"}, {"CP1254", "Turkish"}, {"CP1255", "Hebrew"}, {"CP1256", "Arabic"},
      {"CP1257", "Baltic"}, {"CP1258", ""}, {"Apple Roman", ""}, {"TIS-620", "Thai"}};
  for (const auto& c : codecs)
    m_entries.append(*c[1] ? QString::fromLatin1(c[0]) + QStringLiteral(" -- ") + tr(c[1]) : QString::fromLatin1(c[0]));
  m_choice = autoDetect();
}

QString QDStPrefI18N::autoDetect() { return QCoreApplication::translate("QDStPrefI18N", "Auto Detect"); }

QWidget* QDStPrefI18N::createWidget(QWidget* parent) {
  auto* w = new QWidget(parent);
  auto* l = new QVBoxLayout(w);
  l->setContentsMargins(10, 10, 10, 10);
  auto* group = new QGroupBox(w);
  auto* form = new QFormLayout(group);
  m_combo = new QComboBox(group);
  m_combo->addItem(autoDetect());
  m_combo->addItems(m_entries);
  form->addRow(tr("Codec for the locale:"), m_combo);
  l->addWidget(group);
  l->addStretch();
  return w;
}

void QDStPrefI18N::updateContents() {
  if (!m_combo) return;
  if (m_choice.isEmpty() || m_choice == autoDetect()) {
    m_combo->setCurrentIndex(0);
    return;
  }
  for (int i = 1; i < m_combo->count(); ++i)
    if (m_combo->itemText(i).section(QStringLiteral(" -- "), 0, 0) == m_choice) {
      m_combo->setCurrentIndex(i);
      return;
    }
}

void QDStPrefI18N::apply() {
  if (!m_combo) return;
  m_choice = m_combo->currentIndex() == 0 ? autoDetect()
                                          : m_combo->currentText().section(QStringLiteral(" -- "), 0, 0);
  if (m_choice != autoDetect())
    if (QTextCodec* codec = QTextCodec::codecForName(m_choice.toLatin1())) QTextCodec::setCodecForLocale(codec);
}

void QDStPrefI18N::defaults() { m_choice = autoDetect(); }

QString QDStPrefI18N::codecForLocale() const { return m_choice == autoDetect() ? QString() : m_choice; }

void QDStPrefI18N::setChoice(const QString& name) { m_choice = name.isEmpty() ? autoDetect() : name; }

// ---------------------------------------------------------------- colours

QDStPrefFontColor::QDStPrefFontColor(const QString& title, const QString& tag, const QString& help)
    : PreferenceItem(title, tag, help) {
  m_styles.append(&QDStOutputStyle::instance().style());
  defaults();
}

QWidget* QDStPrefFontColor::createWidget(QWidget* parent) {
  auto* w = new QWidget(parent);
  auto* l = new QVBoxLayout(w);
  l->setContentsMargins(10, 10, 10, 10);
  auto* editor = new QDStyleEditor(w);
  m_editor = editor;
  l->addWidget(editor);
  return w;
}

void QDStPrefFontColor::updateContents() {
  if (auto* editor = qobject_cast<QDStyleEditor*>(m_editor.data())) editor->setStyles(m_styles);
}

void QDStPrefFontColor::apply() { QDStOutputStyle::instance().apply(); }

void QDStPrefFontColor::defaults() { QDStOutputStyle::instance().defaults(); }

QDRes* QDStPrefFontColor::toResources(const QByteArray&) {
  QList<QDRes*> entries;
  for (QDStyle* s : m_styles) entries.append(s->toResources());
  return new QDResGroup("fontsAndColors", chain(entries));
}

void QDStPrefFontColor::fromResources(QDRes* topLevel) {
  QDRes* group = topLevel ? topLevel->search("fontsAndColors") : nullptr;
  if (!group || !group->toResGroup()) return;
  for (QDRes* e = group->toResGroup()->child(); e; e = e->next())
    for (QDStyle* s : m_styles)
      if (e->tag() == s->name().toLatin1()) {
        s->fromResources(e);
        QDStOutputStyle::instance().apply();
      }
}

// ---------------------------------------------------------------- defect tracker

QDStRavelinPref::QDStRavelinPref(const QString& title, const QString& tag, const QString& help)
    : PreferenceItem(title, tag, help) {}

QString QDStRavelinPref::defaultRepository() { return QStringLiteral("SAMPL"); }
QString QDStRavelinPref::defaultDatabase() { return QStringLiteral("SAMPL"); }

QWidget* QDStRavelinPref::createWidget(QWidget* parent) {
  QWidget* w = formPage(parent, {tr("Schema Repository:"), tr("Data Base:"), tr("User Name:"), tr("Password:"),
                                 tr("Record Type:")},
                        m_edits);
  m_edits[3]->setEchoMode(QLineEdit::Password);
  return w;
}

void QDStRavelinPref::updateContents() { showValues(values, m_edits, 5); }

void QDStRavelinPref::apply() {
  takeValues(values, m_edits, 5);
  if (QDStudio::studio()) QDStudio::studio()->rebuildRavlInt();
}

void QDStRavelinPref::defaults() {
  for (QString& v : values) v.clear();
}

QDRes* QDStRavelinPref::toResources(const QByteArray& name) {
  // The password is never written: it lives in this process only.
  return new QDResGroup(name.isEmpty() ? QByteArray("RAVELIN") : name,
                        chain({new QDResString("Repository", values[0]), new QDResString("DataBase", values[1]),
                               new QDResString("UserName", values[2]), new QDResString("Password", QString()),
                               new QDResString("RecordType", values[4])}));
}

void QDStRavelinPref::fromResources(QDRes* studioEntry) {
  values[0] = defaultRepository();
  values[1] = defaultDatabase();
  QDRes* group = studioEntry ? studioEntry->search("RAVELIN") : nullptr;
  if (!group || !group->toResGroup()) return;
  const char* const keys[] = {"Repository", "DataBase", "UserName", "Password", "RecordType"};
  QDRes* e = group->toResGroup()->child();
  for (int i = 0; i < 5 && e; ++i, e = e->next()) {
    QDResString* s = e->toResString();
    if (!s || e->tag() != keys[i]) break;
    // A password written in clear by an older studio is taken, and dropped from the file at the next save.
    if (i == 3 && s->value().isEmpty()) continue;
    values[i] = s->value();
  }
}

// ---------------------------------------------------------------- the preferences object

QDStudioPref::QDStudioPref() {
  m_root = new QDStPrefRoot(tr("General"), QStringLiteral("StudioGen"), QStringLiteral("StudioGen"));
  m_gen = new QDStPrefGen(tr("Connections"), QStringLiteral("GEN"), QStringLiteral("pref-connect"));
  m_env = new QDStPrefEnv(tr("Environment"), QStringLiteral("ENV"), QStringLiteral("pref-env"));
  m_conf = new QDStPrefConf(tr("CMS"), QStringLiteral("CONF"), QStringLiteral("pref-cms"));
  m_csv = new QDStPrefCSV(tr("Data Table"), QStringLiteral("MISC"), QStringLiteral("pref-misc"));
  m_i18n = new QDStPrefI18N(tr("Internationalization"), QStringLiteral("I18N"), QStringLiteral("pref-int"));
  m_colors = new QDStPrefFontColor(tr("Colors and Font"), QStringLiteral("FontColor"), QStringLiteral("pref-color"));
  m_ravelin = new QDStRavelinPref(tr("Ravelin"), QStringLiteral("Ravl"), QStringLiteral("pref-ravelin"));
  m_root->setChild(m_gen);
  m_gen->setNext(m_colors);
  m_colors->setNext(m_conf);
  m_conf->setNext(m_csv);
  m_csv->setNext(m_i18n);
  m_i18n->setNext(m_env);
  m_env->setNext(m_ravelin);
}

QDStudioPref::~QDStudioPref() { delete m_root; }

QDStudioPref* QDStudioPref::instance() { return g_prefs; }

void QDStudioPref::initStudioPreferences(QDRes* tree) {
  if (g_prefs) return;
  g_prefs = new QDStudioPref;
  QDRes* first = tree && tree->toResGroup() ? tree->toResGroup()->child() : nullptr;
  if (QDRes* studio = first ? first->search("STUDIO") : nullptr) {
    if (studio->toResGroup()) g_prefs->fromResources(studio);
  }
  if (first) g_prefs->m_colors->fromResources(first);
  if (QDStudio* s = QDStudio::studio()) {
    s->addResProducer(g_prefs);
    s->addResProducer(g_prefs->m_ravelin);
    s->addResProducer(g_prefs->m_colors);
  }
}

void QDStudioPref::fromResources(QDRes* studio) {
  QDResGroup* group = studio ? studio->toResGroup() : nullptr;
  QDRes* first = group ? group->child() : nullptr;
  if (QDRes* general = first ? first->search("general") : nullptr)
    if (QDResGroup* g = general->toResGroup())
      if (QDRes* e = g->child() ? g->child()->search("use_connections") : nullptr)
        if (QDResBoolean* b = e->toResBoolean()) m_gen->setAllowed(b->value());
  if (QDRes* e = first ? first->search("environment_list") : nullptr)
    if (QDResList* list = e->toResList()) {
      QList<QPair<QString, QString>> pairs;
      for (QDRes* n = list->child(); n && n->next(); n = n->next()->next()) {
        const QString name = n->toResString() ? n->toResString()->value() : QString();
        const QString value = n->next()->toResString() ? n->next()->toResString()->value() : QString();
        if (!name.isEmpty()) pairs.append({name, value});
      }
      m_env->setVariables(pairs);
    }
  QDRes* conf = first ? first->search("configuration") : nullptr;
  if (QDResString* s = stringAt(conf, "vcs_name")) m_conf->setToolName(s->value());
  if (QDResString* s = stringAt(conf, "repository_directory")) m_conf->setRepository(s->value());
  QDRes* misc = first ? first->search("misc") : nullptr;
  const char* const keys[] = {"csv_separator", "csv_escape_separator", "decimal_separator", "thousand_separator"};
  for (int i = 0; i < 4; ++i)
    if (QDResString* s = stringAt(misc, keys[i])) m_csv->values[i] = s->value();
  QDRes* i18n = first ? first->search("i18n") : nullptr;
  if (QDResString* s = stringAt(i18n, "codecForLocale")) m_i18n->setChoice(s->value());
  m_ravelin->fromResources(studio);
}

QDRes* QDStudioPref::toResources(const QByteArray&) {
  QList<QDRes*> env;
  for (const auto& [n, v] : m_env->variables()) {
    env.append(new QDResString(QByteArray(), n));
    env.append(new QDResString(QByteArray(), v));
  }
  return new QDResGroup(
      "STUDIO",
      chain({new QDResGroup("general", new QDResBoolean("use_connections", m_gen->allowed())),
             new QDResList("environment_list", chain(env)),
             new QDResGroup("configuration", chain({new QDResString("vcs_name", m_conf->toolName()),
                                                    new QDResString("repository_directory", m_conf->repository())})),
             new QDResGroup("misc", chain({new QDResString("csv_separator", m_csv->values[0]),
                                           new QDResString("csv_escape_separator", m_csv->values[1]),
                                           new QDResString("thousand_separator", m_csv->values[3]),
                                           new QDResString("decimal_separator", m_csv->values[2])})),
             new QDResGroup("i18n", new QDResString("codecForLocale", m_i18n->codecForLocale()))}));
}

QString QDStudioPref::csvSeparator() const { return m_csv->values[0]; }
QString QDStudioPref::csvEscapeSeparator() const { return m_csv->values[1]; }
QString QDStudioPref::decimalSeparator() const { return m_csv->values[2]; }
QString QDStudioPref::thousandSeparator() const { return m_csv->values[3]; }
QString QDStudioPref::codecForLocale() const { return m_i18n->codecForLocale(); }
QString QDStudioPref::vcsName() const { return m_conf->toolName(); }
QString QDStudioPref::repositoryDirectory() const { return m_conf->repository(); }

// ---------------------------------------------------------------- the dialog

namespace {
QString& lastTag() {
  static QString tag = QStringLiteral("StudioGen");
  return tag;
}
const int PageRole = Qt::UserRole + 7;
}  // namespace

QString QDStPreferencesDialog::lastShownTag() { return lastTag(); }

QDStPreferencesDialog::QDStPreferencesDialog(QWidget* parent, const char* name) : QDialog(parent) {
  setObjectName(QLatin1String(name ? name : "pref-diag"));
  setModal(true);
  setWindowTitle(tr("Preferences"));
  setWindowIcon(QDStudio::productIcon());
  resize(680, 450);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(5, 5, 5, 5);
  layout->setSpacing(5);
  auto* splitter = new QSplitter(this);
  auto* left = new QWidget(splitter);
  auto* ll = new QVBoxLayout(left);
  ll->setContentsMargins(0, 0, 0, 0);
  ll->setSpacing(5);
  ll->addWidget(new QLabel(tr("Topics:"), left));
  m_tree = new QTreeWidget(left);
  m_tree->setHeaderHidden(true);
  m_tree->setRootIsDecorated(true);
  m_tree->setSortingEnabled(false);
  ll->addWidget(m_tree);
  m_stack = new QStackedWidget(splitter);
  splitter->setStretchFactor(1, 3);
  layout->addWidget(splitter);
  auto* row = new QHBoxLayout;
  row->setSpacing(10);
  row->addStretch();
  auto* ok = new QPushButton(tr("&OK"), this);
  ok->setDefault(true);
  auto* cancel = new QPushButton(tr("&Cancel"), this);
  auto* defaults = new QPushButton(tr("&Defaults"), this);
  auto* helpButton = new QPushButton(tr("&Help"), this);
  for (QPushButton* b : {ok, cancel, defaults, helpButton}) row->addWidget(b);
  layout->addLayout(row);
  connect(ok, &QPushButton::clicked, this, &QDStPreferencesDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDStPreferencesDialog::reject);
  connect(defaults, &QPushButton::clicked, this, &QDStPreferencesDialog::reset);
  connect(helpButton, &QPushButton::clicked, this, &QDStPreferencesDialog::help);
  connect(m_tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) { updateWidget(item); });

  QTreeWidgetItem* last = nullptr;
  if (QDStudioPref::instance()) last = insertTree(QDStudioPref::instance()->rootPage(), nullptr, nullptr);
#ifdef STUDIO_HAVE_EDITOR
  QDstEditorManager* editor = QDstEditorManager::instance();
  connect(this, &QDialog::accepted, editor, &QDstEditorManager::prefUpdate);
  if (editor->preferences())
    if (PreferenceItem* page = editor->preferences()->preferenceSettings()) last = insertTree(page, nullptr, last);
#endif
  QDStPluginCenter* center = QDStPluginCenter::instance();
  for (const QString& feature : center->featureList(QDStInterfaceId::studioPlugin)) {
    QUnknownInterface* iface = nullptr;
    center->queryInterface(feature, QDStInterfaceId::studioPlugin, &iface);
    auto* plugin = dynamic_cast<QDStStudioPluginInterface*>(iface);
    if (!plugin) {
      if (iface) iface->release();
      continue;
    }
    if (PreferenceItem* page = plugin->preferenceSettings()) last = insertTree(page, nullptr, last);
    plugin->connectAccepted(this, SIGNAL(accepted()));
    plugin->connectRejected(this, SIGNAL(rejected()));
    iface->release();
  }
  selectTag(lastTag());
}

QDStPreferencesDialog::~QDStPreferencesDialog() {
  PreferencePageInterface* page = pageOf(m_current);
  lastTag() = page ? page->tag() : QStringLiteral("StudioGen");
}

QTreeWidgetItem* QDStPreferencesDialog::insertTree(PreferencePageInterface* page, QTreeWidgetItem* parent,
                                                   QTreeWidgetItem* after) {
  QTreeWidgetItem* item = parent ? new QTreeWidgetItem(parent, after) : new QTreeWidgetItem(m_tree, after);
  item->setText(0, page->title());
  item->setData(0, PageRole, QVariant::fromValue(static_cast<void*>(page)));
  if (PreferencePageInterface* child = page->child()) insertTree(child, item, nullptr);
  if (PreferencePageInterface* next = page->next()) insertTree(next, parent, item);
  item->setExpanded(true);
  return item;
}

PreferencePageInterface* QDStPreferencesDialog::pageOf(QTreeWidgetItem* item) const {
  return item ? static_cast<PreferencePageInterface*>(item->data(0, PageRole).value<void*>()) : nullptr;
}

PreferencePageInterface* QDStPreferencesDialog::currentPage() const { return pageOf(m_current); }

bool QDStPreferencesDialog::selectTag(const QString& tag) {
  // Breadth first: the items of a level, then their children.
  std::function<QTreeWidgetItem*(QList<QTreeWidgetItem*>)> search = [&](QList<QTreeWidgetItem*> level) -> QTreeWidgetItem* {
    for (QTreeWidgetItem* i : level)
      if (pageOf(i)->tag() == tag) return i;
    for (QTreeWidgetItem* i : level) {
      QList<QTreeWidgetItem*> children;
      for (int c = 0; c < i->childCount(); ++c) children.append(i->child(c));
      if (QTreeWidgetItem* hit = search(children)) return hit;
    }
    return nullptr;
  };
  QList<QTreeWidgetItem*> top;
  for (int i = 0; i < m_tree->topLevelItemCount(); ++i) top.append(m_tree->topLevelItem(i));
  QTreeWidgetItem* hit = search(top);
  if (!hit) return false;
  m_tree->setCurrentItem(hit);
  return true;
}

void QDStPreferencesDialog::updateWidget(QTreeWidgetItem* item) {
  if (!item) return;
  m_current = item;
  if (QWidget* built = m_built.value(item)) {
    m_stack->setCurrentWidget(built);
    return;
  }
  PreferencePageInterface* page = pageOf(item);
  QWidget* w = page->createWidget(m_stack);
  page->updateContents();
  m_built.insert(item, w);
  m_stack->addWidget(w);
  m_stack->setCurrentWidget(w);
}

void QDStPreferencesDialog::accept() {
  for (auto it = m_built.cbegin(); it != m_built.cend(); ++it) pageOf(it.key())->apply();
  // The settings file is written before anyone hears of the new preferences.
  setResult(Accepted);
  hide();
  if (QDStudio::studio()) QDStudio::studio()->savePref();
  emit accepted();
  emit finished(Accepted);
  if (testAttribute(Qt::WA_DeleteOnClose)) deleteLater();
}

void QDStPreferencesDialog::reject() {
  for (auto it = m_built.cbegin(); it != m_built.cend(); ++it) pageOf(it.key())->cancel();
  QDialog::reject();
}

void QDStPreferencesDialog::reset() {
  if (PreferencePageInterface* page = pageOf(m_current)) {
    page->defaults();
    page->updateContents();
  }
}

void QDStPreferencesDialog::help() {
  if (PreferencePageInterface* page = pageOf(m_current))
    if (QDStudio::studio()) QDStudio::studio()->openLink(QStringLiteral("help://#") + page->helpTag(), 0, true);
}
