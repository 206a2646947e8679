// The trace receiver's window.
#include "klvpwindow.h"
#include "klvpcommand.h"

#include "toolkit/qdinstall.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>

namespace {

QString trIn(const char* context, const char* text) { return QCoreApplication::translate(context, text); }

// Off screen (tests, batch runs) a box would wait for nobody: it becomes a line.
bool interactive() {
  const QString platform = QGuiApplication::platformName();
  return platform != "offscreen" && platform != "minimal";
}

// The small built-in images, drawn once.
enum BuiltIn { LightIdle, LightOn, RejectMark, Segment, Icon };

QPixmap builtIn(BuiltIn which) {
  static QPixmap cache[5];
  QPixmap& p = cache[which];
  if (!p.isNull()) return p;
  const QSize size = which == Segment ? QSize(6, 8) : which == RejectMark ? QSize(24, 22) : QSize(16, 16);
  p = QPixmap(size);
  p.fill(Qt::transparent);
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  switch (which) {
    case LightIdle:
    case LightOn:
      g.setPen(QColor(60, 60, 60));
      g.setBrush(which == LightOn ? QColor(40, 200, 60) : QColor(150, 150, 150));
      g.drawEllipse(QRectF(1.5, 1.5, 13, 13));
      break;
    case RejectMark: {
      QPainterPath triangle;
      triangle.moveTo(12, 1);
      triangle.lineTo(23, 21);
      triangle.lineTo(1, 21);
      triangle.closeSubpath();
      g.setPen(QColor(120, 0, 0));
      g.setBrush(QColor(220, 40, 30));
      g.drawPath(triangle);
      g.setPen(Qt::white);
      g.drawText(QRect(0, 5, 24, 16), Qt::AlignCenter, "!");
      break;
    }
    case Segment:
      g.fillRect(QRect(0, 0, 6, 8), QColor(30, 120, 200));
      break;
    case Icon:
      g.setBrush(QColor(30, 120, 200));
      g.setPen(Qt::NoPen);
      g.drawRoundedRect(QRectF(0, 0, 16, 16), 3, 3);
      g.setPen(Qt::white);
      g.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, "K");
      break;
  }
  return p;
}

const QRect kLogoArea(23, 259, 123, 51);

}  // namespace

KlvpTexts KlvpTexts::make(const QString& programPath) {
  KlvpTexts t;
  t.product = trIn("KolvIdent", "Kolvane");
  t.tool = trIn("KLVPD", "Trace Receiver");
  t.features = {trIn("KLVPD", "Testing Tool"), trIn("KolvIdent", "Memory Profiling"),
                trIn("KolvIdent", "Performance Profiling"), trIn("KolvIdent", "Code Coverage"),
                trIn("KolvIdent", "Runtime Tracing")};
  t.banner = QStringLiteral("%1 %2 - %3").arg(QStringLiteral("Halcyra "), t.product, t.tool);
  t.programPath = programPath;
  return t;
}

void klvp_fatal_box(const KlvpTexts& texts, const QString& text) {
  if (interactive()) {
    QMessageBox box(QMessageBox::Critical, texts.banner, text, QMessageBox::Abort);
    box.exec();
  } else {
    std::fprintf(stderr, "Error:%s\n", text.toLocal8Bit().constData());
  }
  std::exit(1);
}

void klvp_info_box(const KlvpTexts& texts, const QString& text) {
  if (interactive()) {
    QMessageBox box(QMessageBox::Information, texts.banner, text, QMessageBox::Ok);
    box.exec();
  } else {
    std::fprintf(stderr, "Info:%s\n", text.toLocal8Bit().constData());
  }
}

// ---- the meter ----

Progress::Progress(QWidget* parent) : QProgressBar(parent) {
  setRange(0, 32);
  setValue(0);
  setTextVisible(false);
}

