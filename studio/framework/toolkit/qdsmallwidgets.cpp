// The recent-files menu, font menu entry, stack bar, XML document widget,
// string selection dialog and help.
#include "toolkit/qdsmallwidgets.h"

#include "toolkit/qdinstall.h"

#include <QApplication>
#include <QBoxLayout>
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextStream>
#include <QUrl>
#include <qdrawutil.h>

#include <cstdio>

// --- QDRecentFile ---

QDRecentFile::QDRecentFile(QWidget* parent, const char* name) : QMenu(parent) {
  if (name) setObjectName(QString::fromLatin1(name));
  setCategory(1);
}

void QDRecentFile::setCategory(int count) {
  m_categories.clear();
  for (int i = 0; i < count; ++i) m_categories.append(Category());
  update();
}

QStringList QDRecentFile::filesCategory(int index) const {
  return index >= 0 && index < m_categories.size() ? m_categories[index].files : QStringList();
}

void QDRecentFile::setFilesCategory(int index, const QStringList& files) {
  if (index < 0 || index >= m_categories.size()) return;
  m_categories[index].files = files;
  update();
}

void QDRecentFile::clearCategory(int index) {
  if (index >= 0 && index < m_categories.size()) m_categories[index].files.clear();
}

void QDRecentFile::addFileCategory(int index, const QString& path) {
  if (index < 0 || index >= m_categories.size()) return;
  Category& c = m_categories[index];
  for (const QString& f : c.files)
    if (QDFileUtil::shortPath(f) == QDFileUtil::shortPath(path)) return;
  if (c.files.size() == c.maximum) c.files.removeLast();
  c.files.prepend(path);
  update();
}

void QDRecentFile::setMaxCategoryFile(int index, int maximum) {
  if (index < 0 || index >= m_categories.size()) return;
  m_categories[index].maximum = maximum;
  update();
}

void QDRecentFile::update() {
  clear();
  int total = 0;
  for (const Category& c : m_categories) total += int(c.files.size());
  if (total == 0) {
    QAction* none = addAction(tr("No Recent File into the list"));
    none->setData(1);
    none->setEnabled(false);
    return;
  }
  int k = 0;
  for (qsizetype i = 0; i < m_categories.size(); ++i) {
    for (const QString& f : m_categories[i].files) {
      QAction* a = addAction(QLatin1Char('&') + QString::number(k + 1) + u' ' + f);
      a->setData(k);
      const int id = k;
      connect(a, &QAction::triggered, this, [this, id] { selectItem(id); });
      ++k;
    }
    if (!m_categories[i].files.isEmpty() && i + 1 < m_categories.size()) addSeparator();
  }
}

void QDRecentFile::selectItem(int id) {
  for (const Category& c : m_categories) {
    if (id < c.files.size()) {
      emit selected(c.files[id]);
      return;
    }
    id -= int(c.files.size());
  }
}

// --- QDFontMenuItem ---

QDFontMenuItem::QDFontMenuItem(const QString& text, const QFont& font, QObject* parent)
    : QWidgetAction(parent), m_text(text), m_font(font) {
  setText(text);
}

QSize QDFontMenuItem::sizeHint() const {
  return QFontMetrics(m_font).size(Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip | Qt::TextShowMnemonic, m_text);
}

QWidget* QDFontMenuItem::createWidget(QWidget* parent) {
  auto* label = new QLabel(m_text, parent);
  label->setFont(m_font);
  label->setTextFormat(Qt::PlainText);
  label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  label->setContentsMargins(6, 2, 6, 2);
  return label;
}

// --- QStackBar ---

QStackBarBtn::QStackBarBtn(const QString& label, QWidget* widget)
    : QStackBarBtn(label, widget, QColor(200, 200, 200)) {
  m_hiColor = QColor(220, 220, 220);
}

QStackBarBtn::QStackBarBtn(const QString& label, QWidget* widget, const QColor& colour)
    : m_color(colour), m_selColor(colour), m_hiColor(colour.lighter(150)), m_label(label) {
  setWidget(widget);
  if (widget) m_selFont.setWeight(QFont::Bold);
}

