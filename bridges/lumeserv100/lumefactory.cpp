// The viewer factory (raw dumps split, viewers chosen by their accept
// patterns) and the information service (viewer list, link analysis).
#include "lumeserver.h"

#include "lumecenter.h"

#include "plugins/qdstplugininterfaces.h"
#include "project/qdstudiowindow.h"
#include "toolkit/qdinstall.h"
#include "toolkit/qdlogmonitor.h"
#include "toolkit/qdmessagebox.h"
#include "toolkit/qdsmallwidgets.h"
#include "toolkit/qdsplitsurvey.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QTextEdit>

namespace {

// A wildcard pattern searched anywhere in a path, without regard to case.
bool patternMatches(const QString& pattern, const QString& path) {
  QString rx;
  for (QChar c : pattern) {
    if (c == u'*')
      rx += QStringLiteral(".*");
    else if (c == u'?')
      rx += u'.';
    else
      rx += QRegularExpression::escape(QString(c));
  }
  return QRegularExpression(rx, QRegularExpression::CaseInsensitiveOption).match(path).hasMatch();
}

QStringList matching(const QStringList& files, const QString& pattern) {
  QStringList out;
  for (const QString& f : files)
    if (patternMatches(pattern, f)) out.append(f);
  return out;
}

void say(QDILogMonitor* console, const QString& text) {
  if (console) console->log(text);
}

struct ResultKind {
  const char* pattern;
  const char* defaultName;
};

// The result file of one kind: the list's only one (the first, with a
// message, when it names more), else the default beside the dump. An
// existing file is deleted so that the split starts from empty.
QString resultFile(const QStringList& files, const ResultKind& kind, const QString& dumpDir, const char* dumpSuffix,
                   QDILogMonitor* console) {
  const QString pattern = QString::fromLatin1(kind.pattern);
  const QStringList found = matching(files, pattern);
  if (found.size() > 1)
    say(console, QStringLiteral("Please give one and only one %1 dynamic file with the %2 to split.")
                     .arg(pattern.mid(1), QString::fromLatin1(dumpSuffix)));
  const QString file = found.isEmpty() ? dumpDir + u'/' + QString::fromLatin1(kind.defaultName) : found.first();
  if (QFileInfo::exists(file)) QFile::remove(file);
  return file;
}

void addExisting(QStringList& files, const QString& file, bool evenMissing = false) {
  if ((evenMissing || QFileInfo::exists(file)) && !files.contains(file)) files.append(file);
}

}  // namespace

QStringList lumePrepareRawDumps(const QStringList& input, bool live, QDILogMonitor* console) {
  QStringList files = input;
  if (files.isEmpty()) return files;
  const QStringList spt = matching(files, QStringLiteral("*.spt"));
  if (!spt.isEmpty()) {
    if (spt.size() > 1) say(console, QStringLiteral("Please give one and only one .spt file to split."));
    const QString dump = spt.first();
    const QString dir = QFileInfo(dump).absolutePath();
    static const ResultKind kinds[] = {
        {"*.tio", "dravocov.tio"}, {"*.tdf", "tracer.tdf"}, {"*.tmf", "scourellt.tmf"}, {"*.tzf", "tallornlt.tzf"}};
    QString out[4];
    for (int i = 0; i < 4; ++i) out[i] = resultFile(files, kinds[i], dir, ".spt", console);
    // The splitter goes on following the dump as long as the process lives.
    QTextEdit* text = console ? dynamic_cast<QTextEdit*>(console) : nullptr;
    auto* splitter = new QDSTSplitSurvey(dump, out[0], out[1], out[2], out[3], text, nullptr);
    splitter->splitExistingLines();
    addExisting(files, out[0]);
    addExisting(files, out[1], live);
    addExisting(files, out[2]);
    addExisting(files, out[3]);
    files.removeAll(dump);
  }
  const QStringList jpt = matching(files, QStringLiteral("*.jpt"));
  if (!jpt.isEmpty()) {
    const QString dump = jpt.first();
    const QString dir = QFileInfo(dump).absolutePath();
    const QString memory = resultFile(files, {"*.tmf", "scoureljlt.tmf"}, dir, ".jpt", console);
    const QString trace = resultFile(files, {"*.tsf", "dvl_jdb.tsf"}, dir, ".jpt", console);
    qWarning("JPT = %s", qPrintable(dump));
    qWarning("TSF = %s", qPrintable(trace));
    qWarning("JPF = %s", qPrintable(memory));
    QDSTSplitJavaPSurvey splitter(QStringList(), dump, memory, trace, false, false, true, nullptr);
    splitter.splitExistingLines();
    addExisting(files, memory);
    addExisting(files, trace);
    files.removeAll(dump);
  }
  return files;
}

