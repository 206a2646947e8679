// The metrics viewer's preferences and their two pages.
#include "qmetricpref.h"

#include "toolkit/qdinstall.h"
#include "toolkit/qdstyle.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPalette>
#include <QVBoxLayout>

namespace {

struct StyleDefault {
  const char* name;
  int sizeStep;
  int fontStyle;
  int fore[3];
  int back[3];
};

const StyleDefault kStyles[8] = {
    {"Normal Text", 0, 0, {0, 0, 0}, {255, 255, 255}},
    {"Title", 4, DFont::Bold, {0, 0, 0}, {255, 255, 255}},
    {"Chart", 0, 0, {0, 0, 0}, {255, 255, 255}},
    {"Chapter title", 2, 0, {0, 0, 0}, {255, 255, 255}},
    {"Table title", 2, 0, {10, 50, 225}, {254, 255, 191}},
    {"Path File", 2, 0, {10, 50, 225}, {254, 255, 191}},
    {"Others table title", 2, 0, {0, 0, 0}, {153, 153, 255}},
    {"Other cells", 0, 0, {0, 0, 0}, {204, 204, 225}},
};

QString trPref(const char* text, const char* comment) { return QCoreApplication::translate("QMetricPref", text, comment); }

QColor defaultBackground() { return QGuiApplication::palette().color(QPalette::Active, QPalette::Base); }

void setDefaultStyle(DStyle* style, const StyleDefault& d) {
  const QDFontUtil font;
  style->setFont(DFont::getFont(font.family(), font.size() + d.sizeStep, d.fontStyle));
  style->setForeColor(DColor::getColor(d.fore[0], d.fore[1], d.fore[2]));
  style->setBackColor(DColor::getColor(d.back[0], d.back[1], d.back[2]));
}

}  // namespace

const char* const QMetricPref::styleKeys[8] = {"sty_normal",      "sty_title",     "sty_chart",        "sty_chapter_title",
                                              "sty_table_title", "sty_path_file", "sty_otable_title", "sty_ocells"};

// ---------------------------------------------------------------- Stroud spin box

QMetPrefStroudNumber::QMetPrefStroudNumber(QWidget* parent) : QSpinBox(parent) {
  setRange(50, 250);
  setSingleStep(1);
}

QString QMetPrefStroudNumber::textFromValue(int value) const {
  return QStringLiteral("%1.%2").arg(value / 10).arg(value % 10);
}

int QMetPrefStroudNumber::valueFromText(const QString& text) const {
  bool ok = false;
  const double v = text.toDouble(&ok);
  return qBound(minimum(), ok ? int(v * 10) : 0, maximum());
}

// Any text may be typed; it is read when the box loses the focus or is applied.
QValidator::State QMetPrefStroudNumber::validate(QString&, int&) const { return QValidator::Acceptable; }

// ---------------------------------------------------------------- general page

QDMetPrefGeneral::QDMetPrefGeneral(QMetricPref*)
    : PreferenceItem(trPref("Metric Viewer", "RUZ Plugin Preference First Item Title"), QStringLiteral("pref-metric"),
                     QStringLiteral("pref-metric")),
      m_background(defaultBackground()) {}

QWidget* QDMetPrefGeneral::createWidget(QWidget* parent) {
  auto tr = [](const char* text) { return QCoreApplication::translate("QDMetPrefGeneral", text); };
  auto* page = new QWidget(parent);
  auto* box = new QVBoxLayout(page);
  box->setContentsMargins(10, 10, 10, 10);
  auto* viewer = new QGroupBox(tr("Viewer"), page);
  auto* grid = new QGridLayout(viewer);
  grid->addWidget(new QLabel(tr("Background color"), viewer), 0, 0);
  m_button = new QDColorButton(viewer);
  m_button->setFixedWidth(m_button->sizeHint().width() / 2);
  grid->addWidget(m_button, 0, 1);
  auto* stroud = new QGroupBox(tr("Stroud Number"), page);
  stroud->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Maximum);
  auto* stroudBox = new QVBoxLayout(stroud);
  m_spin = new QMetPrefStroudNumber(stroud);
  m_spin->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
  m_spin->setFixedWidth(std::max(60, stroud->sizeHint().width() / 2));
  stroudBox->addWidget(m_spin);
  box->addWidget(viewer);
  box->addWidget(stroud);
  box->addStretch(1);
  updateContents();
  return page;
}