void Progress::paintEvent(QPaintEvent*) {
  QPainter g(this);
  if (!m_background.isNull())
    g.drawPixmap(0, 0, m_background);
  else
    g.fillRect(rect(), palette().window());
  const QPixmap segment = builtIn(Segment);
  const int limit = value() * width() / 32;
  for (int x = 0; x < limit; x += 8) g.drawPixmap(x, 6, segment);
}

// ---- the information view ----

KlvpInfo::KlvpInfo(const KlvpTexts& texts, QWidget* parent) : QWidget(parent), m_texts(texts) {
  m_tick.setObjectName("s-tick");
  m_tick.setInterval(120);
}

QPixmap KlvpInfo::loadImage(const QString& name) {
  const QString path = QDInstall::pixmapDir(m_texts.programPath) + '/' + name;
  QPixmap image;
  if (!QFileInfo(path).isFile() || !image.load(path))
    klvp_fatal_box(m_texts, trIn("KLVPD", "cannot find file '%1'").arg(path));
  return image;
}

QPixmap KlvpInfo::backgroundUnder(const QRect& rect) const { return m_background.copy(rect); }

void KlvpInfo::place(QWidget* w, const QRect& rect) {
  w->setGeometry(rect);
  w->setAutoFillBackground(true);
  QPalette palette = w->palette();
  palette.setBrush(QPalette::Window, QBrush(backgroundUnder(rect)));
  w->setPalette(palette);
}

void KlvpInfo::init(const KlvpSettings& settings) {
  m_readyText = trIn("KLVPD", "Ready on port %1 [ASCII %2 is delimiter]")
                    .arg(settings.port)
                    .arg(QChar::fromLatin1(static_cast<char>(settings.delimiter)));
  m_reception = new KlvpReception(settings, this);
  m_daemon = new KlvpDaemon(settings.maxConnections, this);
  if (!m_daemon->start(settings.address, settings.port))
    klvp_fatal_box(m_texts, trIn("KLVPD", "Failed to bind to port %1").arg(settings.port));

  m_background = loadImage("klvpd_skin_1.png");
  m_logo = loadImage("klvpd_kolvane_logo.png");
  setFixedSize(m_background.size());

  m_light = new QLabel(this);
  m_light->setObjectName("light");
  m_light->setPixmap(builtIn(LightIdle));
  m_light->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  place(m_light, QRect(QPoint(351, 264), builtIn(LightIdle).size()));

  m_reject = new QLabel(this);
  m_reject->setObjectName("reject");
  place(m_reject, QRect(QPoint(40, 212), builtIn(RejectMark).size()));

  for (int kind = 0; kind < 5; ++kind) {
    const int y = 42 + 32 * kind;
    m_labels[kind] = new QLabel(m_texts.features.value(kind), this);
    m_labels[kind]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    place(m_labels[kind], QRect(42, y, 128, 20));
    m_rowActive[kind] = true;
    setRowActive(kind, false);
    m_meters[kind] = new Progress(this);
    m_meters[kind]->setGeometry(174, y, 184, 20);
    m_meters[kind]->setBackground(backgroundUnder(QRect(174, y, 184, 20)));
  }

  m_status = new QLabel(m_readyText, this);
  m_status->setObjectName("status");
  m_status->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  place(m_status, QRect(42, 230, 320, 20));

  connect(m_daemon, &KlvpDaemon::newConnect, m_reception, &KlvpReception::newConnect);
  connect(m_daemon, &KlvpDaemon::endConnect, m_reception, &KlvpReception::endConnect);
  connect(m_daemon, &KlvpDaemon::traceBlock, m_reception, &KlvpReception::traceBlock);
  connect(m_reception, &KlvpReception::connected, this, &KlvpInfo::newConnect);
  connect(m_reception, &KlvpReception::disconnected, this, &KlvpInfo::endConnect);
  connect(m_reception, &KlvpReception::kindActive, this, &KlvpInfo::kindActive);
  connect(m_reception, &KlvpReception::rejected, this, &KlvpInfo::showReject);
  connect(m_reception, &KlvpReception::writeFailed, this, &KlvpInfo::writeFailed);
  connect(&m_tick, &QTimer::timeout, this, &KlvpInfo::tickReceived);

  setCursor(Qt::ArrowCursor);
  setMouseTracking(true);
  m_reject->setMouseTracking(true);
}

