// portedit: the editor of port descriptions (.xdp).
#include "dialogs.h"
#include "mainwindow.h"
#include "porteditui.h"
#include "startup.h"

#include <QApplication>
#include <QTranslator>

#include <cstdio>

int main(int argc, char** argv) {
  QString error;
  const int status = porteditStartupCheck(argc, argv, &error);
  if (status != 0) {
    std::fputs(error.toLocal8Bit().constData(), stderr);
    return status;
  }
  QApplication app(argc, argv);
  QTranslator translator;
  if (translator.load(QLocale(), QStringLiteral("portedit"), QStringLiteral("_"), porteditLocaleDir()))
    app.installTranslator(&translator);
  QDPortEditWidgetUi ui;
  QDPortEditUi::install(&ui);
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  int result;
  {
    auto splash = std::make_unique<QDTdpSplashWindow>(arguments.first());
    splash->show();
    QDMainWindowEditor window(arguments);
    splash.reset();
    window.show();
    result = app.exec();
  }
  QDPortEditUi::install(nullptr);
  return result;
}
