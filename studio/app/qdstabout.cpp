// The splash window and the About dialog.
#include "qdstabout.h"

#include "plugins/qdstplugininterfaces.h"
#include "qdstplugincenter.h"
#include "qdstudio.h"
#include "toolkit/qdinstall.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QTableWidget>
#include <QTextBrowser>
#include <QTextCodec>
#include <QVBoxLayout>

QDStSplashWindow::QDStSplashWindow(QWidget* parent, const char* name)
    : QFrame(parent, Qt::SplashScreen | Qt::FramelessWindowHint) {
  setObjectName(QLatin1String(name ? name : "splash"));
  setFixedSize(516, 390);
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect d = screen->geometry();
    move((d.width() - 516) / 2, (d.height() - 390) / 2);
  }
  m_picture.load(QDInstall::pixmapDir(QDStudio::studio() ? QDStudio::studio()->programPath() : QString()) +
                 QStringLiteral("/splash.png"));
}

void QDStSplashWindow::paintEvent(QPaintEvent*) {
  QPainter p(this);
  if (!m_picture.isNull()) {
    p.drawPixmap(rect(), m_picture);
    return;
  }
  // Without the installation's picture: the product's colours, icon and name.
  QLinearGradient g(0, 0, 0, height());
  g.setColorAt(0, QColor(0, 102, 102));
  g.setColorAt(1, QColor(2, 38, 38));
  p.fillRect(rect(), g);
  p.drawPixmap(40, 150, QDStudio::productIcon().scaled(64, 64, Qt::KeepAspectRatio, Qt::SmoothTransformation));
  p.setPen(Qt::white);
  QFont f = font();
  f.setPixelSize(34);
  f.setBold(true);
  p.setFont(f);
  p.drawText(QRect(120, 140, 380, 50), Qt::AlignLeft | Qt::AlignVCenter, QDStudio::productName());
  f.setPixelSize(14);
  f.setBold(false);
  p.setFont(f);
  p.drawText(QRect(120, 190, 380, 30), Qt::AlignLeft, QDStudio::legalNotice());
  p.drawText(QRect(20, 350, 476, 24), Qt::AlignRight, tr("Version %1").arg(QDStudio::productVersion()));
}

