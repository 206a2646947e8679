// The trace database: what the static (.tsf) and dynamic (.tdf) trace
// records create, as typed trace objects in lists ordered by arrival, and
// the reading state that later records depend on. It grows one line at a
// time (parseLine), so a file, a growing file and live lines take one road.
#pragma once

#include "tcf.h"
#include "tdflist.h"
#include "tdfobjects.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

class QTextCodec;

class TDF {
public:
  // Time units of TU records ("h" 1 ... "ps" 7; 0 for any other text).
  enum TimeUnit { NoUnit = 0, Hours = 1, Minutes = 2, Seconds = 3, Milliseconds = 4, Microseconds = 5,
                  Nanoseconds = 6, Picoseconds = 7 };

  // An empty database over the loaded configurations (not owned).
  explicit TDF(const TCFList* configurations);
  ~TDF();
  TDF(const TDF&) = delete;
  TDF& operator=(const TDF&) = delete;

  // ---- reading ----

  // Parses one line (normally with its line feed). `created` (may be null)
  // is set when the line created or completed an object the owner must show;
  // it is never cleared here. `instanceStatus` (may be null) is 0, or for NI
  // 1 (instance created or first bound) or 2 (already bound). Returns the
  // object created or completed, or null.
  TDFObject* parseLine(const char* line, bool* created = nullptr, int* instanceStatus = nullptr);
  TDFObject* parseLine(const QByteArray& line, bool* created = nullptr, int* instanceStatus = nullptr) {
    return parseLine(line.constData(), created, instanceStatus);
  }
  // Reads a whole file, line by line of any length; false (and the error
  // "Can't open file") when it cannot be opened.
  bool load(const QString& fileName);
  // The name used in messages; resets the line counter.
  void setFileName(const QString& name);
  const QString& fileName() const { return m_fileName; }
  int lineCounter() const { return m_lineCounter; }
  // Errors reported for this database (not warnings).
  int errorCount() const { return m_errorCount; }
  // Reports through the message sink with the file name and line, within the
  // error limit and unless skipping.
  void reportError(const QString& text);
  void reportWarning(const QString& text);

  // ---- token readers: each advances `p` past what it read ----

  static void skipBlanks(const char*& p);
  // A 32-bit number, decimal or hexadecimal ending in h; false when absent
  // (nothing consumed, no message) or malformed (reported).
  bool readNumber(const char*& p, uint32_t& value);
  // A quoted string with backslash escapes; when there is no opening quote
  // answers `optional` with a null text.
  bool readString(const char*& p, QString& text, bool optional);

  // ---- the model ----

  // Uses the owner's factory (not owned); null restores the default one.
  void setFactory(TDFFactory* factory);
  TDFFactory* factory() const { return m_factory; }
  // Empties the database: everything with false; the dynamic part only
  // (the restart of an NT record) with true.
  void clear(bool keepDefinitions = false);
  // Appends an object to the list of all objects.
  void registerObject(TDFObject* object);
  // Takes a registered object out of every list and table of the database
  // (tools that keep only a window of a trace); the caller owns it then.
  void takeObject(TDFObject* object);

  void setTimeFormat(const QString& format) { m_timeFormat = format; }
  const QString& timeFormat() const { return m_timeFormat; }
  const QString& timeUnit() const { return m_timeUnit; }
  int timeUnitCode() const { return m_timeUnitCode; }
  // A time of the trace as the time format and unit show it.
  QString formatTime(uint64_t time) const;
  // The formatter alone: `format` applied to `time` in `unitCode`.
  static QString formatTimeValue(const QString& format, uint64_t time, int unitCode);

  const TCFList* configurations() const { return m_configurations; }
  // The configuration fixed by the first definition block.
  TCF* configuration() const { return m_configuration; }
  const TDFBlockList& definitionBlocks() const { return m_blocks; }
  TDFDefinitionBlock* currentBlock() const { return m_currentBlock; }
  int declaredMessageTotal() const { return m_declaredMessages; }