QStackBarBtn::~QStackBarBtn() {
  delete m_widget;
}

void QStackBarBtn::setWidget(QWidget* widget) {
  if (!widget) {
    std::fputs(qPrintable(QCoreApplication::translate("QStackBarBtn", "QSTACKBAR ERROR - Cannot set a null widget\n")),
               stderr);
    return;
  }
  m_widget = widget;
  m_widget->hide();
}

QStackBar::QStackBar(QWidget* parent, const char* name) : QWidget(parent) {
  if (name) setObjectName(QString::fromLatin1(name));
  setMouseTracking(true);
}

QStackBar::~QStackBar() {
  qDeleteAll(m_pages);
}

void QStackBar::addPage(QStackBarBtn* page) {
  m_pages.append(page);
  if (page->widget()) {
    page->widget()->setParent(this);
    page->widget()->hide();
  }
  m_current = int(m_pages.size()) - 1;
}

void QStackBar::setCurPage(int index) {
  if (index < 0 || index >= m_pages.size()) return;
  if (m_current >= 0 && m_pages[m_current]->widget()) m_pages[m_current]->widget()->hide();
  m_current = index;
  if (m_pages[index]->widget()) m_pages[index]->widget()->show();
  rearrangeButtons(width(), height());
  QWidget::update();
}

void QStackBar::setButtonHeight(int pixels) {
  m_buttonHeight = pixels;
  rearrangeButtons(width(), height());
}

int QStackBar::whichButton(int x, int y) const {
  const int n = int(m_pages.size()), c = m_current, h = m_buttonHeight, H = height();
  if (c < 0 || x < 0 || x > width() - 1 || h <= 0) return -1;
  if (y >= 0 && y < h * (c + 1)) return y / h;
  const int lower = h * (n - c - 1);
  if (y >= H - lower && y < H) return (y - H + lower) / h + c + 1;
  return -1;
}

void QStackBar::rearrangeButtons(int width, int height) {
  if (m_current < 0 || !m_pages[m_current]->widget()) return;
  m_pages[m_current]->widget()->setGeometry(0, m_buttonHeight * (m_current + 1), width,
                                            height - int(m_pages.size()) * m_buttonHeight);
}

void QStackBar::resizeEvent(QResizeEvent*) {
  rearrangeButtons(width(), height());
}

void QStackBar::paintEvent(QPaintEvent*) {
  if (m_pages.isEmpty()) return;
  QPainter p(this);
  const int h = m_buttonHeight, n = int(m_pages.size());
  auto drawButton = [&](int i, int y, const QColor& colour, const QFont& font, const QColor& fontColour) {
    QStackBarBtn* b = m_pages[i];
    QPalette palette;
    palette.setColor(QPalette::Button, colour);
    palette.setColor(QPalette::Light, colour.lighter(150));
    palette.setColor(QPalette::Dark, colour.darker(200));
    palette.setColor(QPalette::Mid, colour.lighter(150));
    const QBrush fill = b->pixmap() ? QBrush(colour, *b->pixmap()) : QBrush(colour);
    qDrawWinButton(&p, 0, y, width(), h, palette, false, &fill);
    p.setFont(font);
    p.setPen(fontColour);
    p.drawText(QRect(0, y, width(), h), Qt::AlignCenter, b->label());
  };
  auto resting = [&](int i, int y) {
    QStackBarBtn* b = m_pages[i];
    if (i == m_current)
      drawButton(i, y, b->selColor(), *b->selFont(), b->fontSelColor());
    else
      drawButton(i, y, b->color(), *b->font(), b->fontColor());
  };
  for (int i = 0; i < m_current; ++i) resting(i, h * i);
  if (m_current >= 0) resting(m_current, h * qMax(0, m_current));
  for (int i = n - 1; i > m_current; --i) resting(i, height() - h * (n - i));
  if (m_highlighted >= 0 && m_highlighted < n) {
    QStackBarBtn* b = m_pages[m_highlighted];
    const int y = m_highlighted <= m_current ? h * m_highlighted : height() - h * (n - m_highlighted);
    if (m_highlighted == m_current)
      drawButton(m_highlighted, y, b->hiColor(), *b->selFont(), b->fontSelColor());
    else
      drawButton(m_highlighted, y, b->hiColor(), *b->hiFont(), b->fontHiColor());
  }
}

