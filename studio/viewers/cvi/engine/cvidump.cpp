// Dumps what the coverage engine makes of description and trace files: the
// structure tree with every node's rates, the tests, and with -tokens the
// annotated source with the coverage state of each token.
// Usage: cvidump [-merge] [-tokens] FILE.fdc... FILE.tio...
#include "apirik.h"

#include <QCoreApplication>

#include <cstdio>

namespace {

bool printMessage(int level, const char* key, const QStringList& args) {
  std::fprintf(stderr, "message %d %s: %s\n", level, key, qPrintable(args.join(QLatin1Char(' '))));
  return true;
}

void printFatal() { std::fprintf(stderr, "fatal: operation abandoned\n"); }

void dumpNode(RikContext* c, RikView* v, RikNode* n, int depth) {
  std::printf("%*s%s (type %d, line %u)\n", depth * 2, "", qPrintable(ApiRikGetNodeName(n)), ApiRikGetNodeType(n),
              ApiRikGetNodeFirstLine(n));
  for (RikSelecter* k = ApiRikGetFirstCoverage(c, v, n); k; k = ApiRikGetNextCoverage(c, k, v, n)) {
    uint32_t covered = 0, total = 0;
    ApiRikGetCoverageCounts(k, n, &covered, &total);
    std::printf("%*s  rate %s: %u/%u%s\n", depth * 2, "", qPrintable(ApiRikGetCoverageName(k)), covered, total,
                qPrintable(ApiRikGetCoverageRateText(k, n)));
  }
  for (RikNode* child = ApiRikGetNodeFirstChild(n); child; child = ApiRikGetNodeNext(child)) dumpNode(c, v, child, depth + 1);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  bool merge = false, tokens = false;
  QList<QByteArray> descriptions, traces;
  for (int i = 1; i < argc; ++i) {
    const QByteArray arg(argv[i]);
    if (arg == "-merge") merge = true;
    else if (arg == "-tokens") tokens = true;
    else if (arg.endsWith(".tio")) traces.append(arg);
    else descriptions.append(arg);
  }
  if (descriptions.isEmpty()) {
    std::fprintf(stderr, "usage: cvidump [-merge] [-tokens] FILE.fdc... FILE.tio...\n");
    return 2;
  }
  ApiRikSetMessageCallback(printMessage);
  ApiRikSetFatalCallback(printFatal);
  RikContext* c = ApiRikNewContext();
  ApiRikSetMergeTests(c, merge);
  int status = 0;
  for (const QByteArray& f : descriptions + traces) {
    const int result = ApiRikLoadFile(c, f);
    std::printf("load %s: %d\n", f.constData(), result);
    if (result > 1) status = 1;
  }
  ApiRikBuild(c);
  RikView* v = ApiRikNewView(c);
  for (RikTest* t = ApiRikGetFirstTest(c); t; t = ApiRikGetNextTest(t))
    std::printf("test %s [%s]\n", qPrintable(ApiRikGetTestName(t)), qPrintable(ApiRikGetTestDate(t)));
  dumpNode(c, v, ApiRikGetRootNode(c), 0);
  if (tokens) {
    for (RikNode* n = ApiRikGetNodeFirstChild(ApiRikGetRootNode(c)); n; n = ApiRikGetNodeNext(n)) {
      std::printf("== tokens of %s\n", qPrintable(ApiRikGetNodeName(n)));
      for (RikText* t = ApiRikGetFirstText(c, v, n); t; t = ApiRikGetNextText(t)) {
        const QString s = ApiRikGetTextString(t);
        if (s == QLatin1String("\n")) std::printf("\n");
        else std::printf("[%x]%s", ApiRikGetTextKind(t), qPrintable(s));
      }
      std::printf("\n");
    }
  }
  ApiRikFreeContext(c);
  return status;
}
