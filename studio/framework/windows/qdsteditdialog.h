// The modal dialog of the settings' "..." editors: the editor widget over a
// row of "&Ok" and "&Cancel" (and any further buttons of the caller).
#pragma once

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

class QDStEditDialog : public QDialog {
public:
  QDStEditDialog(QWidget* parent, const QString& caption) : QDialog(parent) {
    setWindowTitle(caption);
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(5, 5, 5, 5);
    m_buttons = new QHBoxLayout;
    m_buttons->setSpacing(5);
    auto* ok = new QPushButton(QApplication::translate("QDStEditDialog", "&Ok", "Push Button text"), this);
    auto* cancel = new QPushButton(QApplication::translate("QDStEditDialog", "&Cancel", "Push Button text"), this);
    m_buttons->addWidget(ok);
    m_buttons->addWidget(cancel);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  }
  // Puts the editor widget above the buttons.
  void setEditor(QWidget* editor) {
    m_layout->addWidget(editor);
    m_layout->addLayout(m_buttons);
  }
  QHBoxLayout* buttonRow() const { return m_buttons; }

private:
  QVBoxLayout* m_layout;
  QHBoxLayout* m_buttons;
};
