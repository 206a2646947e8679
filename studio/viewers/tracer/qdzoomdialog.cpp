#include "qdzoomdialog.h"

#include "qdtracer.h"
#include "qdtracerpref.h"
#include "qdtview.h"

#include "project/qdstplugin.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>

QDZoomDialog::QDZoomDialog(QWidget* parent) : QDialog(parent), m_presets(new QButtonGroup(this)), m_users(new QButtonGroup(this)) {
  setWindowTitle(tr("Doderov Adovive Varoda"));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(10, 10, 10, 10);
  row->setSpacing(10);
  auto* zoom = new QGroupBox(tr("Zoom"), this);
  auto* zoomColumn = new QVBoxLayout(zoom);
  for (int t = 0; t < 7; ++t) {
    auto* b = new QRadioButton(QStringLiteral("%1%").arg(int(QDTZoom::factor(t) * 100)), zoom);
    m_presets->addButton(b, t);
    zoomColumn->addWidget(b);
  }
  row->addWidget(zoom);

  auto* side = new QVBoxLayout;
  side->setSpacing(5);
  auto* ok = new QPushButton(tr("OK"), this);
  auto* cancel = new QPushButton(tr("Cancel"), this);
  auto* help = new QPushButton(tr("Help"), this);
  ok->setDefault(true);
  ok->setFocus();
  const QSize size = cancel->sizeHint().expandedTo(ok->sizeHint()).expandedTo(help->sizeHint());
  for (QPushButton* b : {ok, cancel, help}) {
    b->setFixedSize(size);
    side->addWidget(b);
  }
  side->addSpacing(5);
  auto* custom = new QGroupBox(tr("Custom"), this);
  auto* grid = new QVBoxLayout(custom);
  for (int i = 0; i < 3; ++i) {
    auto* line = new QHBoxLayout;
    auto* b = new QRadioButton(custom);
    m_users->addButton(b, i);
    m_spins[i] = new QSpinBox(custom);
    m_spins[i]->setRange(0, 500);
    m_spins[i]->setSuffix(QStringLiteral("%"));
    m_spins[i]->setValue(int(std::lround(QDTZoom::factor(7 + i) * 100)));
    line->addWidget(b);
    line->addWidget(m_spins[i]);
    grid->addLayout(line);
  }
  side->addWidget(custom);
  row->addLayout(side);
  layout()->setSizeConstraint(QLayout::SetFixedSize);

  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(help, &QPushButton::clicked, this, &QDZoomDialog::helpClicked);
  connect(m_presets, &QButtonGroup::idClicked, this, &QDZoomDialog::presetClicked);
  connect(m_users, &QButtonGroup::idClicked, this, &QDZoomDialog::userClicked);
}

void QDZoomDialog::setZoomType(int type) {
  m_type = type;
  for (QButtonGroup* g : {m_presets, m_users}) {
    g->setExclusive(false);
    for (QAbstractButton* b : g->buttons()) b->setChecked(false);
    g->setExclusive(true);
  }
  if (type >= 0 && type <= 6) m_presets->button(type)->setChecked(true);
  else if (type >= 7 && type <= 9) m_users->button(type - 7)->setChecked(true);
}

void QDZoomDialog::presetClicked(int id) { setZoomType(id); }
void QDZoomDialog::userClicked(int id) { setZoomType(7 + id); }

void QDZoomDialog::helpClicked() {
  if (StudioInterface* s = QDTracer::studio()) s->openLink(QStringLiteral("help://#tracer-zoom-dialog"), 3, true);
}

void QDZoomDialog::done(int result) {
  if (result == Accepted)
    for (int i = 0; i < 3; ++i) {
      QString text = m_spins[i]->text();
      text.chop(m_spins[i]->suffix().size());
      const float factor = text.trimmed().toInt() * 0.01f;
      if (factor != QDTZoom::factor(7 + i)) QDTracerPref::instance()->setUserZoom(7 + i, factor);
    }
  QDialog::done(result);
}
