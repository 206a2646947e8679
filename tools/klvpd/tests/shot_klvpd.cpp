// Shows the receiver's window during a connection (meters, reject mark)
// and saves it as OUT-DIR/klvpd.png.
#include "klvpwindow.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: shot_klvpd OUT-DIR\n", stderr);
    return 2;
  }
  QApplication app(argc, argv);
  QTemporaryDir work;
  QDir::setCurrent(work.path());
  KlvpdMainWin window(KlvpTexts::make(QString::fromLocal8Bit(argv[0])));
  KlvpSettings settings;
  settings.port = 0;
  window.info()->init(settings);
  window.show();
  KlvpReception* r = window.info()->reception();
  r->newConnect(1);
  QByteArray sample;
  for (int i = 0; i < 12; ++i) sample += "^A1\n^^CI 1\n^^PT\n^";
  sample += "^zz\nNT\n^";
  r->traceBlock(1, sample);
  window.info()->tickReceived();
  app.processEvents();
  const bool ok = window.grab().save(QString::fromLocal8Bit(argv[1]) + "/klvpd.png");
  return ok ? 0 : 1;
}
