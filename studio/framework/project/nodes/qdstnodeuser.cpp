// User-command nodes: the command line, its run and its XML form.
#include "project/nodes/qdstnodeuser.h"

#include "project/qdstconfiguration.h"
#include "project/nodes/qdstnodexml.h"
#include "project/qdstdatafactory.h"
#include "projectfiles/qdstnodeanalysemacro.h"
#include "toolkit/qdprocess.h"

#include <QDir>
#include <QDomElement>
#include <QFile>
#include <QTextStream>

namespace {

const QString g_icon = QStringLiteral("user_xpm");

const bool g_registered = [] {
  registerNodeKind<QDStNodeUser>("user");
  return true;
}();

// A piece of a word: kept as written (quoted with apostrophes, or escaped
// by a backslash) or open to macro expansion; `quoted` when it stands
// between double quotes.
struct Piece {
  QString text;
  bool literal;
  bool quoted;
};
using Word = QList<Piece>;

void addTo(Word& word, QChar c, bool literal, bool quoted) {
  if (word.isEmpty() || word.last().literal != literal || word.last().quoted != quoted)
    word.append({QString(), literal, quoted});
  word.last().text.append(c);
}

// Splits a command line into words the way a shell groups them, without any
// expansion: blanks separate words; 'text' is taken as written; in "text" a
// backslash keeps the next ", \, $ or ` as written; elsewhere a backslash
// keeps the next character. False for a quote left open.
bool splitWords(const QString& line, QList<Word>& words) {
  Word word;
  bool inWord = false;
  const qsizetype n = line.size();
  for (qsizetype i = 0; i < n; ++i) {
    const QChar c = line[i];
    if (c == u' ' || c == u'\t' || c == u'\n' || c == u'\r') {
      if (inWord) words.append(word);
      word.clear();
      inWord = false;
      continue;
    }
    inWord = true;
    if (c == u'\\') {
      if (i + 1 < n) addTo(word, line[++i], true, false);
      continue;
    }
    if (c == u'\'') {
      const qsizetype end = line.indexOf(u'\'', i + 1);
      if (end < 0) return false;
      word.append({line.mid(i + 1, end - i - 1), true, false});
      i = end;
      continue;
    }
    if (c == u'"') {
      qsizetype j = i + 1;
      for (; j < n && line[j] != u'"'; ++j) {
        if (line[j] == u'\\' && j + 1 < n && QStringLiteral("\"\\$`").contains(line[j + 1]))
          addTo(word, line[++j], true, true);
        else
          addTo(word, line[j], false, true);
      }
      if (j >= n) return false;
      // An empty "" still makes a word.
      if (word.isEmpty()) word.append({QString(), true, true});
      i = j;
      continue;
    }
    addTo(word, c, false, false);
  }
  if (inWord) words.append(word);
  return true;
}

}  // namespace

QDStNodeUser::QDStNodeUser(const QString& name, QDStData* parent, QDStData* after)
    : QDStNode(name, g_icon, parent, after) {
  m_catchStdout = true;
  m_catchStderr = true;
}

QDStNodeUser::QDStNodeUser(const QDomElement& element, int version, QDStData* parent, QDStData* after)
    : QDStNode(element.firstChildElement(), version, parent, after) {
  setIcon(g_icon);
  m_catchStdout = true;
  m_catchStderr = true;
  init(element, version);
}

QDStNodeUser::QDStNodeUser(QDRes* group, QDStData* parent, QDStData* after) : QDStNode(group, parent, after) {
  setIcon(g_icon);
  m_catchStdout = true;
  m_catchStderr = true;
}

void QDStNodeUser::init(const QDomElement& element, int version) {
  if (!CHECK_TAG(element, QStringLiteral("user"))) return;
  const QDomElement out = element.firstChildElement(QStringLiteral("redirect_stdout"));
  if (CHECK_TAG(out, QStringLiteral("redirect_stdout"))) m_catchStdout = xmlValueToBool(out.text());
  const QDomElement err = element.firstChildElement(QStringLiteral("redirect_stderr"));
  if (CHECK_TAG(err, QStringLiteral("redirect_stderr"))) m_catchStderr = xmlValueToBool(err.text());
  const QDomElement children = element.firstChildElement(QStringLiteral("user_child"));
  if (!children.isNull()) initChildren(children, version, {QStringLiteral("QDStNode")});
}

void QDStNodeUser::write(QTextStream& stream, int indent) {
  indentXML(stream, indent);
  stream << "<user>\n";
  QDStNode::write(stream, indent + 1);
  toStream(stream, QStringLiteral("redirect_stdout"), boolToXMLValue(m_catchStdout.value()), indent + 1);
  toStream(stream, QStringLiteral("redirect_stderr"), boolToXMLValue(m_catchStderr.value()), indent + 1);
  indentXML(stream, indent + 1);
  stream << "<user_child>\n";
  for (QDStData* c = child(); c; c = c->next()) c->write(stream, indent + 2);
  indentXML(stream, indent + 1);
  stream << "</user_child>\n";
  indentXML(stream, indent);
  stream << "</user>\n";
}

