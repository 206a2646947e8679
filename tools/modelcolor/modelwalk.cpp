// The walk over the model elements of the loaded descriptions: counts from the
// engine, the link rule of transitions whose code is a separate function,
// verdicts, colour rows and the reviewed and modified traces.
#include "modelwalk.h"

#include "apirik.h"
#include "covprogress.h"

#include <QCoreApplication>

const char* const kModelTool = "GeneThorvale";

namespace {

QString tr(const char* text) { return QCoreApplication::translate("modelcolor", text); }
QString tool() { return QString::fromLatin1(kModelTool); }

void say(const QString& text, ModelOutputs& out) { cov_print(text, out.progress); }

const char* const kMarkNames[] = {"TP", "TA", "TB", "TE"};

// A trace file's headers and the element's branches.
void writeTrace(FILE* file, bool& testHeader, bool& fileHeader, const char* header, uint32_t key, uint32_t checksum,
                RikNode* element) {
  if (!file) return;
  if (testHeader) {
    std::fputs(header, file);
    testHeader = false;
  }
  if (fileHeader) {
    std::fprintf(file, "FT %s\nDC %s\n", mc_trace_number(key).constData(), mc_trace_number(checksum).constData());
    fileHeader = false;
  }
  int mark = 0;
  uint32_t id = 0;
  for (unsigned n = 0; ApiRikGetNodeBranch(element, n, &mark, &id); ++n)
    std::fprintf(file, "%s %s\n", kMarkNames[mark & 3], mc_trace_number(id).constData());
}

}  // namespace

QString model_message_text(const char* key) {
  static const struct { const char* key; const char* text; } texts[] = {
      {"APIRIK_MSG_SOURCE_CHANGED", QT_TRANSLATE_NOOP("modelcolor", "Source file %1 appears to have changed since instrumentation time")},
      {"APIRIK_MSG_SOURCE_OLDER", QT_TRANSLATE_NOOP("modelcolor", "Source file %1 appears to be older than the one used at instrumentation time")},
      {"APIRIK_MSG_SYNTAX_ERROR", QT_TRANSLATE_NOOP("modelcolor", "While analyzing, %1 %2 %3")},
      {"APIRIK_MSG_LEXICAL_ERROR", QT_TRANSLATE_NOOP("modelcolor", "Lexical error: %1 %2 %3")},
      {"APIRIK_MSG_INTERNAL_ERROR", QT_TRANSLATE_NOOP("modelcolor", "Internal error: %1")},
      {"APIRIK_MSG_FATAL_ERROR", QT_TRANSLATE_NOOP("modelcolor", "Fatal error: %1")},
      {"APIRIK_MSG_FATAL_ERROR2", QT_TRANSLATE_NOOP("modelcolor", "Fatal error: %1 %2")},
      {"APIRIK_MSG_NO_MEMORY_LEFT", QT_TRANSLATE_NOOP("modelcolor", "No memory left, close some applications and restart")},
      {"APIRIK_MSG_EXEC_ERROR", QT_TRANSLATE_NOOP("modelcolor", "Error during execution time: \"%1\" in traces file %2")},
  };
  for (const auto& t : texts)
    if (qstrcmp(t.key, key) == 0) return tr(t.text);
  return QString::fromLatin1(key);
}

bool model_message_print(int level, const char* key, const QStringList& args) {
  if (level != 2) return true;
  // The arguments replace %1, %2 ... in turn, in one pass (an argument holding "%2" stays as it is).
  const QString text = model_message_text(key);
  QString filled;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] == u'%' && i + 1 < text.size() && text[i + 1].isDigit() && text[i + 1] != u'0') {
      const int n = text[i + 1].digitValue();
      filled += n <= args.size() ? args[n - 1] : QString();
      ++i;
    } else {
      filled += text[i];
    }
  }
  cov_print(QStringLiteral("%1: ").arg(tool()) + filled + u'\n');
  return true;
}

