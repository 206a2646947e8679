// The reader of one unit of a memory-profiling result file (.tmf): each
// record line goes to parseLine; the unit's tests, events and snapshots
// become the memory-profile model (tmfmodel.h). Problems are reported
// through the trace core's message sink with the file name and line.
#pragma once

#include "profparse.h"
#include "tmfmodel.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class QIODevice;
class TDFBlockList;
class TDFDefinitionBlock;

class TMF : private ProfFieldReader {
public:
  // A reader resolving static references in the given definition blocks.
  explicit TMF(const TDFBlockList* blocks);
  ~TMF();
  TMF(const TMF&) = delete;
  TMF& operator=(const TMF&) = delete;

  // The test counter and the last node name that the units of one load share.
  static void resetShared();
  // The file, the number of lines read before the unit, the open file (for positions).
  void setSource(const QString& fileName, uint32_t line, QIODevice* file);
  // Drops the open file once the first pass is over (a page reload opens its own).
  void forgetFile() { m_file = nullptr; }
  // Reads one record; `reloading` when a test page is read again.
  void parseLine(const QByteArray& line, bool reloading);
  // Ends the unit (or a page reload).
  void finish(bool cancelled);
  // Empties the test and makes it current to read its page again.
  void prepareReload(TMFTest* test);

  const std::vector<std::unique_ptr<TMFTest>>& tests() const { return m_tests; }
  bool isJava() const { return m_java; }
  const QString& unitName() const { return m_unitName; }
  const QString& fileName() const { return m_fileName; }
  uint32_t lineCounter() const { return m_line; }
  // The test being read, null between tests.
  TMFTest* currentTest() const { return m_test; }

  // Reports a problem at the current line.
  void reportError(const QString& text) const;
  void reportWarning(const QString& text) const;

private:
  // Hands the pending event to the current test.
  void handOver();
  void closeJavaRows();
  // A test header ends a page reload; the test keeps its last event.
  void endReload();
  void reportFieldError(const QString& text) const override { reportError(text); }
  // Reads and resolves a static reference; `zero` tells the pair 0 0.
  bool readReference(ProfCursor& c, TDFDefinitionBlock** block, bool* zero, uint32_t* key, uint32_t* check);
  QString nodeSuffix(bool always);

  void recPU(ProfCursor& c);
  void recPT(ProfCursor& c);
  void recPV(ProfCursor& c);
  void recPS(ProfCursor& c, bool bytes);
  void recPX(ProfCursor& c);
  void recPE(ProfCursor& c);
  void recPB(ProfCursor& c);
  void recPF(ProfCursor& c);
  void recPO(ProfCursor& c);
  void recPP(ProfCursor& c);
  void recPC(ProfCursor& c);
  void recPD(ProfCursor& c);
  void recPG(ProfCursor& c);

  const TDFBlockList* m_blocks;
  bool m_java = false;
  QString m_fileName, m_unitName;
  uint32_t m_line = 0, m_startLine = 0;
  QIODevice* m_file = nullptr;
  std::vector<std::unique_ptr<TMFTest>> m_tests;
  TMFTest* m_test = nullptr;
  std::unique_ptr<TMFEvent> m_pending;
  TMFCallStack* m_stack = nullptr;
  TDFDefinitionBlock* m_block = nullptr;
  TMFSnapshot* m_snapshot = nullptr;
  TMFMethodCall* m_method = nullptr;
  std::unique_ptr<TMFObject> m_object;
  TMFCallStack* m_objectStack = nullptr;
};
