// The port editor's dialogs.
#include "dialogs.h"

#include "toolkit/qdinstall.h"
#include "toolkit/qdpixmap.h"
#include "toolkit/qdsmallwidgets.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTextBlock>
#include <QTextBrowser>
#include <QVBoxLayout>


QDNewTdpDlg::QDNewTdpDlg(QWidget* parent, const char* name) : QDialog(parent) {
  setObjectName(QString::fromLatin1(name));
  setModal(true);
  setWindowTitle(tr("Divize Dizizivazo Dazi Language Selection"));
  auto* layout = new QVBoxLayout(this);
  layout->addSpacing(10);
  auto* box = new QGroupBox(tr("Select the language of your new Divize Dizizivazo Dazi:"));
  box->setObjectName(QStringLiteral("ButtonGroup"));
  box->setFlat(true);
  auto* grid = new QGridLayout(box);
  m_group = new QButtonGroup(this);
  const QStringList names{tr("C/C++"), tr("Ada/Ada83"), tr("J2SE"), tr("J2ME")};
  for (int i = 0; i < 4; ++i) {
    auto* radio = new QRadioButton(names[i]);
    m_group->addButton(radio, i);
    grid->addWidget(radio, i / 2, 1 + i % 2);
  }
  grid->addWidget(new QLabel, 0, 0);
  grid->addWidget(new QLabel, 0, 3);
  m_group->button(0)->setChecked(true);
  layout->addWidget(box);
  auto* line = new QFrame;
  line->setFrameStyle(QFrame::HLine | QFrame::Sunken);
  layout->addWidget(line);
  auto* row = new QHBoxLayout;
  row->setContentsMargins(5, 5, 5, 5);
  auto* open = new QPushButton(tr("Open", "open window"));
  auto* cancel = new QPushButton(tr("Cancel", "open window"));
  open->setDefault(true);
  row->addStretch();
  row->addWidget(open);
  row->addStretch();
  row->addWidget(cancel);
  row->addStretch();
  layout->addLayout(row);
  connect(open, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void QDNewTdpDlg::accept() {
  static const char* const files[] = {"templatec.xdp", "templatea.xdp", "templatej2se.xdp", "templatej2me.xdp"};
  const int id = m_group->checkedId();
  m_template = QString::fromLatin1(files[id < 0 ? 0 : id]);
  QDialog::accept();
}

QDTdpAboutDialog::QDTdpAboutDialog(const QString& programPath, QWidget* parent) : QDialog(parent) {
  setWindowTitle(tr("About ") + portEditTitle());
  setStyleSheet(QStringLiteral("QDialog{background:white}"));
  auto* layout = new QVBoxLayout(this);
  auto* row = new QHBoxLayout;
  auto* picture = new QLabel;
  picture->setPixmap(QPixmap(QDInstall::pixmapDir(programPath) + QStringLiteral("/about.png")));
  row->addWidget(picture);
  row->addSpacing(20);
  auto* column = new QVBoxLayout;
  const QStringList lines{tr("<h2><font color=\"#007c7c\">Ostrand Halcyra Kolvane</font></h2>"),
                          tr("Halcyra Software. All rights reserved."), tr("Version 1.0"), tr("Build 1")};
  for (const QString& text : lines) {
    column->addSpacing(5);
    auto* label = new QLabel(text);
    label->setStyleSheet(QStringLiteral("color: rgb(0,128,128); background: white"));
    column->addWidget(label);
  }
  row->addLayout(column);
  layout->addLayout(row);
  layout->addSpacing(10);
  auto* legal = new QTextBrowser;
  legal->setText(tr("This program is part of the workbench and is distributed with it."));
  layout->addWidget(legal);
  auto* ok = new QPushButton(tr("&OK"));
  ok->setDefault(true);
  layout->addWidget(ok, 0, Qt::AlignHCenter);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

QDTdpErrorDialog::QDTdpErrorDialog(const QString& text) : QDialog(nullptr) {
  qWarning("TDP error : %s", qPrintable(text));
  setModal(true);
  setWindowTitle(tr("Error ") + portEditTitle());
  setStyleSheet(QStringLiteral("QDialog{background: rgb(127,127,127)}"));
  auto* layout = new QVBoxLayout(this);
  layout->addSpacing(5);
  auto* width = new QHBoxLayout;
  width->addSpacing(600);
  layout->addLayout(width);
  auto* row = new QHBoxLayout;
  row->addSpacing(10);
  auto* edit = new QTextEdit;
  edit->setReadOnly(true);
  edit->setPlainText(text);
  row->addWidget(edit);
  row->addSpacing(10);
  layout->addLayout(row);
  layout->addSpacing(10);
  auto* ok = new QPushButton(tr("&OK"));
  ok->setDefault(true);
  layout->addWidget(ok, 0, Qt::AlignHCenter);
  layout->addSpacing(5);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

QDTdpSplashWindow::QDTdpSplashWindow(const QString& programPath)
    : QFrame(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::Tool) {
  setFixedSize(516, 390);
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect desk = screen->geometry();
    move((desk.width() - 516) / 2, (desk.height() - 390) / 2);
  }
  const QString picture = QDInstall::pixmapDir(programPath) + QStringLiteral("/splash.png");
  setStyleSheet(QStringLiteral("QFrame{background-image: url(%1)}").arg(picture));
}

QDTdpWaitDlg::QDTdpWaitDlg(const QString& message, const QString& caption, bool withCancel, QWidget* parent,
                           const char* name)
    : QDialog(parent) {
  setObjectName(QString::fromLatin1(name));
  setWindowTitle(caption);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(20, 20, 20, 20);
  layout->addWidget(new QLabel(message));
  if (withCancel) {
    layout->addSpacing(10);
    auto* row = new QHBoxLayout;
    row->addStretch();
    auto* cancel = new QPushButton(tr("&Cancel"));
    row->addWidget(cancel);
    layout->addLayout(row);
    connect(cancel, &QPushButton::clicked, this, &QDTdpWaitDlg::canceled);
  }
}

QDtdpFindDialog::QDtdpFindDialog(QWidget* parent, const char* name, bool modal) : QDialog(parent) {
  setObjectName(QString::fromLatin1(name));
  setModal(modal);
  setWindowTitle(tr("Find"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(10, 10, 10, 10);
  layout->setSpacing(5);
  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel(tr("Find:")), 0);
  m_combo = new QComboBox;
  m_combo->setObjectName(QStringLiteral("qvfd-cb-find-txt"));
  m_combo->setEditable(true);
  m_combo->setInsertPolicy(QComboBox::InsertAtTop);
  m_combo->setDuplicatesEnabled(false);
  m_combo->setMinimumWidth(2 * m_combo->sizeHint().width());
  row->addWidget(m_combo, 1);
  layout->addLayout(row);
  auto* options = new QGroupBox(tr("Search Options"));
  auto* optionsLayout = new QVBoxLayout(options);
  m_case = new QCheckBox(tr("&Case Sensitive"));
  m_wildcard = new QCheckBox(tr("&Wildcard"));
  optionsLayout->addWidget(m_case);
  optionsLayout->addWidget(m_wildcard);
  layout->addWidget(options);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  auto* next = new QPushButton(tr("Next"));
  auto* close = new QPushButton(tr("Close"));
  buttons->addWidget(next);
  buttons->addWidget(close);
  layout->addLayout(buttons);
  connect(next, &QPushButton::clicked, this, [this] { emit search(expression()); });
  connect(close, &QPushButton::clicked, this, &QDialog::close);
}

QDFindExpr QDtdpFindDialog::expression() const {
  return {m_combo->currentText(), m_case->isChecked(), m_wildcard->isChecked()};
}

QDTdpTextEdit::QDTdpTextEdit(QWidget* parent, int lineOffset, const char* name)
    : QTextEdit(parent), m_lineOffset(lineOffset) {
  setObjectName(QString::fromLatin1(name));
  setAcceptRichText(false);
}

void QDTdpTextEdit::contextMenuEvent(QContextMenuEvent* event) {
  QMenu* menu = createStandardContextMenu();
  menu->addSeparator();
  menu->addAction(GETPIX(QStringLiteral("find_xpm")), tr("Find..."), this, &QDTdpTextEdit::findDialog);
  menu->addAction(GETPIX(QStringLiteral("find_xpm")), tr("Find next occurence"), this,
                  &QDTdpTextEdit::findDialogSearch);
  menu->addSeparator();
  menu->addAction(tr("go to"), this, &QDTdpTextEdit::gotoDialog);
  menu->exec(event->globalPos());
  delete menu;
}

void QDTdpTextEdit::findDialog() {
  if (!m_find) {
    m_find = new QDtdpFindDialog(this, "freeTextFind", true);
    connect(m_find, &QDtdpFindDialog::search, this, &QDTdpTextEdit::findInText);
  }
  m_find->show();
}

void QDTdpTextEdit::findDialogSearch() {
  const QString selected = textCursor().selectedText();
  if (!selected.isEmpty())
    findInText({selected, false, false});
  else if (m_find)
    findInText(m_find->expression());
  else
    findInText({});
}

void QDTdpTextEdit::findInText(const QDFindExpr& expression) {
  if (expression.pattern.isEmpty()) return;
  QTextDocument::FindFlags flags;
  if (expression.caseSensitive) flags |= QTextDocument::FindCaseSensitively;
  if (expression.wildcard) flags |= QTextDocument::FindWholeWords;
  QTextCursor from = textCursor();
  from.setPosition(qMin(from.selectionStart() + 1, document()->characterCount() - 1));
  QTextCursor hit = document()->find(expression.pattern, from, flags);
  if (hit.isNull()) hit = document()->find(expression.pattern, 0, flags);
  if (!hit.isNull()) setTextCursor(hit);
}

bool QDTdpTextEdit::gotoLine(int line) {
  if (line < firstLine() || line > lastLine()) return false;
  QTextCursor cursor(document()->findBlockByNumber(line - m_lineOffset - 1));
  cursor.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, qMin(1, cursor.block().length() - 1));
  setTextCursor(cursor);
  return true;
}

void QDTdpTextEdit::gotoDialog() {
  bool ok = false;
  const int line = QInputDialog::getInt(this, tr("Goto line"), tr("Please enter the line number"), 10, firstLine(),
                                        lastLine(), 1, &ok);
  if (ok) gotoLine(line);
}

int QDPortEditWidgetUi::message(Kind kind, const QString& title, const QString& text, const QStringList& buttons,
                                int defaultButton, int escape) {
  QMessageBox box(kind == Information ? QMessageBox::Information
                  : kind == Warning   ? QMessageBox::Warning
                                      : QMessageBox::Critical,
                  title, text);
  QList<QAbstractButton*> made;
  for (const QString& b : buttons) made << box.addButton(b, QMessageBox::AcceptRole);
  if (made.isEmpty()) made << box.addButton(QMessageBox::Ok);
  if (defaultButton >= 0 && defaultButton < made.size())
    box.setDefaultButton(qobject_cast<QPushButton*>(made[defaultButton]));
  if (escape >= 0 && escape < made.size()) box.setEscapeButton(made[escape]);
  box.exec();
  const int index = made.indexOf(box.clickedButton());
  return index < 0 ? escape : index;
}

QString QDPortEditWidgetUi::openFileName(const QString& caption, const QString& directory, const QString& filter) {
  return QFileDialog::getOpenFileName(nullptr, caption, directory, filter);
}

QString QDPortEditWidgetUi::saveFileName(const QString& caption, const QString& start, const QString& filter) {
  return QFileDialog::getSaveFileName(nullptr, caption, start, filter, nullptr, QFileDialog::DontConfirmOverwrite);
}

QString QDPortEditWidgetUi::existingDirectory(const QString& caption, const QString& start) {
  return QFileDialog::getExistingDirectory(nullptr, caption, start);
}

QString QDPortEditWidgetUi::newPortTemplate() {
  QDNewTdpDlg dialog(nullptr, "New TDP Dialog");
  return dialog.exec() == QDialog::Accepted ? dialog.templateFile() : QString();
}

bool QDPortEditWidgetUi::askText(const QString& caption, const QString& label, QString& answer) {
  bool ok = false;
  answer = QInputDialog::getText(nullptr, caption, label, QLineEdit::Normal, QString(), &ok);
  return ok;
}

void QDPortEditWidgetUi::errorDialog(const QString& text) { QDTdpErrorDialog(text).exec(); }

void QDPortEditWidgetUi::openUrl(const QString& url) { QDHelp::switchToDravoWeb(url); }
