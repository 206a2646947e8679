// The macro language of command lines: $$ macros for project, node and
// studio values, $NAME and $(NAME) environment references, and the dialog
// macros @@PROMPT, @@EDITOR and @@OPEN. A context class supplies the values.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QDStAnalyseMacro {
public:
  // Token codes the scanner gives; contexts switch on them.
  enum MacroCode {
    WspName = 258, WspDir = 259, WspPath = 260, PrjName = 261, PrjDir = 262, PrjPath = 263,
    VcsDir = 264, VcsItems = 265, TargetDir = 266, Perl = 267, CppIncludes = 268, NodeName = 269,
    Tester = 270, Objects = 271, Fdc = 273, Tio = 274, Tsf = 275, Tdf = 276, Rod = 277,
    CFlags = 280, LdLibs = 281, LdFlags = 282, Args = 283, AdditionnalOptions = 284,
    PreproOptions = 285, PostproOptions = 286, CoverageOptions = 287, TracerOptions = 288,
    OutDir = 289, ReportDir = 290, BinDir = 291, Clipboard = 292, NodePath = 293,
    Prompt = 294, Editor = 295, Open = 296, OpenParen = 297, CloseParen = 298, Quoted = 299,
    UnknownMacro = 300, Dollar = 301, Word = 302, EnvironmentFile = 303, LogFile = 304,
    OtherCharacter = 305
  };

  QDStAnalyseMacro() = default;
  QDStAnalyseMacro(const QDStAnalyseMacro&) = default;
  QDStAnalyseMacro& operator=(const QDStAnalyseMacro&) = default;
  virtual ~QDStAnalyseMacro();

  // The text with its macros expanded; null for an empty text. `caption`
  // goes to macroDialog; `list`, when given, is the value of $$NODEPATH.
  QString analyse(const QString& text, const QString& caption = QString(), const QStringList* list = nullptr);

  // Installs what $$CLIPBOARD reads (the widget library installs the
  // application clipboard); without one $$CLIPBOARD gives null.
  static void setClipboardReader(std::function<QString()> reader);

protected:
  // The value of a value macro.
  virtual void macroValue(QString& result, int& code) = 0;
  // Runs the dialog of @@PROMPT, @@EDITOR or @@OPEN; its result replaces the call.
  virtual void macroDialog(QString& result, int& code, const QStringList& args, const QString& caption) = 0;
  // Shows or logs a message about a bad macro.
  virtual void macroError(const QString& message) = 0;

private:
  struct Scanner;
  QString interpret(Scanner& scanner, int& code, const QString& text, const QString& caption,
                    const QStringList* list);
};
