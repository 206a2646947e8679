// Fuzz target: the coverage viewer's engine. An input starting with "VE "
// is read as a coverage description, anything else as a trace over the
// viewer's ledger description; then the context is built and every node's
// rates, every token's state, hits and cross references are asked for.
#include "apirik.h"

#include <QFile>

#include <cstdint>
#include <cstdlib>

namespace {

bool quiet(int, const char*, const QStringList&) { return true; }

void walk(RikContext* c, RikView* v, RikNode* n) {
  for (RikSelecter* k = ApiRikGetFirstCoverage(c, v, n); k; k = ApiRikGetNextCoverage(c, k, v, n)) {
    ApiRikGetCoverageRateText(k, n);
    ApiRikGetCoverageState(k, n);
  }
  ApiRikGetNodeStateInView(c, v, n);
  if (ApiRikGetNodeType(n) != 0) {
    ApiRikGetNodeHowCovered(c, v, n);
    for (RikText* t = ApiRikGetFirstText(c, v, n); t; t = ApiRikGetNextText(t)) {
      const int kind = ApiRikGetTextKind(t);
      ApiRikGetTextHits(c, v, t);
      ApiRikFreeCrossRefs(ApiRikGetCrossRefs(c, v, t));
      if (kind & 0x20) ApiRikGetPopupText(c, v, t);
      if (kind & 0x10) ApiRikGetAltText(c, v, t);
      if (kind & 0x80) ApiRikGetJumpTarget(t);
    }
  }
  for (RikNode* child = ApiRikGetNodeFirstChild(n); child; child = ApiRikGetNodeNext(child)) walk(c, v, child);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const QByteArray ledger = [] {
    QFile f(QStringLiteral(DV_FUZZ_SOURCE_DIR "/studio/viewers/cvi/tests/fixtures/ledger.fdc"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }();
  ApiRikSetMessageCallback(quiet);
  ApiRikSetFatalCallback(nullptr);
  const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
  RikContext* c = ApiRikNewContext();
  ApiRikSetMergeTests(c, size % 2 == 0);
  if (input.startsWith("VE ")) {
    ApiRikLoadData(c, "input.fdc", input);
  } else {
    ApiRikLoadData(c, "ledger.fdc", ledger);
    ApiRikLoadData(c, "input.tio", input);
  }
  ApiRikBuild(c);
  if (RikView* v = ApiRikNewView(c)) {
    walk(c, v, ApiRikGetRootNode(c));
    for (RikTest* t = ApiRikGetFirstTest(c); t; t = ApiRikGetNextTest(t)) ApiRikSwitchTest(c, v, t);
    walk(c, v, ApiRikGetRootNode(c));
  }
  ApiRikFreeContext(c);
  return 0;
}
