// The reader of one data set of a performance-profiling result file (.tzf)
// and its model: tests with one routine record per sampled function, the
// merged list of the enabled tests, the top functions, sorted lists and
// percentages.
#pragma once

#include "profparse.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class TDFBlockList;
class TDFDefinitionBlock;
class TDFMessageModel;

// The order of a data set's tables: a key 0 to 9 and a direction.
struct TZFSortOrder {
  int key = 3;
  bool up = false;
};

// The samples of one function in one list.
struct TZFRoutine {
  TDFMessageModel* definition = nullptr;
  uint64_t calls = 0;
  uint64_t fTime = 0, fdTime = 0;
  uint64_t min = ~0ull, max = 0;
  bool hidden = false;
  bool hasMin() const { return min != ~0ull; }
  // The source file name and first line of the function, as its static trace gives them.
  QString fileName() const;
  uint32_t line() const;
};

// A list of routine records with its order; it owns its records or borrows another list's.
class TZFSortedList {
public:
  explicit TZFSortedList(bool owns = true, TZFSortOrder order = {}) : m_owns(owns), m_order(order) {}
  // Borrows the records of `source` in its order (hidden ones only when asked).
  TZFSortedList(const TZFSortedList& source, TZFSortOrder order, bool includeHidden);
  ~TZFSortedList();
  TZFSortedList& operator=(const TZFSortedList&) = delete;
  const std::vector<TZFRoutine*>& records() const { return m_records; }
  void append(TZFRoutine* r);
  TZFRoutine* find(const TDFMessageModel* definition) const;
  bool hasMinMax() const { return m_hasMinMax; }
  const TZFSortOrder& order() const { return m_order; }
  void sort();
  // The comparison of a key in its natural order: negative, 0 or positive.
  static int compare(const TZFRoutine& a, const TZFRoutine& b, int key);

private:
  bool m_owns;
  TZFSortOrder m_order;
  bool m_hasMinMax = false;
  std::vector<TZFRoutine*> m_records;
};

// A test of a data set.
class TZFTest {
public:
  TZFTest(const QString& name, const TZFSortOrder* order) : m_name(name), m_order(order) {}
  const QString& name() const { return m_name; }
  const QString& date() const { return m_date; }
  void setDate(const QString& date) { m_date = date; }
  bool enabled = true;
  bool staticFilesMissing = false;
  bool cancelled = false;
  uint64_t total = 0;
  TZFSortedList& routines() { return m_routines; }
  const TZFSortedList& routines() const { return m_routines; }
  const TZFSortOrder& sortOrder() const { return *m_order; }

private:
  QString m_name, m_date;
  const TZFSortOrder* m_order;
  TZFSortedList m_routines;
};

// A percentage rounded to hundredths, with the mark of a value moved off 0.00 or 100.00.
struct TZFPercent {
  uint64_t whole = 0, hundredths = 0;
  int mark = 0;
  // "<0.01", ">99.99", "12.05".
  QString text() const;
};

TZFPercent percent(uint64_t value, uint64_t total);
// F time divided by calls (0 without calls).
uint64_t average(const TZFRoutine& routine);

class TZF : private ProfFieldReader {
public:
  explicit TZF(const TDFBlockList* blocks);
  ~TZF();
  TZF(const TZF&) = delete;
  TZF& operator=(const TZF&) = delete;

  // The test counter and last node name that the data sets of one load share.
  static void resetShared();
  void setFileName(const QString& name, uint32_t line);
  // Reads one record; the routine record a QF record changed, else null.
  TZFRoutine* parseLine(const QByteArray& line);
  void markCancelled();

  // Rebuilds the merged list of the enabled tests.
  void mergeTests();
  // The functions that take most of the F time (at most `limit`), or null; sets the total.
  std::unique_ptr<TZFSortedList> topRoutines(int limit);

  const std::vector<std::unique_ptr<TZFTest>>& tests() const { return m_tests; }
  TZFSortedList* merged() const { return m_merged.get(); }
  uint64_t total() const { return m_total; }
  const QString& unit() const { return m_unit; }
  const QString& node() const { return m_node; }
  const QString& fileName() const { return m_fileName; }
  TZFSortOrder& sortOrder() { return m_order; }

private:
  void report(const QString& text) const;
  void warn(const QString& text) const;
  void reportFieldError(const QString& text) const override;
  void recQU(ProfCursor& c);
  void recQT(ProfCursor& c);
  void recQD(ProfCursor& c);
  void recQS(ProfCursor& c);
  TZFRoutine* recQF(ProfCursor& c);

  const TDFBlockList* m_blocks;
  std::vector<std::unique_ptr<TZFTest>> m_tests;
  TZFTest* m_test = nullptr;
  std::unique_ptr<TZFSortedList> m_merged;
  uint64_t m_total = 0;
  TZFSortOrder m_order;
  QString m_fileName, m_unit, m_node;
  uint32_t m_line = 0;
  TDFDefinitionBlock* m_block = nullptr;
};