QDPropertyGroup* QDStNodeUser::propertyGroup() {
  QDPropertyGroup* group = QDStNode::propertyGroup();
  auto* out = new QDPropertyAttrBool(QStringLiteral("catchStdout"), &m_catchStdout);
  out->setName(tr("Redirect Output", "Property Name"));
  auto* err = new QDPropertyAttrBool(QStringLiteral("catchStderr"), &m_catchStderr);
  err->setName(tr("Redirect Errors", "Property Name"));
  group->addChild(out);
  group->addChild(err);
  return group;
}

bool QDStNodeUser::acceptDrop(QDStData* item) const { return item && item->inherits("QDStNodeUser"); }

QStringList QDStNodeUser::commandLine(QString* error) {
  QDStConfiguration* conf = currentConfiguration();
  if (!conf) return {};
  const QString text = conf->property(QStringLiteral("userCommandLine")).toString();
  QList<Word> words;
  if (!splitWords(text, words)) {
    if (error) *error = tr("%1: a quote of the command line is not closed\n").arg(name());
    return {};
  }
  QStringList args;
  for (const Word& word : words) {
    // A file-list macro standing alone, unquoted, gives one argument per
    // file, so that names with blanks or quotes stay whole.
    if (word.size() == 1 && !word[0].literal && !word[0].quoted) {
      const QString macro = word[0].text;
      QStringList files;
      bool list = true;
      if (macro == QLatin1String("$$OBJECTS"))
        outFileNames(QStringLiteral("OBJ"), files);
      else if (macro == QLatin1String("$$FDC"))
        outFileNames(QStringLiteral("FDC"), files);
      else if (macro == QLatin1String("$$TSF"))
        outFileNames(QStringLiteral("TSF"), files);
      else if (macro == QLatin1String("$$VCSITEMS"))
        files = vcsItems();
      else if (macro == QLatin1String("$$CPPINCLUDES")) {
        const QStringList dirs = conf->property(QStringLiteral("ge_incdir")).toStringList();
        for (int i = 0; i < dirs.size(); ++i) files.append(i ? QStringLiteral("-I") + dirs[i] : dirs[i]);
      } else
        list = false;
      if (list) {
        args.append(files);
        continue;
      }
    }
    QString arg;
    for (const Piece& piece : word) {
      if (piece.literal) {
        arg += piece.text;
        continue;
      }
      QDStNodeAnalyseMacro macros(this);
      arg += macros.expand(piece.text, QStringLiteral("Prompt Dialog"));
    }
    args.append(arg);
  }
  return args;
}

void QDStNodeUser::build() {
  // A build asked of the command itself runs it, as a parent's build does.
  m_buildAsked = true;
  QDStNode::build();
  m_buildAsked = false;
}

void QDStNodeUser::executeAfterChildren() {
  setLastExecutionResult(ExecUnknown);
  QString error;
  const QStringList args = commandLine(&error);
  if (args.isEmpty()) {
    if (!error.isEmpty()) {
      displayMessage(BuildConsole, error);
      setLastExecutionResult(ExecFailed);
    }
    abortBuildExecute();
    return;
  }
  QTextStream stream;
  if (!createEnvironmentFile(stream)) {
    setLastExecutionResult(ExecFailed);
    abortBuildExecute();
    return;
  }
  generateEnv(stream);
  stream << "\n1;\n";
  stream.flush();
  QIODevice* device = stream.device();
  stream.setDevice(nullptr);
  device->close();
  delete device;

  auto* process = new QDProcess(this);
  setProcess(process);
  setConsole(BuildConsole);
  if (m_catchStdout.value()) connect(process, &QDProcess::stdoutReceived, this, &QDStData::charReceived);
  if (m_catchStderr.value()) connect(process, &QDProcess::stderrReceived, this, &QDStData::charReceived);
  connect(process, &QDProcess::exited, this, &QDStNodeUser::nodeUserTerminated);
  setLastExecutionResult(ExecRunning);
  bool normalExit = false;
  int status = 0;
  if (!process->start(args, QDir(directory()), normalExit, status, nullptr, true)) {
    displayMessage(BuildConsole,
                   tr("%1: unable to start the command\n", "Error Message Build Text, %1 is the command name")
                       .arg(args.first()));
    setLastExecutionResult(ExecFailed);
    setProcess(nullptr);
    delete process;
    QFile::remove(environmentFileName());
    abortBuildExecute();
    return;
  }
  if (backgroundMode()) emit buildExecuteFinished();
}

void QDStNodeUser::nodeUserTerminated(bool normalExit, int status) {
  processTerminated(normalExit, status);
  if (lastExecutionResult() == ExecSucceeded) readLogFile();
  emit buildExecuteFinished();
}