void QStackBar::mousePressEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  const int b = whichButton(at.x(), at.y());
  if (b < 0) return;
  emit pageSelected(b);
  setCurPage(b);
}

void QStackBar::mouseMoveEvent(QMouseEvent* event) {
  if (m_current < 0) return;
  const QPoint at = event->position().toPoint();
  const int b = whichButton(at.x(), at.y());
  if (b == m_highlighted) return;
  m_highlighted = b;
  QWidget::update();
  emit pageHighlighted(b);
}

// --- QDXmlEditor ---

QDXmlEditor::QDXmlEditor(QWidget* parent, const char* name) : QWidget(parent) {
  if (name) setObjectName(QString::fromLatin1(name));
}

QDomElement QDXmlEditor::getRootElement(const QString& fileName) {
  readXmlFile(fileName);
  return m_root;
}

void QDXmlEditor::readXmlFile(const QString& fileName) {
  m_root = QDomElement();
  m_error.clear();
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) {
    m_error = tr("Cannot open file %1").arg(fileName);
  } else {
    QString message;
    int line = 0, column = 0;
    if (m_document.setContent(&file, &message, &line, &column))
      m_root = m_document.documentElement();
    else
      m_error = tr("%1:%2:%3: %4").arg(fileName).arg(line).arg(column).arg(message);
  }
  if (!m_error.isEmpty() && m_showMessages) QMessageBox::critical(nullptr, tr("Critical Error"), m_error);
}

QDXmlEditorNode::QDXmlEditorNode(QTreeWidget* view, QDomElement& element) : QTreeWidgetItem(view), m_element(element) {}
QDXmlEditorNode::QDXmlEditorNode(QTreeWidgetItem* parent, QDomElement& element)
    : QTreeWidgetItem(parent), m_element(element) {}
QDXmlEditorNode::QDXmlEditorNode(QTreeWidget* view, QTreeWidgetItem* after, QDomElement& element)
    : QTreeWidgetItem(view, after), m_element(element) {}
QDXmlEditorNode::QDXmlEditorNode(QTreeWidgetItem* parent, QTreeWidgetItem* after, QDomElement& element)
    : QTreeWidgetItem(parent, after), m_element(element) {}

// --- QDStringSelection ---

QDStringSelection::QDStringSelection(QWidget* parent, const char* name, bool modal) : QDialog(parent) {
  setObjectName(name ? QString::fromLatin1(name) : QStringLiteral("QDStringSelection"));
  setModal(modal);
  resize(352, 455);
  setWindowTitle(tr("StringSelection"));
  setSizeGripEnabled(true);
  auto* outer = new QVBoxLayout(this);
  outer->setObjectName(QStringLiteral("QDStringSelectionLayout"));
  outer->setContentsMargins(11, 11, 11, 11);
  outer->setSpacing(6);
  auto* list = new QVBoxLayout;
  list->setObjectName(QStringLiteral("Layout2"));
  list->setContentsMargins(6, 6, 6, 6);
  list->setSpacing(6);
  outer->addLayout(list);
  m_label = new QLabel(tr("Select Item"), this);
  m_label->setObjectName(QStringLiteral("ListLabel"));
  m_view = new QListWidget(this);
  m_view->setObjectName(QStringLiteral("ListView"));
  m_view->setCursor(Qt::PointingHandCursor);
  m_view->setSelectionMode(QAbstractItemView::SingleSelection);
  m_view->setSpacing(6);
  m_view->setMovement(QListView::Static);
  m_view->setFlow(QListView::TopToBottom);
  list->addWidget(m_label);
  list->addWidget(m_view);
  auto* buttons = new QHBoxLayout;
  buttons->setObjectName(QStringLiteral("Layout1"));
  buttons->setContentsMargins(6, 6, 6, 6);
  buttons->setSpacing(6);
  outer->addLayout(buttons);
  m_help = new QPushButton(tr("&Help"), this);
  m_help->setObjectName(QStringLiteral("buttonHelp"));
  m_help->setShortcut(QKeySequence(Qt::Key_F1));
  m_ok = new QPushButton(tr("&OK"), this);
  m_ok->setObjectName(QStringLiteral("buttonOk"));
  m_ok->setDefault(true);
  m_cancel = new QPushButton(tr("&Cancel"), this);
  m_cancel->setObjectName(QStringLiteral("buttonCancel"));
  for (QPushButton* b : {m_help, m_ok, m_cancel}) b->setAutoDefault(true);
  buttons->addWidget(m_help);
  buttons->addStretch();
  buttons->addWidget(m_ok);
  buttons->addWidget(m_cancel);
  connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(m_view, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) { setSelectedItem(item); });
}

