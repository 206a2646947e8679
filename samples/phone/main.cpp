// phonesim [<host> <port>]: the sample phone, calling the base station at
// host:port (localhost and 1810 by default).
#include "samples/phone/mainwin.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QString host;
  int port = 0;
  if (!phonesim_arguments(app.arguments().mid(1), &host, &port)) {
    std::printf("USAGE: %s \"<hostName>\" <port>\n", argv[0]);
    std::fflush(stdout);
  }
  auto* window = new MainWin(host, port);
  window->move(0, 0);
  window->show();
  int result = app.exec();
  // The phone tells the station it ends (a phone that never connected ends with status 1 there).
  delete window;
  return result;
}
