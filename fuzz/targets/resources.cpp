// Fuzz target: the studio's resource (settings) file reader, in both newline
// modes (the last bit of the size picks the tp.ini one). A text that reads
// without error in the default mode must come back from its written form
// unchanged: the writer and the reader agree, so a saved file reads as it
// was. (The writer ends entries with ";", which the tp.ini mode refuses.)
#include "toolkit/qdres.h"

#include <QCoreApplication>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

int g_errors = 0;
QString g_messages;

std::unique_ptr<QDRes> read(const QByteArray& text, bool cr) {
  g_errors = 0;
  g_messages.clear();
  return std::unique_ptr<QDRes>(QDRes::readText(text, QStringLiteral("t.res"), cr));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  static QCoreApplication app(*argc, *argv);
  QDRes::setErrorHandler([](const QString&, int line, int column, const QString& message) {
    ++g_errors;
    g_messages += QStringLiteral("%1:%2: %3\n").arg(line).arg(column).arg(message);
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const bool cr = size % 2;
  std::unique_ptr<QDRes> tree = read(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)), cr);
  if (!tree || g_errors || cr) return 0;
  const QByteArray written = QDRes::toText(tree.get());
  std::unique_ptr<QDRes> again = read(written, false);
  if (!again || g_errors || QDRes::toText(again.get()) != written) {
    std::fprintf(stderr, "fuzz: the written form of a good resource text does not read back:\n%s\n%s",
                 written.constData(), qPrintable(g_messages));
    std::abort();
  }
  return 0;
}
