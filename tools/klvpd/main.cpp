// klvpd: the trace receiver program.
#include "klvpcommand.h"
#include "klvpwindow.h"

#include "ttoptions.h"

#include <QApplication>
#include <QScreen>

#include <cstdio>

int main(int argc, char** argv) {
  const QString programPath = QString::fromLocal8Bit(argv[0]);
  QApplication app(argc, argv);
  const QString fatal = tt_install_translations(app, {"kolvident_", "klvpd_"});
  if (!fatal.isEmpty()) {
    std::fputs(fatal.toLocal8Bit().constData(), stderr);
    return 1;
  }
  const KlvpTexts texts = KlvpTexts::make(programPath);
  KlvpdMainWin window(texts);

  const KlvpCommand command = klvp_decode_command(app.arguments().mid(1));
  if (!command.error.isEmpty()) klvp_fatal_box(texts, command.error);
  if (command.help) {
    klvp_info_box(texts, klvp_usage_text(texts.product, texts.tool, texts.features));
    return 1;
  }
  window.info()->init(command.settings);
  // Tests fix the clock of the time stamps so that two runs write the same files.
  const QByteArray clock = qgetenv("KLVPD_TEST_CLOCK");
  if (!clock.isEmpty()) {
    const std::time_t fixed = static_cast<std::time_t>(clock.toLongLong());
    window.info()->reception()->setClock([fixed] { return fixed; });
  }
  window.move(0, 0);
  window.show();
  return app.exec();
}
