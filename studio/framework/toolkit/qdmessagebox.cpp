// Batch-aware message boxes, the message-box sink and the small dialogs.
#include "toolkit/qdmessagebox.h"

#include <QBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTextEdit>

#include <cstdio>

namespace {

QMessageBox::StandardButtons buttonsOf(int b0, int b1, int b2) {
  QMessageBox::StandardButtons buttons = QMessageBox::NoButton;
  for (int b : {b0, b1, b2}) buttons |= QMessageBox::StandardButton(b);
  return buttons == QMessageBox::NoButton ? QMessageBox::Ok : buttons;
}

QDMessageBox::Answerer& installedAnswerer() {
  static QDMessageBox::Answerer answerer;
  return answerer;
}

int show(QMessageBox::Icon icon, int kind, QWidget* parent, bool interactive, const QString& caption,
         const QString& text, int b0, int b1, int b2) {
  if (const QDMessageBox::Answerer& answerer = installedAnswerer()) return answerer(kind, caption, text, b0, b1, b2);
  if (!interactive) {
    QDMessageBox::batchLine(kind, text);
    return 1;
  }
  QMessageBox box(icon, caption, text, buttonsOf(b0, b1, b2), parent);
  return box.exec();
}

}  // namespace

void QDMessageBox::batchLine(int kind, const QString& text) {
  static const char* const labels[] = {"", "Info", "Warning", "Error", "(?)"};
  const char* label = kind >= 1 && kind <= 4 ? labels[kind] : "";
  // The text goes out verbatim, never as a format.
  const QByteArray line = QByteArray(label) + ':' + text.toLocal8Bit() + '\n';
  std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
  std::fflush(stderr);
}

QDMessageBox::Answerer QDMessageBox::setAnswerer(Answerer answerer) {
  Answerer previous = std::move(installedAnswerer());
  installedAnswerer() = std::move(answerer);
  return previous;
}

bool QDMessageBox::hasAnswerer() { return bool(installedAnswerer()); }

int QDMessageBox::critical(QWidget* parent, bool interactive, const QString& caption, const QString& text, int b0,
                           int b1, int b2) {
  return show(QMessageBox::Critical, 3, parent, interactive, caption, text, b0, b1, b2);
}

int QDMessageBox::information(QWidget* parent, bool interactive, const QString& caption, const QString& text, int b0,
                              int b1, int b2) {
  return show(QMessageBox::Information, 1, parent, interactive, caption, text, b0, b1, b2);
}

int QDMessageBox::question(QWidget* parent, bool interactive, const QString& caption, const QString& text, int b0,
                           int b1, int b2) {
  return show(QMessageBox::Question, 4, parent, interactive, caption, text, b0, b1, b2);
}

int QDMessageBox::warning(QWidget* parent, bool interactive, const QString& caption, const QString& text, int b0,
                          int b1, int b2) {
  return show(QMessageBox::Warning, 2, parent, interactive, caption, text, b0, b1, b2);
}

QDLogMessageBox::QDLogMessageBox(const QString& title, QWidget* parent) : m_title(title), m_parent(parent) {}

void QDLogMessageBox::log(const QString& text) {
  QMessageBox::warning(m_parent, m_title, text);
}

void QDLogMessageBox::error(const QString& text) {
  QMessageBox::critical(m_parent, m_title, text);
  ++m_errorCount;
}

QDWaitDialog::QDWaitDialog(const QString& text, const QString& caption, bool cancellable, bool withMessages,
                           QWidget* parent, const char* name, bool modal)
    : QDialog(parent) {
  if (name) setObjectName(QString::fromLatin1(name));
  setModal(modal);
  setWindowTitle(caption);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(10, 10, 10, 10);
  m_label = new QLabel(text, this);
  m_label->setAlignment(Qt::AlignCenter);
  layout->addWidget(m_label);
  if (!cancellable) return;
  layout->addSpacing(5);
  if (withMessages) {
    m_messages = new QTextEdit(this);
    m_messages->setReadOnly(true);
    m_messages->setMinimumWidth(250);
    layout->addWidget(m_messages);
    layout->addSpacing(5);
  }
  auto* row = new QHBoxLayout;
  layout->addLayout(row);
  row->addStretch();
  m_cancel = new QPushButton(tr("&Cancel"), this);
  row->addWidget(m_cancel);
  row->addStretch();
  connect(m_cancel, &QPushButton::clicked, this, &QDWaitDialog::canceled);
}

void QDWaitDialog::setText(const QString& text) {
  m_label->setText(text);
}

void QDWaitDialog::appendMessage(const QString& text) {
  if (m_messages) m_messages->append(text);
}

QDProgressDialog::QDProgressDialog(QWidget* parent, const char* name, bool modal) : QProgressDialog(parent) {
  if (name) setObjectName(QString::fromLatin1(name));
  setModal(modal);
}

QDProgressDialog::QDProgressDialog(const QString& label, const QString& cancelText, int totalSteps, QWidget* parent,
                                   const char* name, bool modal)
    : QProgressDialog(label, cancelText, 0, totalSteps, parent) {
  if (name) setObjectName(QString::fromLatin1(name));
  setModal(modal);
}

void QDProgressDialog::setProgress(int progress, int totalSteps) {
  setMaximum(totalSteps);
  setValue(progress);
}
