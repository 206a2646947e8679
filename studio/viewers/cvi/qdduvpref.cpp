// The coverage viewer's preference pages and their settings group.
#include "qdduvpref.h"

#include "project/qdstplugin.h"
#include "repdoc/dstyleview.h"
#include "toolkit/qdstyle.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPalette>
#include <QVBoxLayout>

namespace {

struct StyleRow {
  const char* name;
  int font;  // 0 default, 1 bold, 2 title
  int fore[3];
  int back[3];
};

// Colours of -1 mean none.
const StyleRow kStyles[] = {
  {"Comment", 0, {-1, 0, 0}, {-1, 0, 0}},
  {"Covered lines", 0, {0, 165, 0}, {-1, 0, 0}},
  {"Uncovered lines", 0, {255, 49, 29}, {-1, 0, 0}},
  {"Partially covered lines", 0, {255, 129, 17}, {-1, 0, 0}},
  {"Chapter title for rates and metrics", 2, {-1, 0, 0}, {255, 204, 255}},
  {"Table title for covered files", 1, {-1, 0, 0}, {153, 255, 153}},
  {"Table title for uncovered files", 1, {-1, 0, 0}, {255, 153, 153}},
  {"Table title for partially covered files", 1, {-1, 0, 0}, {255, 255, 153}},
  {"Table title for covered lines", 0, {-1, 0, 0}, {153, 255, 153}},
  {"Table title for uncovered lines", 0, {-1, 0, 0}, {255, 153, 153}},
  {"Table title for partially covered lines", 0, {-1, 0, 0}, {255, 255, 153}},
  {"Others table title", 0, {-1, 0, 0}, {153, 153, 255}},
  {"Cell of covered lines", 0, {-1, 0, 0}, {204, 255, 204}},
  {"Cell of uncovered lines", 0, {-1, 0, 0}, {255, 223, 221}},
  {"Cell of partially covered lines", 0, {-1, 0, 0}, {255, 255, 204}},
  {"Other cells", 0, {-1, 0, 0}, {204, 204, 255}},
};

const int kChartBacks[12][3] = {{153, 153, 255}, {153, 51, 102}, {255, 255, 204}, {204, 255, 255},
                                {255, 128, 128}, {0, 102, 204},  {102, 0, 102},   {204, 204, 255},
                                {0, 0, 128},     {255, 0, 255},  {255, 255, 0},   {0, 255, 255}};

DColor* color(const int* rgb) { return rgb[0] < 0 ? nullptr : DColor::getColor(rgb[0], rgb[1], rgb[2]); }

DFont* font(int kind) {
  const QFont f = QApplication::font();
  const int size = f.pointSize() > 0 ? f.pointSize() : 10;
  if (kind == 2) return DFont::getFont(f.family(), size + 4, 0);
  return DFont::getFont(f.family(), size, kind == 1 ? 1 : 0);
}

void applyDefaults(DStyle* style, const StyleRow& row) {
  style->setFont(font(row.font));
  style->setForeColor(color(row.fore));
  style->setBackColor(color(row.back));
}

QString trPref(const char* text, const char* comment = nullptr) {
  return QCoreApplication::translate("QDDuvPref", text, comment);
}

}  // namespace

QDCVIPrefGeneral::QDCVIPrefGeneral()
    : PreferenceItem(trPref("Code Coverage Viewer", "Node name for plugin preferences"), QStringLiteral("pref-coverage"),
                     QStringLiteral("pref-coverage")),
      m_background(QApplication::palette().color(QPalette::Active, QPalette::Base)) {}

QWidget* QDCVIPrefGeneral::createWidget(QWidget* parent) {
  auto* page = new QWidget(parent);
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(10, 10, 10, 10);
  auto* box = new QGroupBox(trPref("Viewer"), page);
  auto* grid = new QGridLayout(box);
  grid->addWidget(new QLabel(trPref("Background color"), box), 0, 0);
  m_button = new QDColorButton(box);
  m_button->setMaximumWidth(m_button->sizeHint().width() / 2 + 1);
  grid->addWidget(m_button, 0, 1);
  layout->addWidget(box);
  layout->addStretch();
  connect(page, &QObject::destroyed, this, [this] { m_button = nullptr; });
  updateContents();
  return page;
}

