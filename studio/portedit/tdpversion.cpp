// The format-version service and the user-interface seam's headless answers.
#include "tdpversion.h"

#include "porteditui.h"
#include "toolkit/qdinstall.h"
#include "toolkit/qdprocess.h"
#include "xdpfile.h"

#include <QDir>
#include <QProcess>

#include <cstdio>

namespace {
QDPortEditHeadlessUi g_headless;
QDPortEditUi* g_ui = nullptr;
}  // namespace

QDPortEditUi* QDPortEditUi::instance() { return g_ui ? g_ui : &g_headless; }
void QDPortEditUi::install(QDPortEditUi* ui) { g_ui = ui; }

int QDPortEditHeadlessUi::message(Kind kind, const QString& title, const QString& text, const QStringList&,
                                  int defaultButton, int) {
  static const char* const kinds[] = {"Info", "Warning", "Error"};
  std::fprintf(stderr, "%s:%s: %s\n", kinds[kind], qPrintable(title), qPrintable(text));
  return defaultButton;
}

void QDPortEditHeadlessUi::errorDialog(const QString& text) {
  std::fprintf(stderr, "TDP error : %s\n", qPrintable(text));
}

QString lastLine(const QString& lines) {
  const QStringList all = lines.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  return all.isEmpty() ? QString() : all.last() + QLatin1Char('\n');
}

QString portEditTitle() { return QStringLiteral("Ostrand Halcyra Kolvane Divize Dizizivazo Dazi Editor"); }

QStringList tdpScriptCommand(const QString& programPath, const QString& script) {
  QStringList command = QDInstall::perlCommand(programPath);
  command << QDInstall::scriptsDir(programPath) + QLatin1Char('/') + script;
  return command;
}

QDTDPVersion::QDTDPVersion(const QString& programPath) : m_programPath(programPath) { loadVersionList(); }

void QDTDPVersion::loadVersionList() {
  m_versions.clear();
  m_error.clear();
  QStringList command = tdpScriptCommand(m_programPath, QStringLiteral("tdpver.pl"));
  command << QStringLiteral("-list");
  QDProcess process;
  QObject::connect(&process, &QDProcess::stdoutReceived, this, [this](const QString& lines) {
    for (const QString& line : lines.split(QLatin1Char('\n')))
      if (!line.trimmed().isEmpty()) m_versions << line.trimmed();
  });
  QObject::connect(&process, &QDProcess::stderrReceived, this,
                   [this](const QString& lines) { m_error = lastLine(lines); });
  bool normal = false;
  int status = 0;
  if (!process.start(command, QDir::current(), normal, status)) {
    QDPortEditUi::instance()->errorDialog(command.join(QLatin1Char(' ')) + QStringLiteral("\nUnable to run command"));
    return;
  }
  if (!normal || status != 0)
    QDPortEditUi::instance()->errorDialog(QStringLiteral("Get Version List failed :\n ") + m_error +
                                          m_versions.join(QLatin1Char('\n')));
}

QDTDPVersion::Comparison QDTDPVersion::compareVersion(const QString& version) const {
  if (version.isEmpty()) return Older;
  const int own = m_versions.indexOf(QLatin1String(xdp::kEditorVersion));
  if (own < 0) {
    QDPortEditUi::instance()->message(QDPortEditUi::Critical, portEditTitle(),
                                      QStringLiteral("Editor XDP version not supported by script"));
    return Unknown;
  }
  const int file = m_versions.indexOf(version);
  if (file < 0) return Unknown;
  return file == own ? Current : file < own ? Older : Newer;
}

QStringList QDTDPVersion::updateArguments(const QString& file, const QString& version) {
  QStringList args{QStringLiteral("-update"), file};
  if (!version.isEmpty()) args << QStringLiteral("-fromver") << version;
  args << QStringLiteral("-tover") << QLatin1String(xdp::kEditorVersion);
  return args;
}

bool QDTDPVersion::updateFile(const QString& file, const QString& version) {
  m_error.clear();
  QStringList command = tdpScriptCommand(m_programPath, QStringLiteral("tdpver.pl"));
  command << updateArguments(file, version);
  QProcess process;
  process.start(command.first(), command.mid(1));
  if (!process.waitForStarted()) return false;
  process.waitForFinished(-1);
  // The last line written, standard output first, then standard error.
  for (const QByteArray& channel : {process.readAllStandardOutput(), process.readAllStandardError()})
    for (const QByteArray& line : channel.split('\n'))
      if (!line.isEmpty()) m_error = QString::fromLocal8Bit(line) + QLatin1Char('\n');
  if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
    QDPortEditUi::instance()->errorDialog(QStringLiteral("Update failed : ") + m_error);
  return true;
}
