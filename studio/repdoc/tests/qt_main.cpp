// The main function of the report library's tests: an application object on
// the offscreen platform, message boxes written to standard error, then
// every test.
#include "repdoc/dexporthtml.h"
#include "repdoc/drepdocview.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  DRepdocView::setInteractive(false);
  DExportHtmlDialog::setInteractive(false);
  return RUN_ALL_TESTS();
}
