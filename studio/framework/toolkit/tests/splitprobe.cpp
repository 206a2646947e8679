// splitprobe: runs the live splitter of raw result dumps on one file.
//   splitprobe RAW                      splits the lines RAW holds, then ends
//   splitprobe RAW --until LINE [SECS]  follows RAW until the end-marker file
//                                       beside it holds LINE (status 2 when
//                                       SECS, 60 by default, pass first)
// The result files are written beside RAW; lines lost to an output that
// could not be written are counted on standard error (status 1).
#include "toolkit/qdfilesurvey.h"
#include "toolkit/qdsplitsurvey.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <cstdio>

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments().mid(1);
  if (args.isEmpty() || (args.size() > 1 && args[1] != QLatin1String("--until")) || args.size() == 2) {
    std::fprintf(stderr, "usage: splitprobe RAW [--until LINE [SECONDS]]\n");
    return 64;
  }
  const QString raw = args[0];
  QDSTSplitSurvey split(raw, {}, {}, {}, {});
  auto finish = [&split](int status) {
    split.survey()->stop();
    split.closeOutputFile();
    if (split.lostLines() > 0) {
      std::fprintf(stderr, "splitprobe: %d lines lost\n", split.lostLines());
      return 1;
    }
    return status;
  };
  split.splitExistingLines();
  if (args.size() == 1) return finish(0);

  const QByteArray until = args[2].toLocal8Bit() + '\n';
  const int seconds = args.size() > 3 ? args[3].toInt() : 60;
  const QString marker = QFileInfo(raw).path() + QLatin1String("/dvlendtest.txt");
  QTimer check;
  QObject::connect(&check, &QTimer::timeout, [&] {
    QFile f(marker);
    if (f.open(QIODevice::ReadOnly) && f.readAll().contains(until)) app.exit(0);
  });
  check.start(50);
  QTimer::singleShot(seconds * 1000, [&app] { app.exit(2); });
  return finish(app.exec());
}
