// der2udo [-t<template_directory>] [-l<log_file>] [-m<klv_filename>]:
// writes the component-test script of a generated model from its
// information file, and with -l the log and the definition file.
#include "description.h"
#include "scriptwriter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QTranslator>

#include <cstdio>

namespace {

const char* const kTool = "DER2UDO";

void printError(const QString& text) {
  const QByteArray bytes = (text + u'\n').toLocal8Bit();
  std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
}

void unableToOpen(const QString& path) {
  printError(QCoreApplication::translate("Error message for the der2udo tool", "(%1) Error: Unable to open %2",
                                         "Used to display an error message, %1 is the name of the tool %2 is a "
                                         "file name")
                 .arg(QLatin1String(kTool), path));
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  // A missing catalogue leaves the English texts.
  const QString locale = QString::fromLocal8Bit(qgetenv("KOLVANEDIR")) + QLatin1String("/lib/locale");
  auto* translator = new QTranslator(&app);
  if (translator->load(QLatin1String("matlabtool_") + QLocale::system().name(), locale))
    QCoreApplication::installTranslator(translator);

  if (argc < 2) {
    printError(QCoreApplication::translate("Command line message for the der2udo tool",
                                           "Usage: (%1) [-t<template_directory>] [-l<log_file>] [-m<klv_filename>]",
                                           "%1 is the tool name")
                   .arg(QLatin1String(kTool)));
    return -1;
  }
  QString templates, logName, information;
  bool haveInformation = false;
  for (int i = 1; i < argc; ++i) {
    const QString arg = QString::fromLocal8Bit(argv[i]);
    if (arg.startsWith(QLatin1String("-t")))
      templates = arg.mid(2);
    else if (arg.startsWith(QLatin1String("-l")))
      logName = arg.mid(2);
    else if (arg.startsWith(QLatin1String("-m"))) {
      information = arg.mid(2);
      haveInformation = true;
    }
  }
  if (!haveInformation) {
    printError(QCoreApplication::translate("Command line message for the der2udo tool",
                                           "(%1) Error: No information file given", "%1 is the tool name")
                   .arg(QLatin1String(kTool)));
    return -1;
  }
  // The script takes the information file's name with ".ptu" for its
  // four-character extension.
  const QString script = (information.size() >= 4 ? information.chopped(4) : information) + QLatin1String(".ptu");

  ModelDescription model;
  DescriptionReader reader(information, &model);
  if (reader.read() < 0) unableToOpen(information);
  // An information file whose name already ends in ".ptu" would be
  // replaced by its own script: it is kept, and the script not written.
  const QString readFrom = QFileInfo(information).canonicalFilePath();
  if (!readFrom.isEmpty() && readFrom == QFileInfo(script).canonicalFilePath())
    unableToOpen(script);
  else
    ScriptWriter(model, script, templates, unableToOpen).write();
  if (!logName.isEmpty()) {
    ScriptLog::setLogName(logName);
    ScriptLog log(unableToOpen);
    log.logScript(script);
    if (model.solver) log.writeDefinitions(TargetDefines{*model.solver, model.name, targetKindOf(templates)}.defines());
  }
  return 0;
}