QDStAboutDialog::QDStAboutDialog(QWidget* parent, const char* name) : QDialog(parent) {
  setObjectName(QLatin1String(name ? name : "about"));
  resize(650, 350);
  setWindowTitle(tr("About %1", " %1 is the application name").arg(QDStudio::productName()));
  setWindowIcon(QDStudio::productIcon());
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Qt::white);
  setPalette(pal);

  const QString line = QStringLiteral(" ") + QString(53, u'#');
  const QString version = tr("Version %1").arg(QDStudio::productVersion());
  const QString build = tr("Build %1").arg(QStringLiteral("1"));
  const QString legal = tr("This program is part of the Kolvane workbench. It is provided as is, without warranty "
                           "of any kind.");
  m_text << line << tr("Support information") << line << QDStudio::productName()
         << QDStudio::legalNotice() + QLatin1Char('\n') + QDStudio::rightsReservation() << version << build << legal
         << QString();

  auto* layout = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  auto* picture = new QLabel(this);
  QPixmap about(QDInstall::pixmapDir(QDStudio::studio() ? QDStudio::studio()->programPath() : QString()) +
                QStringLiteral("/about.png"));
  picture->setPixmap(about.isNull() ? QDStudio::productIcon().scaled(64, 64) : about);
  top->addSpacing(10);
  top->addWidget(picture);
  top->addSpacing(20);
  auto* column = new QVBoxLayout;
  auto* title = new QLabel(QStringLiteral("<h2 align=\"left\"><font color=\"#022626\">") +
                               QDStudio::productName().toHtmlEscaped() + QStringLiteral("</font></h2>\n"),
                           this);
  column->addWidget(title);
  for (const QString& t : {QDStudio::legalNotice() + QLatin1Char('\n') + QDStudio::rightsReservation(), version, build}) {
    auto* l = new QLabel(t, this);
    l->setStyleSheet(QStringLiteral("color: rgb(0, 102, 102)"));
    column->addWidget(l);
  }
  top->addLayout(column, 1);
  layout->addLayout(top);
  auto* legalView = new QTextBrowser(this);
  legalView->setText(legal);
  legalView->setMaximumHeight(60);
  layout->addWidget(legalView);

  m_table = new QTableWidget(0, 3, this);
  m_table->setHorizontalHeaderLabels({tr("Plugin"), tr("Author"), tr("Version")});
  m_table->verticalHeader()->hide();
  m_table->setSelectionMode(QAbstractItemView::NoSelection);
  m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_table->horizontalHeader()->setStretchLastSection(true);
  QStringList features = QDStPluginCenter::instance()->featureList(QDStInterfaceId::pluginInformation);
  features.sort();
  QSet<QString> seen;
  for (const QString& f : features) {
    QUnknownInterface* iface = nullptr;
    QDStPluginCenter::instance()->queryInterface(f, QDStInterfaceId::pluginInformation, &iface);
    auto* info = dynamic_cast<QDStPluginInformationInterface*>(iface);
    if (info && !seen.contains(info->pluginName())) {
      seen.insert(info->pluginName());
      const int row = m_table->rowCount();
      m_table->insertRow(row);
      m_table->setItem(row, 0, new QTableWidgetItem(info->pluginName()));
      m_table->setItem(row, 1, new QTableWidgetItem(info->pluginCompanyName()));
      m_table->setItem(row, 2, new QTableWidgetItem(info->pluginVersion()));
      m_text << QStringLiteral("Plugin ") + info->pluginName() << QStringLiteral("        by ") + info->pluginCompanyName()
             << QStringLiteral("        version ") + info->pluginVersion();
    }
    if (iface) iface->release();
  }
  m_table->setColumnWidth(0, 330);
  m_table->setColumnWidth(1, 180);
  layout->addWidget(m_table, 1);

  auto* buttons = new QHBoxLayout;
  auto* ok = new QPushButton(tr("&OK"), this);
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  m_more = new QPushButton(tr("&More >>"), this);
  connect(m_more, &QPushButton::clicked, this, &QDStAboutDialog::more);
  auto* save = new QPushButton(tr("&Save in File"), this);
  connect(save, &QPushButton::clicked, this, &QDStAboutDialog::saveInFile);
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addSpacing(10);
  buttons->addWidget(m_more);
  buttons->addStretch();
  buttons->addWidget(save);
  layout->addLayout(buttons);

  const QString localeName = QLocale::system().name();
  QTextCodec* codec = QTextCodec::codecForLocale();
  const QString codecName = codec ? QString::fromLatin1(codec->name()) : QString();
  const QString mime = codec ? QString::fromLatin1(codec->name()) : QString();
  m_text << QString() << QStringLiteral("Current Language: ") + localeName
         << QStringLiteral("Codec Name for Locale: ") + codecName << QStringLiteral("Codec Mime Name for Locale: ") + mime;
  m_box = new QGroupBox(tr("Language settings"), this);
  auto* form = new QFormLayout(m_box);
  for (const auto& [label, value] : {std::pair{tr("Current Language:"), localeName},
                                     std::pair{tr("Codec Name for Locale:"), codecName},
                                     std::pair{tr("Codec Mime Name for Locale:"), mime}}) {
    auto* edit = new QLineEdit(value, m_box);
    edit->setReadOnly(true);
    edit->setFixedWidth(250);
    form->addRow(label, edit);
  }
  m_box->hide();
  layout->addWidget(m_box);
}

void QDStAboutDialog::more() {
  m_details = !m_details;
  if (m_details) {
    m_size = size();
    m_box->show();
    m_more->setText(tr("&More <<"));
  } else {
    m_box->hide();
    m_more->setText(tr("&More >>"));
    resize(m_size);
  }
}

bool QDStAboutDialog::writeTo(const QString& file) const {
  QFile f(file);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  for (const QString& t : m_text) f.write((t + QLatin1Char('\n')).toLocal8Bit());
  return f.error() == QFile::NoError;
}

void QDStAboutDialog::saveInFile() {
  auto ask = [this] {
    QString name = QFileDialog::getSaveFileName(this, tr("Choose Location and File Name"), QString(),
                                                tr("Text (*.txt)"));
    if (!name.isEmpty() && QFileInfo(name).suffix() != QLatin1String("txt")) name += QStringLiteral(".txt");
    return name;
  };
  QString target = ask();
  while (!target.isEmpty() && QFileInfo::exists(target)) {
    const auto answer = QMessageBox::warning(this, QDStudio::productName(),
                                             tr("%1 already exists.\nDo you really want to overwrite it?", "%1 is the file name").arg(target),
                                             QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::No);
    if (answer == QMessageBox::Cancel) return;
    if (answer == QMessageBox::Yes) break;
    target = ask();
  }
  if (target.isEmpty()) return;
  if (!writeTo(target))
    QMessageBox::critical(this, QDStudio::productName(), tr("%1\nInsufficient write permission for this file.").arg(target));
}
