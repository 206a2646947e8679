// The main function of the toolkit's test programs: a Qt application
// object (widgets on the offscreen platform when the program has them) for
// the event loop, timers and child processes, then every test.
#include <QCoreApplication>
#ifdef STUKIT_TEST_WIDGETS
#include <QApplication>
#endif

#include <gtest/gtest.h>

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
#ifdef STUKIT_TEST_WIDGETS
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
#else
  QCoreApplication app(argc, argv);
#endif
  return RUN_ALL_TESTS();
}
