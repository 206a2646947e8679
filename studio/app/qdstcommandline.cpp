// Decoding of the studio's command line.
#include "qdstcommandline.h"

#include <QCoreApplication>
#include <cstring>

namespace {

const char* const optionWords[] = {"-help", "-h", "-rebuild", "-r", "-execute", "-build", "-clean", "-config", "-html"};

bool isOptionWord(const QString& word) {
  for (const char* o : optionWords)
    if (word == QLatin1String(o)) return true;
  return false;
}

}  // namespace

QDStCommandLine QDStCommandLine::decode(const QStringList& arguments,
                                        const std::function<QStringList(const QString&)>& expand) {
  QDStCommandLine line;
  for (int i = 0; i < arguments.size(); ++i) {
    const QString& a = arguments.at(i);
    if (a == QLatin1String("-help") || a == QLatin1String("-h")) {
      line.usage = true;
    } else if (a == QLatin1String("-rebuild") || a == QLatin1String("-r")) {
      line.batch = true;
      line.action = Rebuild;
    } else if (a == QLatin1String("-execute")) {
      line.batch = true;
      line.action = Execute;
    } else if (a == QLatin1String("-build")) {
      line.batch = true;
      line.action = Build;
    } else if (a == QLatin1String("-clean")) {
      line.batch = true;
      line.action = Clean;
    } else if (a == QLatin1String("-config") || a == QLatin1String("-html")) {
      if (i + 1 < arguments.size() && !isOptionWord(arguments.at(i + 1))) {
        (a == QLatin1String("-config") ? line.configuration : line.htmlDirectory) = arguments.at(++i);
      } else {
        line.usage = true;
        line.badUsage = true;
      }
    } else {
      const QStringList found = expand(a);
      if (line.batch && found.isEmpty())
        line.nodePath = a;
      else
        line.files += found;
    }
  }
  return line;
}

bool QDStCommandLine::hasBatchOption(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    for (const char* o : {"-rebuild", "-r", "-execute", "-build", "-clean"})
      if (std::strcmp(argv[i], o) == 0) return true;
  return false;
}

QString QDStCommandLine::usageText() {
  return QCoreApplication::translate(
      "QDStudio",
      "Usage: studio [OPTION]... [FILE]...\n"
      "\n"
      "Informative output:\n"
      "  -help              Print this help, then exit\n"
      "\n"
      "  -config <configuration name>      Set the activated configuration for the project\n"
      "\n"
      "  -html <directory>  This option combined with option build, rebuild and execute generates an html report in the 'directory'.\n"
      "\n"
      "  -r[ebuild] [node]  Rebuild automatically the node(*) 'node' for the project\n"
      "                     specified on the command line.\n"
      "\n"
      "  -build [node]      Build automatically the node(*) 'node' for the project\n"
      "                     specified on the command line.\n"
      "\n"
      "  -execute [node]    Execute automatically the node(*) 'node' for the project\n"
      "                     specified on the command line.\n"
      "\n"
      "  -clean [node]      Clean automatically the node(*) 'node' for the project\n"
      "                     specified on the command line.\n"
      "\n"
      "  (*) Node is a string that contains the path to the node\n"
      "      in the project test tree.\n"
      "      If node is not specified the entire project is \n"
      "      built/rebuilt/executed or cleaned\n"
      "      Example:\n"
      "           studio -r [<sub-project name>.<group>.<node>]  <project filename>\n"
      "\n"
      "\n");
}
