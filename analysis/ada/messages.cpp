// The front end's message table, counters, handler slot and built-in printer.
#include "analysis/ada/messages.h"

#include "analysis/ada/fe.h"
#include "analysis/ada/node.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>

namespace {

struct Message {
  const char* code;
  const char* text;
};

const Message kMessages[] = {
    {"UNATTRARG", "unexpected argument on 'first attribute"},
    {"FIRSTTYPE", "invalid type for 'first attribute"},
    {"NANYARGS", "too many arguments"},
    {"NONTRAITE", "not yet supported %1"},
    {"FIRSTARGBIG", "invalid argument for 'first attribute"},
    {"DEPRECURS", "circular dependency detected in link file"},
    {"STXERROR", "syntaxic error on input \"%1\""},
    {"ILLCHAR", "illegal character 0x'%1'"},
    {"ERROPNFIL", "can't open %1 file \"%2\""},
    {"NOTHANDLED", "internal case %1 not handled \"%2:%3\""},
    {"STDNOTFOUND", "standard specification file not found"},
    {"POSFOLNAM", "positional association cannot follow named association"},
    {"UNITNOTFOUND", "unit : %1 not found in link file"},
    {"LINKUNITCHG", "%1 unit %2 found twice in %3 use this new reference"},
    {"LINKUNITOVER", "For unit %1 Spec specification %2 follow proc specification ==> proc ignored"},
    {"NOTCOMPUTE", "Could not compute static value"},
    {"UNKATTRIB", "Attribute %1 is unknow"},
    {"NULLSCOPE", "internal error add token in null scope"},
    {"SIZEERR", "internal error size %1 mismatch"},
    {"NULLTYPE", "internal error type %1 not found"},
    {"NOTFOUND", "Entity %1 not found"},
    {"SPECNOTFOUND", "Specification for %1 %2 not found"},
    {"MULTIDEF", "entity %1 is allready defined in same scope"},
    {"PREVDEF", "previous definition of %1 "},
    {"CLASSERR", "Class attribute is not legal on this type %1"},
    {"DIVBYZERO", "Divide by zero"},
    {"INTOVERFLOW", "Overflow"},
    {"TRFSTRINT", "Internal error in %1 %2"},
    {"STUBUNDEF", "Stub %1 not found"},
    {"AMBIGUOUS", "Multiple generic definition for instance"},
    {"INCAGGR", "Incorrect aggregate %1 "},
    {"STUBGENE", "STUB DECLARATION _NO mode is required for %1 (generic type)"},
    {"STUBGENENO", "STUB DECLARATION %1 : %2 is from generic type, set his to _NO mode"},
    {"STUBINST", "STUB DECLARATION of instance %1 is not possible (ignored). Please stub generic model instead."},
    {"STUBINCPAR", "Stub parameter is not compatible with stub declaration"},
    {"AMBIGEXPR", "ambiguous expression %1"},
    {"NOTFIT", "expression does not fit type %1"},
};
const int kMessageCount = int(sizeof kMessages / sizeof kMessages[0]);

const char* const kSeverityNames[] = {"FE_Information", "FE_Warning", "FE_Erreur", "FE_Fatale", "FE_Trace"};

int counts[5] = {0, 0, 0, 0, 0};

void default_printer(int severity, int number, const fe_name* file, int line, int column, const FeArgs& args) {
  QString text = fe_message_text(number, args);
  QString out;
  if (file)
    out = QStringLiteral("%1-%2 [%3:%4/%5] %6\n")
              .arg(QString::fromLatin1(kSeverityNames[severity]), QString::fromLatin1(fe_message_code(number)),
                   QString::fromLocal8Bit(fe_name_text(file)))
              .arg(line)
              .arg(column)
              .arg(text);
  else
    out = QStringLiteral("%1-%2 [--:%3/%4] %5\n")
              .arg(QString::fromLatin1(kSeverityNames[severity]), QString::fromLatin1(fe_message_code(number)))
              .arg(line)
              .arg(column)
              .arg(text);
  QByteArray bytes = out.toLocal8Bit();
  fe_trace_text(bytes.constData());
  std::fputs(bytes.constData(), stderr);
}

fe_message_handler handler = default_printer;

}  // namespace

const char* fe_message_code(int number) {
  return number >= 0 && number < kMessageCount ? kMessages[number].code : "UNKNOWN";
}

QString fe_substitute_arguments(const QString& text, const FeArgs& args) {
  // One pass, so an argument holding "%2" is never read as a marker.
  QString out;
  for (int i = 0; i < text.size(); ++i) {
    if (text[i] == u'%' && i + 1 < text.size() && text[i + 1].isDigit() && text[i + 1] != u'0') {
      int n = text[i + 1].digitValue();
      if (n <= int(args.size())) {
        out += QString::fromLocal8Bit(args[std::size_t(n - 1)].c_str());
        ++i;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

QString fe_message_text(int number, const FeArgs& args) {
  if (number < 0 || number >= kMessageCount) return QString();
  QString text = QCoreApplication::translate("FE.MSG", kMessages[number].text);
  return fe_substitute_arguments(text, args);
}

void fe_set_message_handler(fe_message_handler h) { handler = h ? h : default_printer; }

int fe_message_count(int severity) { return severity >= 0 && severity < 5 ? counts[severity] : 0; }

void fe_report_at(int severity, int number, const fe_name* file, int line, int column, const FeArgs& args) {
  if (severity < 0 || severity > 4 || number < 0 || number >= kMessageCount) {
    std::fprintf(stderr, "Internal Error: front-end message %d of severity %d\n", number, severity);
    std::exit(9);
  }
  counts[severity]++;
  handler(severity, number, file, line, column, args);
  if (severity == FE_Fatale) {
    std::fflush(nullptr);
    std::exit(1);
  }
}

void fe_report(int severity, int number, const fe_node* node, const FeArgs& args) {
  if (!node) {
    fe_report_at(severity, number, nullptr, 0, 0, args);
    return;
  }
  fe_report_at(severity, number, node->file ? node->file->name : nullptr, node->begin.line, node->begin.column, args);
}
