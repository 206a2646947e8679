#include "qdtsearchdialog.h"

#include "qdtracer.h"
#include "tdfobjects.h"

#include "project/qdstplugin.h"
#include "toolkit/qdoutput.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

bool& wildcardSetting() {
  static bool on = true;
  return on;
}

// The kinds in the order of the "Search In" boxes.
const int kKinds[6] = {TDFObject::Message, TDFObject::Action, TDFObject::Instance, TDFObject::Synchronisation,
                       TDFObject::Note, TDFObject::LoopStart};

}  // namespace

bool QDTSearchDialog::useWildcard() { return wildcardSetting(); }
void QDTSearchDialog::setUseWildcard(bool on) { wildcardSetting() = on; }

QDTSearchDialog::QDTSearchDialog(QWidget* parent, const char* name, bool modal) : QDialog(parent) {
  if (name) setObjectName(QString::fromLatin1(name));
  setModal(modal);
  setWindowTitle(tr("Find"));
  auto* h = new QHBoxLayout(this);
  h->setSpacing(10);
  h->setContentsMargins(10, 10, 10, 10);
  auto* left = new QVBoxLayout;
  left->setSpacing(5);
  text = new QComboBox(this);
  text->setEditable(true);
  text->setInsertPolicy(QComboBox::InsertAtTop);
  text->setDuplicatesEnabled(false);
  text->addItems(QDViewerFindDialog::getFindList());
  text->setEditText(QString());
  left->addWidget(text);
  auto* direction = new QGroupBox(this);
  auto* dl = new QGridLayout(direction);
  forward = new QRadioButton(tr("Forward"), direction);
  backward = new QRadioButton(tr("Backward"), direction);
  forward->setChecked(true);
  dl->addWidget(forward, 0, 0);
  dl->addWidget(backward, 0, 1);
  left->addWidget(direction);
  auto* in = new QGroupBox(tr("Search In"), this);
  auto* il = new QGridLayout(in);
  const char* const names[6] = {"Messages", "Actions", "Instances", "Synchr.", "Notes", "Loops"};
  for (int i = 0; i < 6; ++i) {
    m_kinds[i] = new QCheckBox(tr(names[i]), in);
    m_kinds[i]->setChecked(true);
    il->addWidget(m_kinds[i], i / 2, i % 2);
    connect(m_kinds[i], &QCheckBox::toggled, this, &QDTSearchDialog::updateEnabled);
  }
  left->addWidget(in);
  h->addLayout(left, 1);
  auto* right = new QVBoxLayout;
  right->setSpacing(5);
  findNext = new QPushButton(tr("Find Next"), this);
  auto* close = new QPushButton(tr("Close"), this);
  auto* help = new QPushButton(tr("Help"), this);
  for (QPushButton* b : {findNext, close, help}) {
    b->setFixedSize(b->sizeHint());
    right->addWidget(b);
  }
  right->addStretch();
  auto* mode = new QGroupBox(this);
  auto* ml = new QVBoxLayout(mode);
  wildcard = new QRadioButton(tr("Wildcard"), mode);
  regexp = new QRadioButton(tr("Reg. exp.", "Means regular expression"), mode);
  (useWildcard() ? wildcard : regexp)->setChecked(true);
  ml->addWidget(wildcard);
  ml->addWidget(regexp);
  right->addWidget(mode);
  h->addLayout(right);
  connect(text, &QComboBox::editTextChanged, this, &QDTSearchDialog::updateEnabled);
  connect(wildcard, &QRadioButton::toggled, this, &QDTSearchDialog::searchTypeChanged);
  connect(findNext, &QPushButton::clicked, this, &QDTSearchDialog::nextSearch);
  connect(close, &QPushButton::clicked, this, &QDTSearchDialog::accept);
  connect(help, &QPushButton::clicked, this, &QDTSearchDialog::clickedHelp);
  findNext->setFocus();
  updateEnabled();
}

void QDTSearchDialog::setFindText(const QString& t) {
  const int at = text->findText(t);
  if (at < 0) text->insertItem(0, t);
  text->setCurrentIndex(at < 0 ? 0 : at);
  text->setEditText(t);
}

QString QDTSearchDialog::findText() const { return text->currentText(); }
bool QDTSearchDialog::isForward() const { return forward->isChecked(); }

QCheckBox* QDTSearchDialog::kindBox(int kind) const {
  for (int i = 0; i < 6; ++i)
    if (kKinds[i] == kind || (kKinds[i] == TDFObject::LoopStart && kind == TDFObject::LoopEnd)) return m_kinds[i];
  return nullptr;
}

bool QDTSearchDialog::searchesKind(int kind) const {
  QCheckBox* box = kindBox(kind);
  return box && box->isChecked();
}

void QDTSearchDialog::updateEnabled() {
  bool any = false;
  for (QCheckBox* b : m_kinds) any = any || b->isChecked();
  findNext->setEnabled(any && !text->currentText().isEmpty());
}

void QDTSearchDialog::searchTypeChanged() { setUseWildcard(wildcard->isChecked()); }

void QDTSearchDialog::accept() {
  QStringList history;
  for (int i = 0; i < text->count(); ++i) history << text->itemText(i);
  QDViewerFindDialog::setFindList(history);
  QDialog::accept();
}

void QDTSearchDialog::clickedHelp() {
  if (StudioInterface* s = QDTracer::studio()) s->openLink(QStringLiteral("help://#tracer-search-dialog"), 0, true);
}
