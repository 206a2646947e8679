// The run of dvoreport and dvojreport: translations, banner, command line,
// messages and the order of the steps.
#include "reports/object/otsresult.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QTranslator>

#include <cstdio>
#include <memory>
#include <new>
#include <sys/stat.h>

namespace {

struct RunNames {
  const char* program;
  const char* listOption;
  const char* usageContext;
  const char* usage;
  const char* tool;
};

const RunNames kCpp = {"dvoreport", "-ots", "DVOREPORT",
                       " -ots <otsFiles> -tdf <tdfFile> -xrd <xrdFile>\n"
                       "         <otsFiles>    Object Testing symbol filenames\n"
                       "         <tdfFile>     Trace dynamic filename\n"
                       "         <xrdFile>     Results filename\n\n",
                       "C++ Test Report Generator"};
const RunNames kJava = {"dvojreport", "-tsf", "DVOJREPORT",
                        " -tsf <tsfFile> -tdf <tdfFile> -xrd <xrdFile>\n"
                        "         <tsfFile>     Trace static filename\n"
                        "         <tdfFile>     Trace dynamic filename\n"
                        "         <xrdFile>     Results filename\n\n",
                        "Java Test Report Generator"};

std::string tr(const char* context, const char* text) {
  return QCoreApplication::translate(context, text).toLocal8Bit().toStdString();
}

void message(const RunNames& names, bool fatal, const char* text, const std::string& argument = std::string()) {
  std::string body = tr("DVO Error", text);
  const size_t at = body.find("%1");
  if (at != std::string::npos) body.replace(at, 2, argument);
  ots_print(std::string(names.program) + " - " + tr("DVO Error", fatal ? "fatal:" : "error:") + " " + body + "\n");
}

struct CommandLine {
  std::vector<std::string> inputs;
  std::string trace, report;
};

// 0, or -1 for a malformed command line.
int decode(int argc, char** argv, const RunNames& names, CommandLine& line) {
  int lists = 0, traces = 0, reports = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string word = argv[i];
    if (word == names.listOption) {
      ++lists;
      while (i + 1 < argc && std::string(argv[i + 1]) != "-tdf" && std::string(argv[i + 1]) != "-xrd")
        line.inputs.push_back(argv[++i]);
    } else if (word == "-tdf" || word == "-xrd") {
      if (i + 1 >= argc) return -1;
      (word == "-tdf" ? ++traces : ++reports);
      (word == "-tdf" ? line.trace : line.report) = argv[++i];
    }
  }
  return lists == 1 && traces == 1 && reports == 1 ? 0 : -1;
}

bool exists(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0;
}

int run(int argc, char** argv, ReportFlavour flavour) {
  const RunNames& names = flavour == ReportFlavour::Java ? kJava : kCpp;
  QCoreApplication app(argc, argv);
  const QByteArray root = qgetenv("KOLVANEDIR");
  if (root.isEmpty()) {
    ots_print("Fatal Error: please setup KOLVANEDIR environment variable.\n");
    return -1;
  }
  const QString dir = QString::fromLocal8Bit(root) + QDir::separator() + QStringLiteral("lib") + QDir::separator() +
                      QStringLiteral("locale");
  if (!QFileInfo(dir).isDir()) {
    ots_print("Fatal Error: directory doesn't exist '" + dir.toLocal8Bit().toStdString() + "'\n");
    return -1;
  }
  std::vector<std::unique_ptr<QTranslator>> translators;
  for (const char* base : {"kolvident_", "modbas_", flavour == ReportFlavour::Java ? "dvojreport_" : "dvoreport_"}) {
    auto translator = std::make_unique<QTranslator>();
    if (translator->load(QString::fromLatin1(base) + QLocale::system().name(), dir)) {
      app.installTranslator(translator.get());
      translators.push_back(std::move(translator));
    }
  }
  ots_print(tr("KolvIdent", "Ostrand Halcyra Kolvane") + " " + tr("KolvIdent", names.tool) + " " +
            tr("KolvIdent", "7.0.0.1.031.001") + "\n");
  ots_print(tr("KolvIdent", "Copyright (C) the makers of Ostrand Halcyra Kolvane.") + " " +
            tr("KolvIdent", "All rights reserved.") + "\n");

  CommandLine line;
  if (decode(argc, argv, names, line) != 0) {
    ots_print(tr(names.usageContext, "\nUsage: ") + argv[0] + tr(names.usageContext, names.usage));
    return -1;
  }
  bool missing = false;
  if (!exists(line.trace)) {
    message(names, false, "%1, no such file or directory.", line.trace);
    missing = true;
  }
  for (const std::string& input : line.inputs)
    if (!exists(input)) {
      message(names, false, "%1, no such file or directory.", input);
      missing = true;
    }
  if (missing) return -1;

  resetResultTree();
  int fileNo = 0;
  for (const std::string& input : line.inputs) {
    const int read = flavour == ReportFlavour::Java ? readStaticTrace(input, fileNo) : readSymbolFile(input, fileNo++);
    if (read != 0) {
      message(names, false, "%1, file format not recognized.", input);
      freeResultTree();
      return -1;
    }
  }
  if ((flavour == ReportFlavour::Java ? readJavaTrace(line.trace) : readDynamicTrace(line.trace)) != 0) {
    message(names, false, "%1, file format not recognized.", line.trace);
    freeResultTree();
    return -1;
  }
  if (flavour == ReportFlavour::Java)
    decideJavaStatuses();
  else
    decideStatuses();
  if (writeResultReport(line.report, flavour) != 0) {
    message(names, false, "%1, permission denied;", line.report);
    freeResultTree();
    return -1;
  }
  freeResultTree();
  return 0;
}

}  // namespace

void ots_print(const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
}

int ots_main(int argc, char** argv, ReportFlavour flavour) {
  try {
    return run(argc, argv, flavour);
  } catch (const std::bad_alloc&) {
    ots_print(std::string(flavour == ReportFlavour::Java ? "dvojreport" : "dvoreport") + " - " +
              tr("DVO Error", "fatal:") + " " + tr("DVO Error", "out of memory") + "\n");
    return -1;
  }
}
