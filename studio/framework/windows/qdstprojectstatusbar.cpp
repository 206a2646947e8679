// The project status bar.
#include "windows/qdstprojectstatusbar.h"

#include "toolkit/qdpixmap.h"
#include "toolkit/qdstyle.h"

#include <QApplication>
#include <QLCDNumber>
#include <QStatusBar>

namespace {
QPointer<QDStProjectStatusBar> g_current;
}

QDStProjectStatusBar::QDStProjectStatusBar(QStatusBar* bar) : QObject(bar) {
  m_watch = new QDDigitalWatch(bar, "watch");
  m_watch->setSegmentStyle(QLCDNumber::Flat);
  m_watch->setFixedHeight(19);
  QPalette palette = m_watch->palette();
  palette.setColor(QPalette::Active, QPalette::WindowText, Qt::darkGray);
  palette.setColor(QPalette::Inactive, QPalette::WindowText, Qt::darkGray);
  m_watch->setPalette(palette);
  m_watch->setWhatsThis(QApplication::translate("QDStProjectStatusBar", "This watch indicates when the application is busy.",
                                                "Digital Watch WhatsThis"));
  m_led = new QDLed(bar, "led");
  m_led->setWhatsThis(QApplication::translate("QDStProjectStatusBar", "This green LED flashes during run-time."));
  if (bar) {
    bar->addPermanentWidget(m_watch, 0);
    bar->addPermanentWidget(m_led, 0);
  }
  m_watch->show();
  m_led->show();
  g_current = this;
}

QDStProjectStatusBar::~QDStProjectStatusBar() {
  delete m_watch.data();
  delete m_led.data();
}

QDStProjectStatusBar* QDStProjectStatusBar::projectStatusBar() { return g_current; }

void QDStProjectStatusBar::start() {
  if (m_led) m_led->setOn(true, 1000);
  if (m_watch) {
    m_watch->stop();
    m_watch->reset();
    m_watch->start();
  }
  m_running = true;
}

void QDStProjectStatusBar::stop() {
  if (m_led) m_led->setOn(false);
  if (m_watch) m_watch->stop();
  m_running = false;
}
