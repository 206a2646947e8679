// The import and export choice dialog.
#include "qdstchoicedialog.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

QDStChoiceDialog::QDStChoiceDialog(QWidget* parent, const char* name) : QDialog(parent) {
  if (name) setObjectName(QLatin1String(name));
  setModal(true);
  setFixedSize(400, 250);
  setWindowIcon(QApplication::windowIcon());
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(5, 5, 5, 5);
  layout->setSpacing(20);
  m_list = new QListWidget(this);
  layout->addWidget(m_list);
  auto* row = new QHBoxLayout;
  row->setSpacing(10);
  row->addStretch();
  auto* ok = new QPushButton(tr("&OK"), this);
  ok->setObjectName(QStringLiteral("ok"));
  ok->setDefault(true);
  auto* cancel = new QPushButton(tr("&Cancel"), this);
  cancel->setObjectName(QStringLiteral("cancel"));
  row->addWidget(ok);
  row->addWidget(cancel);
  layout->addLayout(row);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  // A double click or Return on an item accepts it.
  connect(m_list, &QListWidget::itemActivated, this, &QDialog::accept);
}

void QDStChoiceDialog::setChoices(const QList<QDStChoice>& choices) {
  m_choices = choices;
  m_selection = nullptr;
  m_list->clear();
  for (const QDStChoice& c : m_choices) m_list->addItem(c.title);
  if (!m_choices.isEmpty()) m_list->setCurrentRow(0);
  m_list->clearSelection();
}

void QDStChoiceDialog::accept() {
  const int row = m_list->currentRow();
  m_selection = row >= 0 && row < m_choices.size() ? &m_choices.at(row) : nullptr;
  QDialog::accept();
}

void QDStChoiceDialog::reject() {
  m_selection = nullptr;
  QDialog::reject();
}