QString KlvpInfo::statusText() const { return m_status ? m_status->text() : QString(); }

int KlvpInfo::meterValue(int kind) const { return m_meters[kind] ? m_meters[kind]->value() : 0; }

void KlvpInfo::newConnect() {
  m_status->setText(trIn("KLVPD", "Connected"));
  m_light->setPixmap(builtIn(LightOn));
  m_reject->setPixmap(QPixmap());
  m_reject->setCursor(Qt::ArrowCursor);
  m_rejectShown = false;
  m_tick.start();
}

void KlvpInfo::endConnect(bool anyLeft) {
  if (anyLeft) return;
  m_status->setText(m_readyText);
  m_light->setPixmap(builtIn(LightIdle));
  if (m_reception->settings().oneShot) return;
  m_tick.stop();
  for (int kind = 0; kind < 5; ++kind) {
    m_meters[kind]->setValue(0);
    setRowActive(kind, false);
  }
}

void KlvpInfo::kindActive(int kind) { setRowActive(kind, true); }

void KlvpInfo::setRowActive(int kind, bool active) {
  if (m_rowActive[kind] == active) return;
  m_rowActive[kind] = active;
  QPalette palette = m_labels[kind]->palette();
  palette.setColor(QPalette::WindowText, active ? QColor(0, 0, 0) : QColor(88, 88, 88));
  m_labels[kind]->setPalette(palette);
}

void KlvpInfo::showReject() {
  m_reject->setPixmap(builtIn(RejectMark));
  m_reject->setCursor(Qt::PointingHandCursor);
  m_rejectShown = true;
}

void KlvpInfo::writeFailed(const QString& path, const QString& reason) {
  std::fprintf(stderr, "%s\n",
               trIn("KLVPD", "cannot write into '%1' (%2): its records are dropped")
                   .arg(path, reason)
                   .toLocal8Bit()
                   .constData());
}

void KlvpInfo::tickReceived() {
  const bool active = m_reception->takeActivity();
  if (active || m_everActive) {
    for (int kind = 0; kind < 5; ++kind) {
      const int runs = m_reception->takeRunCount(kind);
      m_meters[kind]->setValue(qMin(runs, 32));
      if (runs != 0) m_everActive = true;
    }
  }
  if (m_reception->tick()) QCoreApplication::exit(0);
}

void KlvpInfo::paintEvent(QPaintEvent*) {
  QPainter g(this);
  g.drawPixmap(0, 0, m_background);
  g.drawPixmap(22, 258, m_logo);
}

void KlvpInfo::mouseMoveEvent(QMouseEvent* event) {
  setCursor(kLogoArea.contains(event->position().toPoint()) ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void KlvpInfo::mousePressEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  if (kLogoArea.contains(at)) {
    klvp_info_box(m_texts, klvp_usage_text(m_texts.product, m_texts.tool, m_texts.features));
    setCursor(Qt::ArrowCursor);
  } else if (m_rejectShown && m_reject->geometry().contains(at)) {
    klvp_info_box(m_texts, trIn("KLVPD", "%1 - %2 \nSome lines have not been recognized during the split.\n"
                                       "File %3 contains the rejected lines.\n\n")
                               .arg(m_texts.product, m_texts.tool, QStringLiteral("dvlout.rej")));
  }
}

// ---- the main window ----

KlvpdMainWin::KlvpdMainWin(const KlvpTexts& texts) : m_info(new KlvpInfo(texts, this)) {
  setCentralWidget(m_info);
  setWindowTitle(texts.banner);
  setWindowIcon(builtIn(Icon));
}

void KlvpdMainWin::closeEvent(QCloseEvent* event) {
  if (m_info->reception()) m_info->reception()->closeFiles();
  QMainWindow::closeEvent(event);
}