  const TDFList<TDFObject>& objects() const { return m_objects; }
  const TDFList<TDFInstance>& instances() const { return m_instances; }
  const TDFHashTable<TDFInstance>& instanceTable() const { return m_instanceTable; }
  // The newest instance with that dynamic id, or null.
  TDFInstance* findInstance(uint32_t dynamicId) const { return m_instanceTable.find(dynamicId); }
  const TDFList<TDFReturn>& returns() const { return m_returns; }
  const TDFList<TDFMessageCall>& messageCalls() const { return m_calls; }
  const TDFList<TDFNote>& notes() const { return m_notes; }
  const TDFList<TDFGlyph>& glyphs() const { return m_glyphs; }
  const TDFList<TDFMessage>& messages() const { return m_messages; }
  const TDFList<TDFAction>& actions() const { return m_actions; }
  const TDFList<TDFSynchronisation>& synchronisations() const { return m_synchronisations; }
  const TDFList<TDFDeletion>& deletions() const { return m_deletions; }
  const TDFList<TDFThreadInfo>& threadStates() const { return m_threadStates; }
  const TDFList<TDFThread>& threads() const { return m_threads; }
  const TDFList<TDFLoopStart>& loopStarts() const { return m_loopStarts; }
  const TDFList<TDFLoopEnd>& loopEnds() const { return m_loopEnds; }
  const TDFList<TDFLoopStart>& openLoops() const { return m_openLoops; }
  // Messages still waiting for their return.
  const TDFList<TDFMessage>& openMessages() const { return m_openMessages; }

  TDFInstance* currentInstance() const { return m_currentInstance; }
  TDFNote* pendingNote() const { return m_pendingNote; }
  TDFGlyph* pendingGlyph() const { return m_pendingGlyph; }
  TDFThread* currentThread() const { return m_currentThread; }
  bool inBlockMode() const { return m_blockMode; }
  bool inActionMode() const { return m_actionNesting > 0; }
  bool isSkipping() const { return m_skipping; }

  uint64_t currentTime() const { return m_currentTime; }
  uint64_t timeStep() const { return m_timeStep; }
  bool hasFirstTime() const { return m_firstTimeSet; }
  uint64_t firstTime() const { return m_firstTime; }
  bool hasMinimumTime() const { return m_minTimeSet; }
  uint64_t minimumTime() const { return m_minTime; }
  bool hasMinimumTimeStep() const { return m_minStepSet; }
  uint64_t minimumTimeStep() const { return m_minStep; }
  uint64_t heapSize() const { return m_heapSize; }
  uint64_t maximumHeapSize() const { return m_maxHeapSize; }
  bool hasHeapSize() const { return m_heapSeen; }
  int distinctModelsSeen() const { return m_distinctModels; }

  bool inExternalTriggerMode() const { return m_externalTrigger != nullptr; }
  TDFExternalTrigger* externalTrigger() const { return m_externalTrigger; }
  TDFTriggerStart* triggerStart() const { return m_triggerStart; }
  TDFTriggerStop* triggerStop() const { return m_triggerStop; }

  // The name of an instance of `staticName` from an instance type's naming.
  static QString instanceName(const TCFNaming* naming, int occurrence, const QString& staticName);
  // The name of a loop from a configuration's loop naming.
  static QString loopName(const TCFNaming* naming, int loopNumber, const QString& loopId, uint32_t iterations);

private:
  using Handler = TDFObject* (TDF::*)(const char* p, bool* created, int* status);
  static int opcode(char c0, char c1) { return static_cast<unsigned char>(c0) * 256 + static_cast<unsigned char>(c1); }