namespace {

QDStViewerPlugin* viewerOf(const QString& feature) {
  QUnknownInterface* iface = nullptr;
  LumePluginCenter::instance()->queryInterface(feature, QDStInterfaceId::viewer, &iface);
  auto* viewer = dynamic_cast<QDStViewerPlugin*>(iface);
  if (!viewer && iface) iface->release();
  return viewer;
}

QDILogMonitor* hostConsole() { return LumePluginCenter::instance()->studioInterface()->messageConsole(); }

}  // namespace

QList<QDStViewerWindow*> LumeViewerFactoryService::createViewers(QStringList& files) {
  QList<QDStViewerWindow*> windows;
  const QStringList prepared = lumePrepareRawDumps(files, false, hostConsole());
  QStringList taken;
  for (const QString& feature : LumePluginCenter::instance()->featureList(QDStInterfaceId::viewer)) {
    QDStViewerPlugin* viewer = viewerOf(feature);
    if (!viewer) continue;
    for (const QString& entry : viewer->accept()) {
      const QStringList patterns = entry.split(u';', Qt::SkipEmptyParts);
      QStringList collected;
      int matched = 0;
      for (const QString& pattern : patterns) {
        const QStringList hits = matching(prepared, pattern.trimmed());
        if (!hits.isEmpty()) ++matched;
        collected += hits;
      }
      if (collected.isEmpty() || matched != patterns.size()) continue;
      if (QDStViewerWindow* w = viewer->create(collected, nullptr, nullptr)) windows.append(w);
      taken += collected;
      break;
    }
    viewer->release();
  }
  files.clear();
  for (const QString& f : prepared)
    if (!taken.contains(f)) files.append(f);
  return windows;
}

QDStViewerWindow* LumeViewerFactoryService::createViewer(const QString& feature, QStringList& files, int mode) {
  QDStViewerPlugin* viewer = viewerOf(feature);
  if (!viewer) return nullptr;
  files = lumePrepareRawDumps(files, mode == 2, hostConsole());
  QStringList none;
  QDStViewerWindow* w = viewer->create(none, nullptr, nullptr);
  viewer->release();
  if (!w) return nullptr;
  w->setFiles(&files, nullptr, mode);
  w->setMode(mode);
  return w;
}

QStringList LumeViewerInfoService::getViewerList() {
  return LumePluginCenter::instance()->featureList(QDStInterfaceId::viewer);
}

