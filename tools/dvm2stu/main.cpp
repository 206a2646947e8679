// dvm2stu [-o <projectfile>] [-v] (<prj_filename> | <cmp_filename> | <ses_filename>)*:
// converts the older test tool's project, session and campaign files into a
// project file and its objects file.
#include "legacy.h"
#include "projectwriter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>
#include <QTranslator>

#include <cstdio>

namespace {

bool g_verbose = false;

void write(FILE* stream, const QString& text) {
  const QByteArray bytes = text.toLocal8Bit();
  std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
  std::fflush(stream);
}

void printError(const QString& text) {
  std::fflush(stdout);
  write(stderr, QStringLiteral("(E) ") + text);
}

void printVerbose(const QString& text) {
  if (g_verbose) write(stdout, text);
}

QString tr(const char* context, const char* text, const char* comment) {
  return QCoreApplication::translate(context, text, comment);
}

// Installs the catalogues of the installation; an error text when it is unusable.
QString installTranslations(QCoreApplication& app) {
  const QString root = QString::fromLocal8Bit(qgetenv("KOLVANEDIR"));
  if (root.isEmpty()) return QStringLiteral("Fatal Error: please setup KOLVANEDIR environment variable.\n");
  const QString dir = root + QDir::separator() + "lib" + QDir::separator() + "locale";
  if (!QFileInfo(dir).isDir()) return QStringLiteral("Fatal Error: directory doesn't exist '%1'\n").arg(dir);
  const QString locale = QLocale::system().name();
  auto* own = new QTranslator(&app);
  if (!own->load(QLatin1String("dvm2stu_") + locale, dir)) return QString();
  QCoreApplication::installTranslator(own);
  auto* ident = new QTranslator(&app);
  if (ident->load(QLatin1String("kolvident_") + locale, dir)) QCoreApplication::installTranslator(ident);
  return QString();
}

// The installation directory of the document type; its name when unset.
QString dravoHome() {
  const QByteArray home = qgetenv("DRAVOHOME");
  if (!home.isNull()) return QString::fromLocal8Bit(home);
  printError(tr("Error", "Environment variable \"%1\" must be defined.\n", "%1 is an environment variable name")
                 .arg(QLatin1String("DRAVOHOME")));
  return QStringLiteral("DRAVOHOME");
}

// Writes one output under a temporary name and renames it when complete.
bool save(const QString& path, const QByteArray& header, const QByteArray& body) {
  QSaveFile file(path);
  if (file.open(QIODevice::WriteOnly) && file.write(header + body) == header.size() + body.size() && file.commit())
    return true;
  printError(tr("Error", "Unable to open %1\n", "%1 is a file name").arg(path));
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QString fatal = installTranslations(app);
  if (!fatal.isEmpty()) {
    write(stderr, QStringLiteral("(E) ") + fatal);
    return 1;
  }
  if (argc < 2) {
    printError(tr("Usage",
                  "Usage: %1 [-o <projectfile>] ( <prj_filename> | <cmp_filename> | <ses_filename> ) * \n",
                  "%1 is the tool name")
                   .arg(QString::fromLocal8Bit(argv[0])));
    return -1;
  }
  QString output;
  QStringList projects, campaigns, sessions;
  for (int i = 1; i < argc; ++i) {
    const QString arg = QString::fromLocal8Bit(argv[i]);
    if (arg == QLatin1String("-o")) {
      // A trailing -o names no file and is left out.
      if (i + 1 < argc) output = QString::fromLocal8Bit(argv[++i]);
    } else if (arg == QLatin1String("-v")) {
      g_verbose = true;
    } else if (!arg.startsWith(u'-')) {
      const qsizetype dot = arg.lastIndexOf(u'.');
      const QString ending = dot < 0 ? QString() : arg.mid(dot);
      if (ending == QLatin1String(".prj")) projects << arg;
      if (ending == QLatin1String(".cmp")) campaigns << arg;
      if (ending == QLatin1String(".ses")) sessions << arg;
    }
  }
  if (projects.isEmpty()) {
    printError(tr("No project, session or campaing set on the command line", "%1 Caskel Convertisor\n%2\n",
                  "%1 is a common banner, %2 the unit testing copyright")
                   .arg(tr("KolvIdent", "Kolvane", nullptr), tr("KolvIdent", "Copyright the Kolvane authors.", nullptr)));
    return 1;
  }

  LegacyReader reader;
  reader.parsing = [](const QString& path) {
    printVerbose(tr("Verbose", "Parsing %1\n", "Display when starting the parsing; %1 is a filename").arg(path));
  };
  reader.cycle = [](const QString& campaign, const QString& entry) {
    printError(tr("Error", "%1 names %2, which is being read: the entry is left out\n",
                  "%1 is a campaign file, %2 the file it names")
                   .arg(campaign, entry));
  };
  ConversionInput in;
  in.reader = &reader;
  in.projectPath = projects.first();
  in.project = reader.parseLegacyFile(in.projectPath);
  for (const QString& c : campaigns)
    if (const LegacyRecord* r = reader.parseLegacyFile(c)) in.campaigns.push_back(r);
  for (const QString& s : sessions)
    if (const LegacyRecord* r = reader.parseLegacyFile(s)) in.sessions.push_back(r);

  QString projectFile, objectsFile;
  if (output.isEmpty()) {
    projectFile = legacyBaseName(in.projectPath) + QLatin1String(".kvp");
    objectsFile = legacyBaseName(in.projectPath) + QLatin1String(".inf");
  } else {
    projectFile = output;
    objectsFile = legacyDirName(output) + legacyBaseName(output) + QLatin1String(".inf");
  }
  in.projectFile = projectFile;
  in.objectFileName = legacyFileName(objectsFile);

  // The header names the document type's directory twice over in the
  // project file's making, once in the objects file's.
  QString home = dravoHome();
  home = dravoHome();
  if (!save(projectFile, projectHeader(home), projectBody(in))) return -1;
  if (!save(objectsFile, projectHeader(dravoHome()), objectsBody(in))) return -1;
  printVerbose(tr("Verbose", "Done.\n", "Message displayed when the processing is finished"));
  return 0;
}