  // Definition blocks.
  TDFObject* recDB(const char* p, bool* created, int* status);
  TDFObject* recID(const char* p, bool* created, int* status);
  TDFObject* recSO(const char* p, bool* created, int* status);
  TDFObject* recSI(const char* p, bool* created, int* status);
  TDFObject* recIN(const char* p, bool* created, int* status);
  TDFObject* recMS(const char* p, bool* created, int* status);
  TDFObject* recTX(const char* p, bool* created, int* status);
  TDFObject* recBlockLK(const char* p, bool* created, int* status);
  TDFObject* recBlockST(const char* p, bool* created, int* status);
  TDFObject* recED(const char* p, bool* created, int* status);
  // Dynamic records.
  TDFObject* recSF(const char* p, bool* created, int* status);
  TDFObject* recCS(const char* p, bool* created, int* status);
  TDFObject* recTU(const char* p, bool* created, int* status);
  TDFObject* recTM(const char* p, bool* created, int* status);
  TDFObject* recTS(const char* p, bool* created, int* status);
  TDFObject* recHS(const char* p, bool* created, int* status);
  TDFObject* recLK(const char* p, bool* created, int* status);
  TDFObject* recST(const char* p, bool* created, int* status);
  TDFObject* recNI(const char* p, bool* created, int* status);
  TDFObject* recCI(const char* p, bool* created, int* status);
  TDFObject* recDI(const char* p, bool* created, int* status);
  TDFObject* recDA(const char* p, bool* created, int* status);
  TDFObject* recMC(const char* p, bool* created, int* status);
  TDFObject* recME(const char* p, bool* created, int* status);
  TDFObject* recMR(const char* p, bool* created, int* status);
  TDFObject* recNT(const char* p, bool* created, int* status);
  // Annotations.
  TDFObject* recNO(const char* p, bool* created, int* status);
  TDFObject* recGL(const char* p, bool* created, int* status);
  TDFObject* recAC(const char* p, bool* created, int* status);
  TDFObject* recBA(const char* p, bool* created, int* status);
  TDFObject* recEA(const char* p, bool* created, int* status);
  TDFObject* recSY(const char* p, bool* created, int* status);
  TDFObject* recSA(const char* p, bool* created, int* status);
  TDFObject* recLS(const char* p, bool* created, int* status);
  TDFObject* recLE(const char* p, bool* created, int* status);
  TDFObject* recTI(const char* p, bool* created, int* status);
  TDFObject* recET(const char* p, bool* created, int* status);
  TDFObject* recGA(const char* p, bool* created, int* status);
  TDFObject* recGS(const char* p, bool* created, int* status);

  static Handler normalHandler(int op);
  static Handler blockHandler(int op);

  // Helpers of the records.
  void invalidateBlock() { if (m_defining) m_defining->m_valid = false; }
  void blockError(const QString& text) {
    reportError(text);
    invalidateBlock();
  }
  void stamp(TDFObject* o) {
    o->setTime(m_currentTime);
    m_currentTime += m_timeStep;
  }
  // Reads a 32-bit number, optionally followed by a low word, as 64 bits.
  bool readTime(const char*& p, uint64_t& value);
  void startSkipping();
  void endSkipping();
  // Reads a text field: a non-empty string, else a text number of the
  // current block. `messages` are the three errors of the record.
  bool readTextField(const char*& p, QString& text, TDFText*& staticText, const char* const messages[3]);
  // The text and instance of AC and BA.
  bool readActionFields(const char*& p, QString& text, TDFText*& staticText, TDFInstance*& instance,
                        const char* const messages[3]);
  TDFAction* makeAction(TDFText* staticText, TDFInstance* instance, const QString& text, bool* created);
  TDFObject* finishSynchronisation(TDFSynchronisation* sync, TDFText* staticText, const QString& text,
                                   TCFStyle* style, const QString& link, bool* created);
  // The id and the name of MS and TX.
  bool readModelIdAndName(const char*& p, uint32_t& id, QString& name, const char* noNumber);
  // A new model takes the pending style, link line and link text.
  void takeModelLinks(TDFModel* model, bool keepLinkText);
  // Records an activation toggle of an instance whose calls nest.
  void onMessage(TDFInstance* instance, TDFObject* object, bool incoming);
  bool nests(const TDFInstance* instance) const;
  // Binds an instance to its static instance: occurrence and name.
  void bindInstance(TDFInstance* instance, TDFStaticInstance* staticInstance);
  TDFInstance* newInstance(uint32_t dynamicId, TDFInstance* previous);
  // Drops a pending note and glyph, each with its warning, the glyph first or last.
  void dropPendingAnnotations(const char* noteWarning, const char* glyphWarning, bool glyphFirst);
  void dropPendingNote();
  void dropPendingGlyph();
  void takePending(TDFObject* o, bool style, bool link);

