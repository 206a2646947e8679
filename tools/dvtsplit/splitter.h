// The trace splitter: cuts a dynamic trace into numbered parts of bounded
// size, each part after the first starting with the context its records
// need (live instances, pending messages and their notes).
#pragma once

#include "tdf.h"
#include "tdfwriter.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTextStream>

#include <array>
#include <functional>
#include <memory>
#include <vector>

// The settings of one split.
struct SplitSettings {
  QString prefix = "dvt";
  qint64 limitBytes = 1000 * 1024;
  bool verbose = false;
  bool writeTime = true;
  bool removeLast = false;
  QString studioLog;
};

class TraceSplitter {
public:
  TraceSplitter(TDF& db, const SplitSettings& settings, std::function<void(const QString&)> out,
                std::function<void(const QString&)> err);
  ~TraceSplitter();
  // Splits the dynamic trace; the exit status (0, 1, or 3 for an unhandled object kind).
  int split(const QString& tdfPath);
  // Appends "TDF <path>" to the studio log, when there is one; false when it cannot be opened.
  bool announce(const QString& path);
  // The parts written so far (removed ones included).
  int partCount() const { return m_part; }

private:
  bool startPart();
  // Closes the part; a part left behind by a later one is removed with remove-last.
  void closePart(bool followed);
  void partNote();
  void timeRecords(bool forced);
  int retireQueue();
  int retire(TDFObject* object);
  bool cut();
  // Current size of the part.
  qint64 partSize();
  // Takes an object out of the database and of the queue, and deletes it.
  void destroy(TDFObject* object);
  // Destroys an object with the note and glyph attached to it.
  void destroyAnnotated(TDFObject* object);
  // A message leaves the context with its call, note and glyph.
  void dropMessage(TDFMessage* message);
  void writeTitle(const char* title);

  TDF& m_db;
  SplitSettings m_settings;
  std::function<void(const QString&)> m_out;
  std::function<void(const QString&)> m_err;
  std::unique_ptr<QFile> m_file;
  QString m_partName;
  std::unique_ptr<QTextStream> m_stream;
  std::unique_ptr<TDFWriter> m_writer;
  int m_part = 0;
  qint64 m_removedTotal = 0;
  std::array<TDFObject*, 10> m_queue{};
  int m_queued = 0;
  bool m_unitWritten = false;
  bool m_timesOn = false;
  TDFObject* m_current = nullptr;  // the object of the line being handled
  uint64_t m_lastStep = 0;
  bool m_stepWritten = false;
  // Ended instances other objects of the context may still name: kept, never written.
  std::vector<std::unique_ptr<TDFObject>> m_ended;
};