void QDStringSelection::setSelectedItem(QListWidgetItem* item) {
  if (item) m_selected = item->text();
}

void QDStringSelection::addElement(const QString& name, const QPixmap& pixmap) {
  new QListWidgetItem(QIcon(pixmap), name, m_view);
}

// --- QDHelp ---

namespace {

QString g_currentHelpFile;
int g_preparations = 0;
std::function<bool(const QUrl&)> g_opener;

}  // namespace

void QDHelp::setOpener(std::function<bool(const QUrl&)> opener) {
  g_opener = std::move(opener);
}

int QDHelp::preparations() {
  return g_preparations;
}

bool QDHelp::prepare(const QString& helpFile) {
  if (helpFile == g_currentHelpFile) return true;
  ++g_preparations;
  if (!QFileInfo(helpFile).isFile()) return false;
  g_currentHelpFile = helpFile;
  return true;
}

void QDHelp::open(const QString& helpFile, const QString& fragment) {
  QUrl url = QUrl::fromLocalFile(QFileInfo(helpFile).absoluteFilePath());
  if (!fragment.isEmpty()) url.setFragment(fragment);
  if (g_opener)
    g_opener(url);
  else
    QDesktopServices::openUrl(url);
}

void QDHelp::showHelp(const QString& helpFile, const QString& contextKey) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  if (prepare(helpFile)) {
    const int topic = contextKey.isEmpty() ? -1 : mapContextToPage(contextKey);
    open(helpFile, topic >= 0 ? QStringLiteral("topic%1").arg(topic) : QString());
  }
  QApplication::restoreOverrideCursor();
}

void QDHelp::HelpTopics(const QString& helpFile) {
  if (!helpFile.isEmpty() && prepare(helpFile)) open(helpFile, QString());
}

void QDHelp::ContentsTab(const QString& helpFile) {
  if (!helpFile.isEmpty() && prepare(helpFile)) open(helpFile, QStringLiteral("contents"));
}

void QDHelp::IndexTab(const QString& helpFile) {
  if (!helpFile.isEmpty() && prepare(helpFile)) open(helpFile, QStringLiteral("index"));
}

void QDHelp::FindTab(const QString& helpFile) {
  if (!helpFile.isEmpty() && prepare(helpFile)) open(helpFile, QStringLiteral("search"));
}

int QDHelp::mapContextToPage(const QString& contextKey) {
  const QString map = QDFileUtil::fileExistsForLocale(QStringLiteral("kolv-ug.map"), m_baseDir);
  if (map.isEmpty()) return 0;
  return findHelpfile(map, contextKey);
}

int QDHelp::findHelpfile(const QString& mapFile, const QString& contextKey) {
  QFile file(mapFile);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return -1;
  static const QRegularExpression blanks(QStringLiteral("[ \\t]+"));
  QTextStream in(&file);
  while (!in.atEnd()) {
    QString line = in.readLine();
    if (line.startsWith(QLatin1String("#define"))) line = line.mid(7).trimmed();
    line.replace(blanks, QStringLiteral("="));
    if (line.startsWith(contextKey + u'=')) return line.mid(contextKey.size() + 1).section(u'=', 0, 0).toInt();
  }
  return -1;
}

void QDHelp::switchToDravoWeb(const QString& url) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  if (g_opener)
    g_opener(QUrl(url));
  else
    QDesktopServices::openUrl(QUrl(url));
  QApplication::restoreOverrideCursor();
}
