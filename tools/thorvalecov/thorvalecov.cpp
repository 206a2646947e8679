// The ThorvaleCov run: version check, the descriptions of the input
// directory, their parts, the up-to-date test and the state nodes' placement.
#include "thorvalecov.h"

#include "covprogress.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>

namespace {

const QString kTool = QStringLiteral("ThorvaleCov");

QString tr(const char* text) { return QCoreApplication::translate("ThorvaleCov", text); }

// The number after "FD " on the first such line of an existing description.
std::optional<qint64> upToDateNumber(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
  while (!f.atEnd()) {
    const QByteArray l = f.readLine();
    if (l.startsWith("FD ")) {
      bool ok = false;
      const qint64 n = l.mid(3).trimmed().split(' ').value(0).toLongLong(&ok);
      return ok ? std::optional<qint64>(n) : std::optional<qint64>(0);
    }
  }
  return std::nullopt;
}

// The lines of a text, each with its line end.
QList<QByteArray> linesOf(const QByteArray& data) {
  QList<QByteArray> lines;
  qsizetype from = 0;
  while (from < data.size()) {
    qsizetype nl = data.indexOf('\n', from);
    if (nl < 0) nl = data.size() - 1;
    lines.append(data.mid(from, nl - from + 1));
    from = nl + 1;
  }
  return lines;
}

// A rewritten part as it goes to the output: the state nodes follow the capsule line
// unless the rewriter placed them itself.
QByteArray placeStates(const QByteArray& part, const ModelRewriter& rewriter) {
  if (rewriter.statesInPlace()) return part;
  QByteArray states;
  for (const ModelStateRecord& r : rewriter.states()) states += ModelRewriter::stateNode(r);
  QByteArray out;
  for (const QByteArray& l : linesOf(part)) {
    out += l;
    if (l.startsWith("NODE TYPE=CAPSULE NAME=\"")) out += states;
  }
  return out;
}

// Rewrites one description; true when its output description was written.
bool rewriteDescription(const QString& name, const QString& dirIn, const QString& dirOut, GeneratedCodeStyle style,
                        const QByteArray& version, CovProgress& progress) {
  const QString inPath = dirIn + u'/' + name;
  const QString outPath = dirOut + u'/' + name;
  const std::optional<qint64> upToDate = upToDateNumber(outPath);
  QFile in(inPath);
  if (!in.open(QIODevice::ReadOnly)) {
    cov_print(tr("%1: Unable to open the file %2 !\n").arg(kTool, inPath));
    return false;
  }
  const QList<QByteArray> lines = linesOf(in.readAll());
  in.close();

  ModelRewriter rewriter(style, version, [](const QByteArray& text) { cov_print(QString::fromLocal8Bit(text)); });
  // The output replaces the earlier one only once it is complete.
  QSaveFile out(outPath);
  bool opened = false, failed = false;
  qsizetype i = 0;
  while (i < lines.size()) {
    rewriter.startPart(upToDate);
    QByteArray part;
    ModelRewriter::Result result = ModelRewriter::Going;
    while (i < lines.size()) {
      result = rewriter.line(lines[i], part);
      if (result == ModelRewriter::NewPart) break;  // that line opens the next part
      ++i;
      if (result == ModelRewriter::UpToDate) break;
    }
    if (result != ModelRewriter::UpToDate) ModelRewriter::finishPart(part);
    const ModelCounters& c = rewriter.counters();
    if (c.any() && !failed) {
      if (!opened) {
        opened = out.open(QIODevice::WriteOnly);
        if (!opened) {
          failed = true;
          cov_print(tr("%1: Unable to create the file %2 !\n").arg(kTool, outPath));
        }
      }
      if (opened) out.write(placeStates(part, rewriter));
    }
    if (c.any()) {
      cov_print(tr("%1: Finding\n%2 Operation(s)\n%3 State(s)\n-> %4 EntryAction(s)\n,-> %5 ExitAction(s)\n"
                   "%6 Transition(s)\n -> %7 Guard(s) \n%8 ChoicePoint(s)\n")
                    .arg(kTool, QString::number(c.operations), QString::number(c.states),
                         QString::number(c.entryActions), QString::number(c.exitActions),
                         QString::number(c.transitions), QString::number(c.guards), QString::number(c.choicePoints)),
                &progress);
    } else if (result == ModelRewriter::UpToDate) {
      cov_print(tr("%1: the file is up to date\n").arg(kTool));
      break;
    } else {
      cov_print(tr("%1: No States and Transitions ... \n").arg(kTool));
    }
  }
  if (!opened) return false;
  if (!out.commit()) {
    cov_print(tr("%1: Unable to create the file %2 !\n").arg(kTool, outPath));
    return false;
  }
  return true;
}

}  // namespace

GeneratedCodeStyle tvc_style_of(const QString& version, QString* error) {
  static const QRegularExpression form(QStringLiteral("^(\\d+)\\.(\\d+)\\.(\\d+)\\.(\\d+)"));
  const auto m = form.match(version);
  if (!m.hasMatch()) {
    *error = QStringLiteral("%1: Malformed Version Number (x.y.z.t expected)\n");
    return -1;
  }
  const long major = m.captured(1).left(9).toLong(), minor = m.captured(2).left(9).toLong(),
             third = m.captured(3).left(9).toLong();
  if (major < 6) {
    *error = QStringLiteral("%1: Bad Version Number (6.5.x.y expected)\n");
    return -1;
  }
  if (major == 6 && minor == 4) return third < 156 ? 0 : third < 345 ? 1 : 2;
  if (major == 6 && minor == 5 && third < 103) {
    *error = QStringLiteral("%1: Bad Version Number (6.5.104.y expected)\n");
    return -1;
  }
  return 2;
}

int tvc_run(const QString& dirIn, const QString& dirOut, const QString& version) {
  cov_print(tr("%1: FDC Input Files Directory: %2\n").arg(kTool, dirIn));
  cov_print(tr("%1: FDC Output Files Directory: %2\n").arg(kTool, dirOut));
  QString error;
  const GeneratedCodeStyle style = tvc_style_of(version, &error);
  if (style < 0) {
    cov_print(tr(error.toLatin1().constData()).arg(kTool));
    return -1;
  }
  cov_print(tr("Processing generated code from Thorvale (ver:%1).\n").arg(version));
  const QStringList names = cov_list_descriptions(dirIn);
  if (names.isEmpty()) cov_print(tr("%1: No FDC file found in %2 !\n").arg(kTool, dirIn));
  CovProgress progress;
  int written = 0;
  for (const QString& name : names) {
    if (!progress.isOpen()) progress.open(dirIn);
    cov_print(tr("%1: analysing %2\n").arg(kTool, name));
    if (rewriteDescription(name, dirIn, dirOut, style, version.toLocal8Bit(), progress)) ++written;
  }
  cov_print(tr("%1: %2 FDC Files updated\n").arg(kTool).arg(written), &progress);
  progress.close();
  return written;
}