  const TCFList* m_configurations;
  TCF* m_configuration = nullptr;
  TDFFactory* m_factory;

  TDFBlockList m_blocks;
  TDFHashTable<TDFDefinitionBlock> m_sfTable{101};
  TDFDefinitionBlock* m_currentBlock = nullptr;
  TDFDefinitionBlock* m_defining = nullptr;
  int m_declaredMessages = 0;

  TDFList<TDFObject> m_objects;
  TDFList<TDFInstance> m_instances;
  TDFHashTable<TDFInstance> m_instanceTable{613};
  TDFList<TDFReturn> m_returns;
  TDFList<TDFMessageCall> m_calls;
  TDFList<TDFNote> m_notes;
  TDFList<TDFGlyph> m_glyphs;
  TDFList<TDFMessage> m_messages;
  TDFList<TDFAction> m_actions;
  TDFList<TDFSynchronisation> m_synchronisations;
  TDFList<TDFDeletion> m_deletions;
  TDFList<TDFThreadInfo> m_threadStates;
  TDFList<TDFThread> m_threads;
  TDFList<TDFLoopStart> m_loopStarts;
  TDFList<TDFLoopEnd> m_loopEnds;
  TDFList<TDFLoopStart> m_openLoops;
  std::vector<int> m_loopNumbering{1};
  TDFList<TDFMessage> m_openMessages;

  TCFStyle* m_pendingStyle = nullptr;
  QString m_linkText;
  uint32_t m_linkLine = 0;
  TDFStaticInstance* m_superInstance = nullptr;
  TDFInstance* m_currentInstance = nullptr;
  TDFNote* m_pendingNote = nullptr;
  TDFGlyph* m_pendingGlyph = nullptr;
  TDFListNode<TDFThreadInfo>* m_pendingThreadState = nullptr;

  int m_actionNesting = 0;
  QString m_actionText;
  TDFText* m_actionStaticText = nullptr;
  TDFInstance* m_actionInstance = nullptr;

  uint64_t m_currentTime = 0;
  uint64_t m_timeStep = 0;
  uint64_t m_firstTime = 0;
  bool m_firstTimeSet = false;
  uint64_t m_minTime = 0;
  bool m_minTimeSet = false;
  uint64_t m_minStep = ~uint64_t(0);
  bool m_minStepSet = false;
  uint64_t m_heapSize = 0;
  uint64_t m_maxHeapSize = 0;
  bool m_heapSeen = false;

  QString m_timeUnit;
  int m_timeUnitCode = NoUnit;
  QString m_timeFormat;

  int m_lineCounter = 0;
  int m_errorCount = 0;
  int m_loopCounter = 0;
  int m_modelessCounter = 0;
  int m_distinctModels = 0;

  int m_nextColor = 0;
  TDFThread* m_currentThread = nullptr;
  TDFListNode<TDFThreadInfo>* m_runningReference = nullptr;

  TDFExternalTrigger* m_externalTrigger = nullptr;
  TDFTriggerStart* m_triggerStart = nullptr;
  TDFTriggerStop* m_triggerStop = nullptr;

  bool m_blockMode = false;
  QTextCodec* m_codec = nullptr;
  bool m_skipping = false;
  int m_skipStart = 0;
  QString m_fileName;
  bool m_loopStartWaiting = false;
};
