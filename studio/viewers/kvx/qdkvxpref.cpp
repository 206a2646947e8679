// The curve viewer's preferences and their two pages.
#include "qdkvxpref.h"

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

const int kCurveColors[QDKVXPref::CurveStyles][3] = {
    {0, 0, 255},    {0, 255, 0},   {255, 0, 0},    {255, 0, 255},   {0, 152, 152},   {255, 255, 0},   {255, 170, 0},
    {170, 0, 255},  {170, 0, 0},   {0, 0, 127},    {85, 0, 0},      {85, 0, 127},    {170, 170, 0},   {85, 170, 0},
    {170, 85, 127}, {170, 170, 255}, {170, 255, 0}, {170, 255, 255}, {85, 85, 127}, {191, 0, 0}};

const char* const kStyleEntries[4] = {"sty_graphic", "sty_axis_x", "sty_axis_y", "sty_axis_z"};

QString trPref(const char* text, const char* comment) { return QCoreApplication::translate("QDKVXPref", text, comment); }

QString trStyles(const char* text, const char* comment) {
  return QCoreApplication::translate("QDKVXPrefStyles", text, comment);
}

QColor fromRes(QDResRGB* rgb) { return QColor(qBound(0, rgb->R(), 255), qBound(0, rgb->G(), 255), qBound(0, rgb->B(), 255)); }

}  // namespace

// ---------------------------------------------------------------- general page

QDKVXPrefGeneral::QDKVXPrefGeneral(QDKVXPref* pref)
    : PreferenceItem(trPref("Graphics Viewer", "Node name for plugin preferences"), QStringLiteral("pref-kvx"),
                     QStringLiteral("pref-kvx")),
      m_pref(pref) {}

QWidget* QDKVXPrefGeneral::createWidget(QWidget* parent) {
  auto tr = [](const char* text) { return QCoreApplication::translate("QDKVXPrefGeneral", text); };
  auto* page = new QWidget(parent);
  auto* box = new QVBoxLayout(page);
  box->setContentsMargins(10, 10, 10, 10);
  auto* viewer = new QGroupBox(tr("Viewer"), page);
  auto* viewerGrid = new QGridLayout(viewer);
  viewerGrid->addWidget(new QLabel(tr("Background color"), viewer), 0, 0);
  m_background = new QDColorButton(viewer);
  viewerGrid->addWidget(m_background, 0, 1);
  auto* panel = new QGroupBox(tr("Panel"), page);
  auto* panelGrid = new QGridLayout(panel);
  panelGrid->addWidget(new QLabel(tr("Color"), panel), 0, 0);
  m_pane = new QDColorButton(panel);
  panelGrid->addWidget(m_pane, 0, 1);
  panelGrid->addWidget(new QLabel(tr("Background color"), panel), 1, 0);
  m_paneBack = new QDColorButton(panel);
  panelGrid->addWidget(m_paneBack, 1, 1);
  box->addWidget(viewer);
  box->addWidget(panel);
  box->addStretch(1);
  const int width = m_background->sizeHint().width() / 2;
  for (QDColorButton* button : {m_background.data(), m_pane.data(), m_paneBack.data()}) button->setFixedWidth(width);
  updateContents();
  return page;
}

void QDKVXPrefGeneral::updateContents() {
  if (m_background) m_background->setColor(m_pref->backgroundColor(), true);
  if (m_pane) m_pane->setColor(m_pref->paneColor(), true);
  if (m_paneBack) m_paneBack->setColor(m_pref->paneBackgroundColor(), true);
}

void QDKVXPrefGeneral::apply() {
  if (m_background && m_pane && m_paneBack)
    m_pref->setColors(m_background->color(), m_pane->color(), m_paneBack->color());
}

void QDKVXPrefGeneral::defaults() { m_pref->setDefaultColors(); }

// ---------------------------------------------------------------- styles page

QDKVXPrefStyles::QDKVXPrefStyles(QDKVXPref* pref)
    : PreferenceItem(trPref("Styles", "Node name for styles plugin preferences"), QStringLiteral("pref-kvx"),
                     QStringLiteral("pref-kvx")),
      m_pref(pref) {}

QWidget* QDKVXPrefStyles::createWidget(QWidget* parent) {
  auto* page = new QWidget(parent);
  auto* box = new QVBoxLayout(page);
  box->setContentsMargins(10, 10, 10, 10);
  m_view = new DStyleView(QStringList(), page);
  DStyleViewTranslation labels;
  labels.insert(QStringLiteral("Graphic"), trStyles("Graphic", "Style name for graphic"));
  labels.insert(QStringLiteral("X Axis"), trStyles("X Axis", "Style name for X Axis"));
  labels.insert(QStringLiteral("Y Axis"), trStyles("Y Axis", "Style name for Y Axis"));
  labels.insert(QStringLiteral("Z Axis"), trStyles("Z Axis", "Style name for Z Axis"));
  for (int n = 0; n < QDKVXPref::CurveStyles; ++n)
    labels.insert(QStringLiteral("Curve %1").arg(n), trStyles("Curve %1", "Style name for curve number %1").arg(n));
  m_view->setStyleNameTranslation(labels);
  box->addWidget(m_view);
  updateContents();
  return page;
}

