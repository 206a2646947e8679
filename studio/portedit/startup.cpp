// The start-up checks of portedit.
#include "startup.h"

#include <QFileInfo>

QString porteditLocaleDir() { return qEnvironmentVariable("KOLVANEDIR") + QStringLiteral("/lib/locale"); }

int porteditStartupCheck(int argc, char** argv, QString* error) {
  if (argc > 2) {
    *error = QStringLiteral("Usage: %1 [file]\n").arg(QString::fromLocal8Bit(argv[0]));
    return 1;
  }
  if (qEnvironmentVariable("KOLVANEDIR").isEmpty()) {
    *error = QStringLiteral("(portedit) Fatal Error: please setup KOLVANEDIR environment variable.\n");
    return 1;
  }
  const QString locale = porteditLocaleDir();
  if (!QFileInfo(locale).isDir()) {
    *error = QStringLiteral("(portedit) Fatal Error: directory doesn't exist '%1'\n").arg(locale);
    return 1;
  }
  return 0;
}
