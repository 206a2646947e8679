// The profiling viewers' preferences: pages, styles, settings group.
#include "qdprofpref.h"

#include "repdoc/ditem.h"
#include "repdoc/dstyleview.h"
#include "toolkit/qdinstall.h"
#include "toolkit/qdstyle.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPalette>
#include <QVBoxLayout>

namespace {

QColor baseColor() { return QApplication::palette().color(QPalette::Active, QPalette::Base); }

DColor* colorOf(int rgb) {
  return rgb < 0 ? nullptr : DColor::getColor((rgb >> 16) & 255, (rgb >> 8) & 255, rgb & 255);
}

void copyStyle(const DStyle* from, DStyle* to) {
  to->setFont(from->font());
  to->setForeColor(from->foreColor());
  to->setBackColor(from->backColor());
}

}  // namespace

// ---------------------------------------------------------------- general page

QDProfPrefGeneral::QDProfPrefGeneral(QDProfPref* pref, const QString& title, const QString& tag)
    : PreferenceItem(title, tag, tag), m_pref(pref) {}

QWidget* QDProfPrefGeneral::createWidget(QWidget* parent) {
  const char* context = m_pref->identity().generalContext;
  auto* page = new QWidget(parent);
  auto* box = new QVBoxLayout(page);
  box->setContentsMargins(10, 10, 10, 10);
  auto* viewer = new QGroupBox(QCoreApplication::translate(context, "Viewer"), page);
  auto* grid = new QGridLayout(viewer);
  grid->addWidget(new QLabel(QCoreApplication::translate(context, "Background color"), viewer), 0, 0);
  m_color = new QDColorButton(viewer);
  m_color->setFixedWidth(std::max(20, m_color->sizeHint().width() / 2));
  grid->addWidget(m_color, 0, 1);
  m_raise = new QCheckBox(
      QCoreApplication::translate(context, "Automatic raise viewer on tree selection changed", "Check Box Name"), viewer);
  m_raise->setEnabled(m_pref->insideStudio());
  grid->addWidget(m_raise, 1, 0, 1, 2);
  box->addWidget(viewer);
  box->addStretch();
  return page;
}

void QDProfPrefGeneral::updateContents() {
  if (m_color) m_color->setColor(m_pref->background(), true);
  if (m_raise) m_raise->setChecked(m_pref->autoRaise());
}

void QDProfPrefGeneral::apply() {
  if (m_color) m_pref->setBackground(m_color->color());
  // A disabled box (outside the studio) keeps the stored value.
  if (m_raise && m_raise->isEnabled()) m_pref->setAutoRaise(m_raise->isChecked());
}

void QDProfPrefGeneral::defaults() {
  if (m_color) m_color->setColor(baseColor(), true);
  if (m_raise && m_raise->isEnabled()) m_raise->setChecked(true);
}

// ---------------------------------------------------------------- styles page

QDProfPrefStyles::QDProfPrefStyles(QDProfPref* pref, const QString& title, const QString& tag)
    : PreferenceItem(title, tag, tag), m_pref(pref) {}

QDProfPrefStyles::~QDProfPrefStyles() { dropWork(); }

void QDProfPrefStyles::dropWork() {
  qDeleteAll(m_work);
  m_work.clear();
}

QWidget* QDProfPrefStyles::createWidget(QWidget* parent) {
  auto* page = new QWidget(parent);
  auto* box = new QVBoxLayout(page);
  box->setContentsMargins(10, 10, 10, 10);
  m_view = new DStyleView(QStringList(), page);
  m_view->setStyleNameTranslation(m_pref->styleTranslation());
  box->addWidget(m_view);
  return page;
}

void QDProfPrefStyles::updateContents() {
  if (!m_view) return;
  dropWork();
  for (DStyle* s : m_pref->styles()) m_work.append(new DStyle(s, s->name()));
  m_view->initVal(m_work);
}