void QDCVIPrefGeneral::updateContents() {
  if (m_button) m_button->setColor(m_background, true);
}

void QDCVIPrefGeneral::apply() {
  if (m_button) m_background = m_button->color();
}

void QDCVIPrefGeneral::defaults() {
  m_background = QApplication::palette().color(QPalette::Active, QPalette::Base);
  updateContents();
}

QDCVIPrefStyles::QDCVIPrefStyles()
    : PreferenceItem(trPref("Styles", "Node name for styles plugin preferences"), QStringLiteral("pref-coverage"),
                     QStringLiteral("pref-coverage")) {
  for (const StyleRow& row : kStyles) {
    auto* style = new DStyle(QString::fromLatin1(row.name), nullptr, nullptr, nullptr);
    applyDefaults(style, row);
    m_styles.append(style);
    m_byName.insert(style->name(), style);
    m_translation.insert(style->name(), trPref(row.name));
  }
  for (int i = 0; i < 12; ++i) {
    auto* style = new DStyle(QStringLiteral("StyleCharts%1").arg(i + 1), font(0), nullptr, color(kChartBacks[i]));
    m_charts.append(style);
    m_byName.insert(style->name(), style);
  }
  auto* bold = new DStyle(QStringLiteral("StyleChartsBold"), font(1), nullptr, nullptr);
  m_charts.append(bold);
  m_byName.insert(bold->name(), bold);
}

QDCVIPrefStyles::~QDCVIPrefStyles() {
  qDeleteAll(m_styles);
  qDeleteAll(m_charts);
}

QByteArray QDCVIPrefStyles::settingsKey(const QString& name) {
  return "Coverage" + QString(name).replace(QLatin1Char(' '), QLatin1Char('_')).toUtf8();
}

QWidget* QDCVIPrefStyles::createWidget(QWidget* parent) {
  auto* page = new QWidget(parent);
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(10, 10, 10, 10);
  m_view = new DStyleView(QStringList(), page);
  m_view->setStyleNameTranslation(m_translation);
  layout->addWidget(m_view);
  connect(page, &QObject::destroyed, this, [this] { m_view = nullptr; });
  updateContents();
  return page;
}

void QDCVIPrefStyles::updateContents() {
  if (m_view) m_view->initVal(m_styles);
}

void QDCVIPrefStyles::apply() {
  if (m_view) m_view->updateStyles();
}

void QDCVIPrefStyles::defaults() {
  for (int i = 0; i < m_styles.size(); ++i) applyDefaults(m_styles[i], kStyles[i]);
  updateContents();
}

QDDuvPref::QDDuvPref(StudioInterface* studio)
    : m_studio(studio), m_general(new QDCVIPrefGeneral()), m_styles(new QDCVIPrefStyles()) {
  m_general->setChild(m_styles);
}

QDDuvPref::~QDDuvPref() { delete m_general; }

void QDDuvPref::readSettings(QDRes* entry) {
  if (!entry || !entry->isTagType("duv_viewer", QDRes::Group)) return;
  QDResGroup* group = entry->toResGroup();
  for (QDRes* child = group->child(); child; child = child->next()) {
    if (QDResRGB* rgb = child->toResRGB(); rgb && child->tag() == "background") {
      m_general->setBackground(QColor(rgb->R(), rgb->G(), rgb->B()));
      continue;
    }
    if (QDResGroup* style = child->toResGroup())
      for (DStyle* s : m_styles->styles())
        if (QDCVIPrefStyles::settingsKey(s->name()) == child->tag()) DStyleSerialize::styleFromResources(style, s);
  }
}

QDRes* QDDuvPref::toResources(const QByteArray&) {
  const QColor c = m_general->background();
  QDRes* first = new QDResRGB("background", c.red(), c.green(), c.blue());
  for (DStyle* s : m_styles->styles())
    first->append(DStyleSerialize::styleToResources(QDCVIPrefStyles::settingsKey(s->name()).constData(), s));
  return new QDResGroup("duv_viewer", first);
}