void model_walk(RikContext* context, const ElementList& list, const ColourTable& colours, ModelOutputs& out) {
  RikView* view = ApiRikNewView(context);
  bool reviewedTest = true, modifiedTest = true;
  for (RikNode* top = ApiRikGetNodeFirstChild(ApiRikGetRootNode(context)); top; top = ApiRikGetNodeNext(top)) {
    uint32_t key = 0, checksum = 0;
    const QString topName = ApiRikGetNodeNameAndKey(top, &key, &checksum);
    say(tr("%1: Analysing File %2 (FT %3, DC %4)\n")
            .arg(tool(), topName, QString::fromLatin1(mc_trace_number(key)).rightJustified(8),
                 QString::fromLatin1(mc_trace_number(checksum)).rightJustified(8)),
        out);
    bool reviewedFile = true, modifiedFile = true;
    // Elements come in line order: the line search goes on from the last line found.
    RikText* lineText = nullptr;
    unsigned lineNumber = 0;
    QByteArray capsule = topName.toLocal8Bit();
    if (const qsizetype dot = capsule.indexOf('.'); dot >= 0) capsule.truncate(dot);

    for (RikNode* el = ApiRikGetNodeFirstChild(top); el; el = ApiRikGetNodeNext(el)) {
      const QString name = ApiRikGetNodeName(el);
      say(tr("%1\tAnalysing Node %2\n").arg(tool(), name), out);
      const int kind = ApiRikGetNodeType(el);
      uint32_t covered = 0, total = 0;
      for (RikSelecter* k = ApiRikGetFirstCoverage(context, view, el); k; k = ApiRikGetNextCoverage(context, k, view, el)) {
        say(tr("%1:\t\tLevel %2 : %3\n").arg(tool(), ApiRikGetCoverageName(k), ApiRikGetCoverageRateText(k, el)), out);
        uint32_t c = 0, t = 0;
        ApiRikGetCoverageCounts(k, el, &c, &t);
        if (t != 0) {
          covered = c;
          total = t;
        }
      }
      // A transition or choice point whose code jumps to a function is only as covered as that function.
      bool incompletelyLinked = false;
      if (covered == 1 && total == 1 && (kind == 29 || kind == 31)) {
        const unsigned line = ApiRikGetNodeFirstLine(el) + 1;
        RikText* text = lineText && line >= lineNumber
                            ? ApiRikGetTextAtLine(lineText, line - lineNumber + 1)
                            : ApiRikGetTextAtLine(ApiRikGetFirstText(context, view, el), line);
        if (text) {
          lineText = text;
          lineNumber = line;
        }
        if (text && (ApiRikGetTextKind(text) & 0x80)) {
          if (RikNode* target = ApiRikGetJumpTarget(text)) {
            uint32_t lastCovered = 0, lastTotal = 0;
            for (RikSelecter* k = ApiRikGetFirstCoverage(context, view, target); k;
                 k = ApiRikGetNextCoverage(context, k, view, target)) {
              ApiRikGetCoverageCounts(k, target, &lastCovered, &lastTotal);
              if (lastCovered < lastTotal) incompletelyLinked = true;
            }
            say(tr("%1: %2 : (%3/%4)\n").arg(tool(), ApiRikGetTextString(text)).arg(lastCovered).arg(lastTotal), out);
          }
        }
      }
      say(tr("%1: Total Coverage (%2/%3)\n").arg(tool()).arg(covered).arg(total), out);

      const QByteArray element = name.toLocal8Bit();
      const ElementVerdict verdict = mc_verdict(list.markOf(capsule, element), covered, total, incompletelyLinked);
      static const char* const verdictTexts[] = {
          QT_TRANSLATE_NOOP("modelcolor", "%1: '%2' is modified\n"), QT_TRANSLATE_NOOP("modelcolor", "%1: '%2' covered\n"),
          QT_TRANSLATE_NOOP("modelcolor", "%1: '%2' is reviewed\n"),
          QT_TRANSLATE_NOOP("modelcolor", "%1: '%2' partially covered\n"),
          QT_TRANSLATE_NOOP("modelcolor", "%1: '%2' not covered\n")};
      say(tr(verdictTexts[int(verdict)]).arg(tool(), name), out);

      // Slots of the first and second colour, and the row's covered field, by verdict.
      int first = 9, second = 6;
      uint32_t rowCovered = 0;
      switch (verdict) {
        case ElementVerdict::Modified:
          std::fprintf(out.colours, "! modified %s %s, coverage (%d/%d)\n", capsule.constData(), element.constData(),
                       int(covered), int(total));
          break;
        case ElementVerdict::Covered: first = 3; second = 0; rowCovered = covered; break;
        case ElementVerdict::Reviewed:
          std::fprintf(out.colours, "! reviewed %s %s, coverage (%d/%d)\n", capsule.constData(), element.constData(),
                       int(covered), int(total));
          first = 21; second = 18; rowCovered = total;
          break;
        case ElementVerdict::PartiallyCovered: first = 15; second = 12; rowCovered = covered; break;
        case ElementVerdict::NotCovered: break;
      }
      const auto& s = colours.components;
      std::fprintf(out.colours, "%s,%s,%s,%s,%s,%s,%s,%s,%d,%d\n", capsule.constData(), element.constData(),
                   s[first].constData(), s[first + 1].constData(), s[first + 2].constData(), s[second].constData(),
                   s[second + 1].constData(), s[second + 2].constData(), int(rowCovered), int(total));
      out.coveredSum += rowCovered;
      out.totalSum += total;

      if (verdict == ElementVerdict::Modified)
        writeTrace(out.modified, modifiedTest, modifiedFile, "NT \"modified\"\nDT \"modified\"\n", key, checksum, el);
      else if (verdict == ElementVerdict::Reviewed)
        writeTrace(out.reviewed, reviewedTest, reviewedFile, "NT \"reviewed\"\nDT \"Reviewed\"\n", key, checksum, el);
    }
  }
  ApiRikReleaseView(context, view);
}
