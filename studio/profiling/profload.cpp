// Loading whole profiling files.
#include "profload.h"

#include "tdf.h"
#include "tdfmessages.h"

#include <QCoreApplication>
#include <QFile>

namespace {

bool openFile(QFile& file, const QString& name) {
  if (file.open(QIODevice::ReadOnly)) return true;
  reportTraceError(QCoreApplication::translate("Load TDF", "Can't open file \"%1\"").arg(name), QString(), 0, 0);
  return false;
}

}  // namespace

bool loadStaticTraces(TDF& database, const QStringList& files) {
  bool all = true;
  for (const QString& f : files) all = database.load(f) && all;
  return all;
}

bool loadTMFFile(const QString& fileName, const TDFBlockList* blocks, std::vector<std::unique_ptr<TMF>>& units) {
  QFile file(fileName);
  if (!openFile(file, fileName)) return false;
  TMF::resetShared();
  uint32_t lines = 0;
  TMF* unit = nullptr;
  while (!file.atEnd()) {
    const QByteArray line = file.readLine();
    if (line.startsWith("PU")) {
      if (unit) unit->finish(false);
      units.push_back(std::make_unique<TMF>(blocks));
      unit = units.back().get();
      unit->setSource(fileName, lines, &file);
    }
    ++lines;
    if (unit) unit->parseLine(line, false);
  }
  if (unit) unit->finish(false);
  // The positions are kept; the file itself is not.
  for (auto& u : units) u->forgetFile();
  return true;
}

bool reloadTMFPage(TMFTest* test, uint32_t page) {
  TMF* unit = test->owner();
  QFile file(unit->fileName());
  if (!openFile(file, unit->fileName())) return false;
  unit->prepareReload(test);
  test->setPageShown(page);
  if (!file.seek(test->filePosition)) return false;
  // The reload ends with the test: at the next PT, PV or PU line.
  while (!file.atEnd() && unit->currentTest() == test) unit->parseLine(file.readLine(), true);
  unit->finish(false);
  return true;
}

bool loadTZFFile(const QString& fileName, const TDFBlockList* blocks, std::vector<std::unique_ptr<TZF>>& sets) {
  QFile file(fileName);
  if (!openFile(file, fileName)) return false;
  uint32_t lines = 0;
  TZF* set = nullptr;
  while (!file.atEnd()) {
    const QByteArray line = file.readLine();
    if (line.startsWith("QU")) {
      sets.push_back(std::make_unique<TZF>(blocks));
      set = sets.back().get();
      set->setFileName(fileName, lines);
    }
    ++lines;
    if (set) set->parseLine(line);
  }
  return true;
}
