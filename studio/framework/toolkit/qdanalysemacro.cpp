// The expander of the macro language of command lines and its scanner: the
// longest match wins, and a keyword wins over an unknown $$ macro of the
// same length.
#include "toolkit/qdanalysemacro.h"

#include <QCoreApplication>

#include <cstring>

namespace {

std::function<QString()>& clipboardReader() {
  static std::function<QString()> reader;
  return reader;
}

bool isWordByte(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

struct Keyword {
  const char* text;
  int code;
};

const Keyword kDollarKeywords[] = {
    {"$$WSPNAME", 258},      {"$$WSPDIR", 259},           {"$$WSPPATH", 260},       {"$$PRJNAME", 261},
    {"$$PRJDIR", 262},       {"$$PRJPATH", 263},          {"$$VCSDIR", 264},        {"$$CPPINCLUDES", 268},
    {"$$NODENAME", 269},     {"$$NODEPATH", 293},         {"$$VCSITEMS", 265},      {"$$OBJECTS", 271},
    {"$$TESTER", 270},       {"$$FDC", 273},              {"$$TIO", 274},           {"$$TSF", 275},
    {"$$TDF", 276},          {"$$ROD", 277},              {"$$CFLAGS", 280},        {"$$LDLIBS", 281},
    {"$$LDFLAGS", 282},      {"$$ARGS", 283},             {"$$ADDITIONNAL_OPTIONS", 284},
    {"$$PREPRO_OPTIONS", 285}, {"$$POSTPRO_OPTIONS", 286}, {"$$COVERAGE_OPTIONS", 287},
    {"$$TRACER_OPTIONS", 288}, {"$$OUTDIR", 289},         {"$$REPORTDIR", 290},     {"$$BINDIR", 291},
    {"$$CLIPBOARD", 292},    {"$$ENVIRONMENT_FILE", 303}, {"$$LOGFILE", 304},       {"$$TARGETDIR", 266},
    {"$$PERL", 267}};

const Keyword kAtKeywords[] = {{"@@PROMPT", 294}, {"@@EDITOR", 295}, {"@@OPEN", 296}};

bool isValueMacro(int code) {
  switch (code) {
    case 261: case 262: case 263: case 264: case 265: case 266: case 267: case 268: case 269:
    case 270: case 271: case 273: case 274: case 275: case 276: case 277: case 280: case 281:
    case 282: case 283: case 289: case 290: case 291: case 293:
      return true;
    default:
      return false;
  }
}

QString tr(const char* text, const char* comment = nullptr) {
  return QCoreApplication::translate("AnalyseMacro", text, comment);
}

}  // namespace

// One expansion's input and its current token.
struct QDStAnalyseMacro::Scanner {
  QByteArray input;
  qsizetype pos = 0;
  QByteArray token;

