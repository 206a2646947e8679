// The studio's tests run inside one studio application object, offscreen,
// with a home directory and settings file of their own.
#include "qdstudio.h"
#include "toolkit/qdinstall.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QTemporaryDir home;
  qputenv("HOME", home.path().toLocal8Bit());
  testing::InitGoogleTest(&argc, argv);
  QDStudio studio(argc, argv);
  studio.setSettingsFileName(home.filePath(QStringLiteral("ravizarized2.ini")));
  // The staged plug-ins, as the studio finds them at start-up.
  studio.setLibraryPaths({QDInstall::pluginsDir()});
  return RUN_ALL_TESTS();
}