void QDKVXPrefStyles::updateContents() {
  if (m_view) m_view->initVal(m_pref->allStyles());
}

void QDKVXPrefStyles::apply() {
  if (m_view) m_view->updateStyles();
}

void QDKVXPrefStyles::defaults() { m_pref->setDefaultStyles(); }

// ---------------------------------------------------------------- preferences

QDKVXPref* QDKVXPref::instance() {
  static QDKVXPref* pref = new QDKVXPref;
  return pref;
}

QDKVXPref::QDKVXPref() : m_general(new QDKVXPrefGeneral(this)), m_styles(new QDKVXPrefStyles(this)) {
  m_general->setChild(m_styles);
  m_allStyles.append(new DStyle(QStringLiteral("Graphic"), nullptr, nullptr, nullptr));
  m_allStyles.append(new DStyle(QStringLiteral("X Axis"), nullptr, nullptr, nullptr));
  m_allStyles.append(new DStyle(QStringLiteral("Y Axis"), nullptr, nullptr, nullptr));
  m_allStyles.append(new DStyle(QStringLiteral("Z Axis"), nullptr, nullptr, nullptr));
  for (int n = 0; n < CurveStyles; ++n)
    m_allStyles.append(new DStyle(QStringLiteral("Curve %1").arg(n), nullptr, nullptr, nullptr));
  setDefaultColors();
  setDefaultStyles();
}

QDKVXPref::~QDKVXPref() {
  qDeleteAll(m_allStyles);
  delete m_general;
  delete m_styles;
}

void QDKVXPref::setColors(const QColor& background, const QColor& pane, const QColor& paneBack) {
  m_background = background;
  m_pane = pane;
  m_paneBack = paneBack;
}

void QDKVXPref::setDefaultColors() {
  setColors(QGuiApplication::palette().color(QPalette::Active, QPalette::Base), QColor(0, 0, 255),
            QColor(255, 255, 200));
}

void QDKVXPref::setDefaultStyles() {
  const QDFontUtil font;
  // Fonts and colours are shared objects: a style is reset by pointing it at them.
  for (int i = 0; i < m_allStyles.size(); ++i) {
    DStyle* style = m_allStyles[i];
    style->setFont(DFont::getFont(font.family(), font.size(), 0));
    style->setForeColor(nullptr);
    const int curve = i - 4;
    style->setBackColor(curve >= 0 ? DColor::getColor(kCurveColors[curve][0], kCurveColors[curve][1], kCurveColors[curve][2])
                                   : nullptr);
  }
}

const char* QDKVXPref::styleEntry(int index, QByteArray& buffer) {
  if (index < 4) return kStyleEntries[index];
  buffer = "sty_curve_" + QByteArray::number(index - 3);
  return buffer.constData();
}

QDResGroup* QDKVXPref::toResources() {
  auto rgb = [](const char* tag, const QColor& c) { return new QDResRGB(tag, c.red(), c.green(), c.blue()); };
  QDRes* first = rgb("background", m_background);
  first->append(rgb("pane_back", m_paneBack));
  first->append(rgb("pane", m_pane));
  QByteArray buffer;
  for (int i = 0; i < m_allStyles.size(); ++i)
    first->append(DStyleSerialize::styleToResources(styleEntry(i, buffer), m_allStyles[i]));
  return new QDResGroup("kvx_viewer", first);
}

void QDKVXPref::fromResources(QDRes* entry) {
  QDResGroup* group = entry ? entry->toResGroup() : nullptr;
  if (!group || !group->isTag("kvx_viewer")) return;
  QByteArray buffer;
  for (QDRes* child = group->child(); child; child = child->next()) {
    if (QDResRGB* rgb = child->toResRGB()) {
      if (child->isTag("background")) m_background = fromRes(rgb);
      else if (child->isTag("pane_back")) m_paneBack = fromRes(rgb);
      else if (child->isTag("pane")) m_pane = fromRes(rgb);
      continue;
    }
    QDResGroup* style = child->toResGroup();
    if (!style) continue;
    for (int i = 0; i < m_allStyles.size(); ++i)
      if (child->isTag(styleEntry(i, buffer))) DStyleSerialize::styleFromResources(style, m_allStyles[i]);
  }
}
