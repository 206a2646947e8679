// The two indicators a busy project puts in the studio's status bar: a
// watch counting the time of the running build or execution and a green
// LED that flashes meanwhile.
#pragma once

#include "toolkit/qdpixmap.h"
#include "toolkit/qdstyle.h"

#include <QObject>
#include <QPointer>

class QDDigitalWatch;
class QDLed;
class QStatusBar;

class QDStProjectStatusBar : public QObject {
  Q_OBJECT
public:
  explicit QDStProjectStatusBar(QStatusBar* bar);
  // The watch and the LED are the bar's children owned here: never copied.
  QDStProjectStatusBar(const QDStProjectStatusBar&) = delete;
  QDStProjectStatusBar& operator=(const QDStProjectStatusBar&) = delete;
  ~QDStProjectStatusBar() override;

  // The instance built last, or null once it is deleted.
  static QDStProjectStatusBar* projectStatusBar();
  QDDigitalWatch* watch() const { return m_watch; }
  QDLed* led() const { return m_led; }
  bool isRunning() const { return m_running; }
  // Blinks the LED and counts from zero.
  void start();
  // Switches the LED off and keeps the elapsed time shown.
  void stop();

private:
  QPointer<QDDigitalWatch> m_watch;
  QPointer<QDLed> m_led;
  bool m_running = false;
};