  // The code of the next token, 0 at the end of the input.
  int next() {
    for (;;) {
      if (pos >= input.size()) {
        token.clear();
        return 0;
      }
      const char c = input[pos];
      if (c == '\n') {  // a line feed matches no rule and is left out
        ++pos;
        continue;
      }
      if (c == '$' && pos + 1 < input.size() && input[pos + 1] == '$') {
        qsizetype end = pos + 2;
        while (end < input.size() && isWordByte(input[end])) ++end;
        token = input.mid(pos, end - pos);
        pos = end;
        for (const Keyword& k : kDollarKeywords)
          if (token == k.text) return k.code;
        return UnknownMacro;
      }
      if (c == '@') {
        for (const Keyword& k : kAtKeywords) {
          const qsizetype n = qsizetype(std::strlen(k.text));
          if (input.mid(pos, n) == k.text) {
            token = input.mid(pos, n);
            pos += n;
            return k.code;
          }
        }
      }
      if (c == '\'') {
        qsizetype end = pos + 1;
        bool closed = false;
        while (end < input.size()) {
          const char d = input[end];
          if (d == '\n') break;
          if (d == '\'') {
            closed = true;
            break;
          }
          if (d == '\\') {
            if (end + 1 < input.size() && (input[end + 1] == '\'' || input[end + 1] == '\\')) {
              end += 2;
              continue;
            }
            break;
          }
          ++end;
        }
        if (closed) {
          token = input.mid(pos, end + 1 - pos);
          pos = end + 1;
          return Quoted;
        }
      }
      if (isWordByte(c)) {
        qsizetype end = pos;
        while (end < input.size() && isWordByte(input[end])) ++end;
        token = input.mid(pos, end - pos);
        pos = end;
        return Word;
      }
      if (static_cast<unsigned char>(c) >= 0x80) {
        qsizetype end = pos;
        while (end < input.size() && static_cast<unsigned char>(input[end]) >= 0x80) ++end;
        token = input.mid(pos, end - pos);
        pos = end;
        return OtherCharacter;
      }
      token = input.mid(pos, 1);
      ++pos;
      if (c == '$') return Dollar;
      if (c == '(') return OpenParen;
      if (c == ')') return CloseParen;
      return OtherCharacter;
    }
  }
};

QDStAnalyseMacro::~QDStAnalyseMacro() = default;

void QDStAnalyseMacro::setClipboardReader(std::function<QString()> reader) {
  clipboardReader() = std::move(reader);
}

QString QDStAnalyseMacro::analyse(const QString& text, const QString& caption, const QStringList* list) {
  if (text.isEmpty()) return QString();
  // Each expansion has a scanner of its own, so a context may expand
  // another text from inside its operations.
  Scanner scanner;
  scanner.input = text.toUtf8();
  QString result;
  int code;
  while ((code = scanner.next()) != 0) {
    const QString piece = interpret(scanner, code, text, caption, list);
    if (!piece.isNull()) result += piece;
  }
  return result;
}

QString QDStAnalyseMacro::interpret(Scanner& scanner, int& code, const QString& text, const QString& caption,
                                    const QStringList* list) {
  if (code == NodePath && list) return list->join(u' ');
  if (isValueMacro(code)) {
    QString result;
    macroValue(result, code);
    return result;
  }
  switch (code) {
    case Clipboard:
      return clipboardReader() ? clipboardReader()() : QString();
    case Prompt: {
      const QString error = text + QLatin1String(" : ") + tr("Syntax error in function macro @@PROMPT");
      if ((code = scanner.next()) != OpenParen || (code = scanner.next()) != Quoted) {
        macroError(error);
        return QString();
      }
      const QString argument = QString::fromLatin1(scanner.token.mid(1, scanner.token.size() - 2));
      if ((code = scanner.next()) != CloseParen) {
        macroError(error);
        return QString();
      }
      QString result;
      int dialog = Prompt;
      macroDialog(result, dialog, {argument}, caption);
      return result;
    }
    case Editor:
    case Open: {
      const int dialog = code;
      const QString error = text + QLatin1String(" : ") +
                            (dialog == Editor ? tr("Syntax error in function macro @@EDITOR")
                                              : tr("Syntax error in function macro @@OPEN"));
      if ((code = scanner.next()) != OpenParen) {
        macroError(error);
        return QString();
      }
      QStringList args;
      for (;;) {
        code = scanner.next();
        if (code == 0) {
          macroError(error);
          return QString();
        }
        if (code == CloseParen) break;
        const QString piece = interpret(scanner, code, text, caption, list);
        if (piece == QLatin1String(" ")) continue;
        args << piece.mid(1, qMax<qsizetype>(0, piece.size() - 2));
      }
      QString result;
      int which = dialog;
      macroDialog(result, which, args, caption);
      return result;
    }
    case Dollar: {
      code = scanner.next();
      if (code == Word) {
        const QString name = QString::fromLatin1(scanner.token);
        if (qEnvironmentVariableIsSet(scanner.token.constData())) return qEnvironmentVariable(scanner.token.constData());
        return u'$' + name;
      }
      if (code == OpenParen) {
        if ((code = scanner.next()) != Word) {
          macroError(text + QLatin1String(" : ") + tr("Unknown macro"));
          return QString();
        }
        const QByteArray name = scanner.token;
        if ((code = scanner.next()) != CloseParen) {
          macroError(text + QLatin1String(" : ") + tr("Unknown macro"));
          return QString();
        }
        if (qEnvironmentVariableIsSet(name.constData())) return qEnvironmentVariable(name.constData());
        return QLatin1String("${") + QString::fromLatin1(name) + u'}';
      }
      if (code == 0) return QStringLiteral("$");
      return u'$' + (code == OtherCharacter ? QString::fromUtf8(scanner.token) : QString::fromLatin1(scanner.token));
    }
    case UnknownMacro:
      macroError(tr("%1: Unknown macro %2", "%1 is a command, %2 is a macro")
                     .arg(text, QString::fromLatin1(scanner.token)));
      return QString();
    case OtherCharacter:
      return QString::fromUtf8(scanner.token);
    default:
      return QString::fromLatin1(scanner.token);
  }
}
