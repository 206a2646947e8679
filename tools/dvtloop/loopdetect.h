// The loop detector: a sequence of trace objects that compacts itself as it
// grows, writing repeated runs as loops (nested where the runs nest), and
// the writer of the result.
#pragma once

#include "tdf.h"
#include "tdfwriter.h"

#include <deque>
#include <functional>
#include <memory>

// One place of a sequence: a trace object, or a loop over a body of items.
struct LoopItem {
  LoopItem* prev = nullptr;
  LoopItem* next = nullptr;
  TDFObject* object = nullptr;  // null for a loop
  LoopItem* body = nullptr;     // a loop's first body item
  int bodyLength = 0;           // items of the body, a nested loop counting as one
  uint32_t iterations = 0;
  TDFInstance* instance = nullptr;  // the loop's instance, computed before writing
  bool isLoop() const { return object == nullptr; }
};

// What the loops of a sequence look like; an unset maximum or minimum is -1.
struct LoopStats {
  int loops = 0;
  long long maxIterations = -1;
  long long minIterations = -1;
  int maxLength = -1;
  int minLength = -1;
  void add(const LoopStats& other);
};

// Two trace objects stand for the same step of a trace.
bool loop_objects_equal(TDFObject* a, TDFObject* b);

// Items are made and kept by the sequence's pool; the sequence links them.
class LoopSequence {
public:
  LoopSequence(int maxPattern, std::deque<LoopItem>& pool);
  // Feeds the next object of the trace (loop starts and ends of the input nest).
  void feed(TDFObject* object);
  // Closes loops the input left open.
  void finish();
  LoopItem* head() const { return m_head; }
  int count() const { return m_count; }
  LoopStats stats() const;

private:
  void append(LoopItem* item);
  void compact();
  void unlink(LoopItem* first, LoopItem* last, int n);

  int m_maxPattern;
  std::deque<LoopItem>& m_pool;
  LoopItem* m_head = nullptr;
  LoopItem* m_tail = nullptr;
  int m_count = 0;
  std::unique_ptr<LoopSequence> m_nested;
  uint32_t m_nestedIterations = 0;
};

// Writes the loop output: "NT", then the items, loops as LS/body/LE.
// `progress` (may be empty) is told the number of top-level items written.
void loop_write(TDFWriter& writer, const LoopSequence& sequence, const std::function<void(int)>& progress);

// A text progress bar of 50 columns with its percentage.
class LoopProgressBar {
public:
  LoopProgressBar(long long total, std::function<void(const QString&)> print);
  void update(long long current);

private:
  long long m_total;
  int m_percent = -1;
  int m_shown = 0;
  std::function<void(const QString&)> m_print;
};
