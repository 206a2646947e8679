// shot_phone OUT-DIR: the phone's window connected to a base station, a
// number being dialled, saved as OUT-DIR/phonesim.png.
#include "samples/phone/mainwin.h"
#include "samples/phone/mobilephone.h"
#include "samples/phone/tests/station_process.h"

#include <QApplication>
#include <QDir>
#include <QTest>

#include <cstdio>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: shot_phone OUT-DIR\n");
    return 2;
  }
  StationProcess station;
  if (!station.start()) {
    std::fprintf(stderr, "shot_phone: %s\n", station.failure().c_str());
    return 1;
  }
  int status = 1;
  {
    MainWin window(QStringLiteral("127.0.0.1"), station.port());
    window.move(0, 0);
    window.show();
    for (char key : {'O', '5', '5', '5', '0', '0', '0', '1'})
      QTest::mouseClick(window.handset(), Qt::LeftButton, {}, PhoneUI::centreOf(PhoneUI::buttonOf(key)));
    QTest::qWait(100);
    QString file = QDir(QString::fromLocal8Bit(argv[1])).filePath(QStringLiteral("phonesim.png"));
    if (window.phone()->state() == MobilePhone::State::Dialing && window.grab().save(file)) status = 0;
    else std::fprintf(stderr, "shot_phone: the phone did not reach the dialling state or %s was not written\n",
                      qPrintable(file));
  }
  station.stop();
  return status;
}
