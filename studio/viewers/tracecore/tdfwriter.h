// Writes trace objects back as dynamic trace records that the reader takes
// against the same static traces: the selection (SF, CS) and current
// instance (CI) records only when they change, so the output stays short.
#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QTextStream>

#include <cstdint>

class TDF;
class TDFObject;
class TDFNote;
class TDFTextObject;
class TDFInstance;
class TDFDefinitionBlock;
struct TDFThread;

class TDFWriter {
public:
  // Writes to `stream` (not owned), which must encode UTF-8 (the default).
  explicit TDFWriter(QTextStream& stream);

  // When set, each object's records are preceded by its time (TM).
  bool writeTimes = false;

  // Up to 999999 in decimal, larger values in lower-case hexadecimal ending
  // in h, with a 0 in front when the first digit is a letter.
  void writeNumber(uint32_t value);
  // Selects the block in the output (SF the first time, then CS); false when already current.
  bool setBlock(TDFDefinitionBlock* block);
  // Selects the default block when none is selected (records that need a configuration).
  void ensureBlock();
  // Makes the instance current in the output (CI); false when already current.
  bool setInstance(TDFInstance* instance);
  // Records that a record just written changed the reader's current instance.
  void noteCurrentInstance(TDFInstance* instance) { m_currentInstance = instance; }
  // LK with the object's link, when it has a link text of its own.
  void writeLink(const TDFObject* object);
  // ST with the object's own style, when it has one.
  void writeStyle(const TDFObject* object);
  // TM with the object's full 64-bit time, when times are written.
  void writeTime(const TDFObject* object);
  // The note record without its CI (before the message that carries it).
  void writeNote(TDFNote* note);
  // A quoted text with its quotes and backslashes escaped.
  void writeQuoted(const QString& text);
  // The static text's number, else the quoted text.
  void writeTextReference(const TDFTextObject* object);
  // HS with the object's heap size, when it differs from the last one written.
  void writeHeapSize(const TDFObject* object);
  // True the first time a thread is written (its record then names it).
  bool introduceThread(const TDFThread* thread);
  // Writes every object of the database, in trace order.
  void writeAll(const TDF& database);
  // The block selected for a style record when none is selected yet
  // (writeAll takes the database's first block).
  void setDefaultBlock(TDFDefinitionBlock* block) { m_defaultBlock = block; }

  QTextStream& stream() { return m_stream; }
  TDFDefinitionBlock* currentBlock() const { return m_currentBlock; }
  TDFInstance* currentInstance() const { return m_currentInstance; }

private:
  QTextStream& m_stream;
  QHash<const TDFDefinitionBlock*, int> m_written;
  TDFDefinitionBlock* m_currentBlock = nullptr;
  TDFInstance* m_currentInstance = nullptr;
  TDFDefinitionBlock* m_defaultBlock = nullptr;
  QSet<const TDFThread*> m_threads;
  uint64_t m_heapSize = 0;
  int m_nextSF = 1;
};