LinkAnalyseResult* LumeViewerInfoService::analyseViewerLink(const QString& link) {
  auto* result = new LinkAnalyseResult;
  if (link.startsWith(QLatin1String("xrd#"))) {
    // xrd#file#anchor; with a single "#" the rest is the file.
    result->kind = 1;
    const qsizetype last = link.lastIndexOf(u'#');
    if (last > 3) {
      result->file = link.mid(4, last - 4);
      result->anchor = link.mid(last + 1);
    } else {
      result->file = link.mid(4);
    }
  } else if (link.startsWith(QLatin1String("help://"))) {
    result->kind = 2;
    const QString rest = link.mid(7);
    const qsizetype hash = rest.indexOf(u'#');
    QString name = hash < 0 ? rest : rest.left(hash);
    const QString topic = hash < 0 ? QString() : rest.mid(hash + 1);
    if (name.isEmpty()) name = QStringLiteral("kolv-ug.chm");
    result->file = name.trimmed();
    StudioInterface* studio = LumePluginCenter::instance()->studioInterface();
    const QString path = QDFileUtil::fileExistsForLocale(result->file, studio->helpDir());
    if (!path.isEmpty()) {
      QDHelp help;
      help.setBaseDir(studio->helpDir());
      help.showHelp(path, topic);
    } else {
      // Without a screen to answer it (offscreen runs) the box is one line on standard error.
      const bool interactive = QGuiApplication::platformName() != QLatin1String("offscreen");
      QDMessageBox::critical(nullptr, interactive, QObject::tr("Helper error"),
                             QObject::tr("%1\nUnable to find the help file", "%1 is a file name").arg(result->file));
    }
  } else if (link.startsWith(QLatin1String("http://"))) {
    QDHelp::switchToDravoWeb(link);
  } else {
    LumeAnalyseMsg msg;
    if (msg.analyse(link)) {
      result->kind = 3;
      result->file = msg.fileName.trimmed();
      result->line = msg.line;
      result->column = msg.column;
    }
  }
  return result;
}

namespace {

bool namesReadableFile(const QString& piece) {
  const QString upper = piece.toUpper();
  if (upper == QLatin1String("CON") || upper.startsWith(QLatin1String("A:")) || upper.startsWith(QLatin1String("B:")))
    return false;
  const QFileInfo info(piece);
  return info.exists() && info.isFile() && info.isReadable();
}

}  // namespace

bool LumeAnalyseMsg::analyse(const QString& text) {
  fileName.clear();
  anchor.clear();
  line = column = 0;
  const qsizetype n = text.size();
  if (n < 2) return false;
  qsizetype end = -1;
  for (qsizetype s = 0; s + 2 <= n && end < 0; ++s) {
    for (qsizetype len = n - s; len >= 2; --len) {
      if (namesReadableFile(text.mid(s, len))) {
        fileName = text.mid(s, len);
        end = s + len;
        break;
      }
    }
  }
  if (end < 0) return false;
  static const struct {
    const char* prefix;
    const char* separator;
  } tries[] = {{",line ", ":"}, {":", ":"}, {"\", line ", "."}, {",?[ \\t]*line:?[ \\t]*", nullptr},
               {",", nullptr}, {"\\(", "\\)"}, {" at ", ":"}, {"/Line ", nullptr}};
  static const QRegularExpression digits(QStringLiteral("[0-9]+"));
  const auto anchored = QRegularExpression::AnchorAtOffsetMatchOption;
  for (const auto& t : tries) {
    const QRegularExpressionMatch p = QRegularExpression(QString::fromLatin1(t.prefix)).match(text, end);
    if (!p.hasMatch()) continue;
    const QRegularExpressionMatch number = digits.match(text, p.capturedEnd(), QRegularExpression::NormalMatch, anchored);
    if (!number.hasMatch()) continue;
    bool ok = false;
    line = number.captured().toInt(&ok);
    if (!ok) {
      line = 0;
      continue;
    }
    if (t.separator) {
      const QRegularExpressionMatch sep = QRegularExpression(QString::fromLatin1(t.separator))
                                              .match(text, number.capturedEnd(), QRegularExpression::NormalMatch, anchored);
      if (sep.hasMatch()) {
        const QRegularExpressionMatch col =
            digits.match(text, sep.capturedEnd(), QRegularExpression::NormalMatch, anchored);
        if (col.hasMatch()) column = col.captured().toInt();
      }
    }
    break;
  }
  static const QRegularExpression hashed(QStringLiteral("^(.+)#(.+)$"), QRegularExpression::DotMatchesEverythingOption);
  const QRegularExpressionMatch a = hashed.match(text);
  if (a.hasMatch()) anchor = a.captured(2);
  return true;
}
