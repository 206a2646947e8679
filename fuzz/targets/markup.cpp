// Fuzz target: the report library's markup reader, with the private styles
// a read of its own makes (global styles would carry one input into the next).
#include "repdoc/ditem.h"
#include "repdoc/drmlreader.h"

#include <QGuiApplication>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static QGuiApplication app(*argc, *argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  DRmlHandler handler;
  handler.setReportToStderr(false);
  handler.setEnabledLocalStyle(true);
  {
    DRmlReader reader(&handler);
    reader.parseData(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
  }
  DDocument::deleteDocuments(handler.documents());
  for (DStyle* style : handler.styles()) {
    delete style->font();
    delete style->foreColor();
    delete style->backColor();
    delete style;
  }
  return 0;
}