void QDProfPrefStyles::apply() {
  if (!m_view || m_work.size() != m_pref->styles().size()) return;
  m_view->updateStyles();
  for (int i = 0; i < m_work.size(); ++i) copyStyle(m_work[i], m_pref->styles()[i]);
}

void QDProfPrefStyles::defaults() {
  if (!m_view) return;
  dropWork();
  for (int i = 0; i < m_pref->styles().size(); ++i) {
    auto* copy = new DStyle(m_pref->styles()[i], m_pref->styles()[i]->name());
    m_pref->resetStyle(copy, i);
    m_work.append(copy);
  }
  m_view->initVal(m_work);
}

// ---------------------------------------------------------------- preferences

QDProfPref::QDProfPref(const QDProfPrefIdentity& identity, bool mainWindow)
    : m_identity(identity), m_mainWindow(mainWindow), m_background(baseColor()) {
  for (int i = 0; i < identity.styleCount; ++i) {
    auto* style = new DStyle(QString::fromLatin1(identity.styles[i].name), nullptr, nullptr, nullptr);
    resetStyle(style, i);
    m_styles.append(style);
  }
  const QString tag = QString::fromLatin1(identity.pageTag);
  m_general = new QDProfPrefGeneral(
      this, QCoreApplication::translate(identity.context, identity.generalTitle, identity.generalComment), tag);
  m_stylesPage =
      new QDProfPrefStyles(this, QCoreApplication::translate(identity.context, identity.stylesTitle, identity.stylesComment), tag);
  m_general->setChild(m_stylesPage);
}

QDProfPref::~QDProfPref() {
  delete m_general;
  qDeleteAll(m_styles);
}

void QDProfPref::resetStyle(DStyle* style, int index) const {
  const QDProfStyleEntry& s = m_identity.styles[index];
  const QDFontUtil base;
  style->setFont(DFont::getFont(base.family(), base.size() + s.sizeDelta, s.bits));
  style->setForeColor(colorOf(s.fore));
  style->setBackColor(colorOf(s.back));
}

DStyle* QDProfPref::style(const char* key) const {
  for (int i = 0; i < m_identity.styleCount; ++i)
    if (qstrcmp(m_identity.styles[i].key, key) == 0) return m_styles.value(i);
  return nullptr;
}

QMap<QString, QString> QDProfPref::styleTranslation() const {
  QMap<QString, QString> map;
  for (int i = 0; i < m_identity.styleCount; ++i)
    map.insert(QString::fromLatin1(m_identity.styles[i].name),
               QCoreApplication::translate(m_identity.stylesContext, m_identity.styles[i].name));
  return map;
}

QDRes* QDProfPref::toResources(const QByteArray&) {
  auto* first = new QDResRGB("background", m_background.red(), m_background.green(), m_background.blue());
  first->append(new QDResBoolean("auto_raise", m_autoRaise));
  for (int i = 0; i < m_identity.styleCount; ++i)
    first->append(DStyleSerialize::styleToResources(m_identity.styles[i].key, m_styles[i]));
  return new QDResGroup(m_identity.group, first);
}

void QDProfPref::fromResources(QDRes* group) {
  if (!group || !group->toResGroup() || !group->isTag(m_identity.group)) return;
  for (QDRes* child = group->toResGroup()->child(); child; child = child->next()) {
    if (child->isTag("background") && child->toResRGB()) {
      QDResRGB* rgb = child->toResRGB();
      m_background = QColor(rgb->R(), rgb->G(), rgb->B());
    } else if (child->isTag("auto_raise") && child->toResBoolean()) {
      m_autoRaise = child->toResBoolean()->value();
    } else {
      for (int i = 0; i < m_identity.styleCount; ++i)
        if (child->isTag(m_identity.styles[i].key)) DStyleSerialize::styleFromResources(child->toResGroup(), m_styles[i]);
    }
  }
}