void QDMetPrefGeneral::updateContents() {
  if (m_button) m_button->setColor(m_background, false);
  if (m_spin) m_spin->setValue(int(m_stroud * 10));
}

// The Stroud number is the text of the box as typed: a text that is no number gives 0.
void QDMetPrefGeneral::apply() {
  if (m_button) m_background = m_button->color();
  if (m_spin) m_stroud = m_spin->text().toFloat();
}

void QDMetPrefGeneral::defaults() {
  m_background = defaultBackground();
  m_stroud = 18.0f;
}

// ---------------------------------------------------------------- styles page

QDMetPrefStyles::QDMetPrefStyles(QMetricPref*)
    : PreferenceItem(trPref("Styles", "RUZ Plugin Preference Second Item Title"), QStringLiteral("pref-metric"),
                     QStringLiteral("pref-metric")) {
  for (const StyleDefault& d : kStyles) {
    auto* style = new DStyle(QLatin1String(d.name), nullptr, nullptr, nullptr);
    setDefaultStyle(style, d);
    m_styles.append(style);
  }
}

QDMetPrefStyles::~QDMetPrefStyles() { qDeleteAll(m_styles); }

QWidget* QDMetPrefStyles::createWidget(QWidget* parent) {
  auto* page = new QWidget(parent);
  auto* box = new QVBoxLayout(page);
  box->setContentsMargins(10, 10, 10, 10);
  m_view = new DStyleView(QStringList(), page);
  DStyleViewTranslation names;
  for (const StyleDefault& d : kStyles)
    names.insert(QLatin1String(d.name), QCoreApplication::translate("QDMetPrefStyles", d.name));
  m_view->setStyleNameTranslation(names);
  box->addWidget(m_view);
  updateContents();
  return page;
}

void QDMetPrefStyles::updateContents() {
  if (m_view) m_view->initVal(m_styles);
}

void QDMetPrefStyles::apply() {
  if (m_view) m_view->updateStyles();
}

void QDMetPrefStyles::defaults() {
  for (int i = 0; i < m_styles.size(); ++i) setDefaultStyle(m_styles[i], kStyles[i]);
}

DStyle* QDMetPrefStyles::style(const QString& name) const {
  for (DStyle* s : m_styles)
    if (s->name() == name) return s;
  return nullptr;
}

// ---------------------------------------------------------------- preferences

QMetricPref* QMetricPref::instance() {
  static QMetricPref* pref = new QMetricPref;
  return pref;
}

QMetricPref::QMetricPref() : m_general(new QDMetPrefGeneral(this)), m_styles(new QDMetPrefStyles(this)) {
  m_general->setChild(m_styles);
}

QMetricPref::~QMetricPref() { delete m_general; }

void QMetricPref::prefDialogAccepted() {
  emit StroudChanged(m_general->stroudNumber());
  emit updated();
}

QDResGroup* QMetricPref::produceMetricViewerSettings() {
  const QColor c = m_general->backgroundColor();
  QDRes* first = new QDResRGB("background", c.red(), c.green(), c.blue());
  first->append(new QDResFloat("stroud", m_general->stroudNumber()));
  for (int i = 0; i < 8; ++i) first->append(DStyleSerialize::styleToResources(styleKeys[i], m_styles->styles()[i]));
  return new QDResGroup("metric_viewer", first);
}

void QMetricPref::readMetricViewerSettings(QDRes* entry) {
  QDResGroup* group = entry ? entry->toResGroup() : nullptr;
  if (!group || !group->isTag("metric_viewer")) return;
  for (QDRes* child = group->child(); child; child = child->next()) {
    if (QDResRGB* rgb = child->toResRGB(); rgb && child->isTag("background"))
      m_general->setBackgroundColor(
          QColor(qBound(0, rgb->R(), 255), qBound(0, rgb->G(), 255), qBound(0, rgb->B(), 255)));
    else if (QDResFloat* f = child->toResFloat(); f && child->isTag("stroud"))
      m_general->setStroudNumber(float(f->value()));
  }
  for (QDRes* child = group->child(); child; child = child->next())
    if (QDResGroup* style = child->toResGroup())
      for (int i = 0; i < 8; ++i)
        if (child->isTag(styleKeys[i])) DStyleSerialize::styleFromResources(style, m_styles->styles()[i]);
}
