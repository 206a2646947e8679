// The trace objects that the records of a trace create (messages, calls,
// returns, instances, deletions, notes, glyphs, synchronisations, actions,
// loops, thread states, restarts, triggers, definition blocks), the static
// models of the definition blocks, and the factory that makes them all.
#pragma once

#include "tcf.h"
#include "tdflist.h"

#include <QString>

#include <cstdint>
#include <vector>

class TDF;
class TDFWriter;
class TDFTextObject;
class TDFNote;
class TDFGlyph;
class TDFAction;
class TDFSynchronisation;
class TDFMessage;
class TDFMessageCall;
class TDFReturn;
class TDFInstance;
class TDFInstanceDelete;
class TDFDeleteAll;
class TDFThreadInfo;
class TDFExternalTrigger;
class TDFTriggerStart;
class TDFTriggerStop;
class TDFLoopStart;
class TDFLoopEnd;
class TDFDefinitionBlock;
class TDFText;
class TDFMessageModel;
class TDFStaticInstance;
struct TDFThread;

// What an owner keeps with a trace object (the viewer: its graphic); the
// object deletes it with itself.
class TDFOwnerData {
public:
  virtual ~TDFOwnerData();
};

// The base of every trace object.
class TDFObject {
  friend class TDF;

public:
  enum Kind {
    Generic = 0, Message = 1, MessageCall = 2, Return = 3, Instance = 4, InstanceDelete = 5, DeleteAll = 6,
    Note = 7, Glyph = 8, Synchronisation = 9, Action = 10, LoopStart = 11, LoopEnd = 12, DefinitionBlock = 13,
    ThreadInfo = 14, NewTrace = 15, TriggerStart = 16, TriggerStop = 17, ExternalTrigger = 18
  };

  explicit TDFObject(int kind = Generic) : m_kind(kind) {}
  TDFObject(const TDFObject&) = delete;
  TDFObject& operator=(const TDFObject&) = delete;

  virtual TDFObject* asObject() { return this; }
  virtual TDFTextObject* asTextObject() { return nullptr; }
  virtual TDFNote* asNote() { return nullptr; }
  virtual TDFGlyph* asGlyph() { return nullptr; }
  virtual TDFAction* asAction() { return nullptr; }
  virtual TDFSynchronisation* asSynchronisation() { return nullptr; }
  virtual TDFMessage* asMessage() { return nullptr; }
  virtual TDFMessageCall* asMessageCall() { return nullptr; }
  virtual TDFReturn* asReturn() { return nullptr; }
  virtual TDFInstance* asInstance() { return nullptr; }
  virtual TDFInstanceDelete* asInstanceDelete() { return nullptr; }
  virtual TDFDeleteAll* asDeleteAll() { return nullptr; }
  virtual TDFThreadInfo* asThreadInfo() { return nullptr; }
  virtual TDFExternalTrigger* asExternalTrigger() { return nullptr; }
  virtual TDFTriggerStart* asTriggerStart() { return nullptr; }
  virtual TDFTriggerStop* asTriggerStop() { return nullptr; }
  virtual TDFLoopStart* asLoopStart() { return nullptr; }
  virtual TDFLoopEnd* asLoopEnd() { return nullptr; }
  virtual TDFDefinitionBlock* asDefinitionBlock() { return nullptr; }
  virtual ~TDFObject();
  // The text to display (instance name, message name, note text).
  virtual QString text() const { return m_text; }
  // The link to follow: its own link text, else what its model gives.
  virtual QString link() const { return m_linkText; }
  // The style to draw with: its own, else its model's.
  virtual TCFStyle* style() const { return m_style; }
  virtual void setText(const QString& text) { m_text = text; }
  // Writes the object's records (nothing for most kinds).
  virtual void write(TDFWriter& writer);

  // "generic", "message", ... for the kinds that have a name; null otherwise.
  static const char* kindName(int kind);

  int kind() const { return m_kind; }
  // The display text as read, without fall-backs.
  const QString& displayText() const { return m_text; }
  // The link text given by an LK record before the object.
  const QString& linkText() const { return m_linkText; }
  void setLinkText(const QString& link) { m_linkText = link; }
  // The style given by an ST record before the object.
  TCFStyle* ownStyle() const { return m_style; }
  void setStyle(TCFStyle* style) { m_style = style; }
  TDFNote* note() const { return m_note; }
  void setNote(TDFNote* note) { m_note = note; }
  TDFGlyph* glyph() const { return m_glyph; }
  void setGlyph(TDFGlyph* glyph) { m_glyph = glyph; }
  uint64_t time() const { return m_time; }
  void setTime(uint64_t time) { m_time = time; }
  uint64_t heapSize() const { return m_heapSize; }
  void setHeapSize(uint64_t size) { m_heapSize = size; }
  // Its node in the database's list of all objects (null until registered).
  TDFListNode<TDFObject>* node() const { return m_node; }
  TDFOwnerData* ownerData() const { return m_ownerData; }
  // Takes the owner's data; the previous one is deleted.
  void setOwnerData(TDFOwnerData* data);

protected:
  QString m_text;

private:
  int m_kind;
  TCFStyle* m_style = nullptr;
  QString m_linkText;
  TDFNote* m_note = nullptr;
  TDFGlyph* m_glyph = nullptr;
  uint64_t m_time = 0;
  uint64_t m_heapSize = 0;
  TDFListNode<TDFObject>* m_node = nullptr;
  TDFOwnerData* m_ownerData = nullptr;
};

// The base of the objects that may carry a text of a definition block.
class TDFTextObject : public TDFObject {
public:
  explicit TDFTextObject(int kind) : TDFObject(kind) {}
  TDFTextObject* asTextObject() override { return this; }
  // The static text's text when there is one, else the display text.
  QString text() const override;
  QString link() const override;
  TCFStyle* style() const override;
  TDFText* staticText() const { return m_staticText; }
  void setStaticText(TDFText* text) { m_staticText = text; }

private:
  TDFText* m_staticText = nullptr;
};

// A note, pending until a CI, ME or MR attaches it.
class TDFNote : public TDFTextObject {
  friend class TDF;

public:
  TDFNote() : TDFTextObject(Note) {}
  TDFNote* asNote() override { return this; }
  void write(TDFWriter& writer) override;
  // The static text, a blank and the display text (each when present).
  virtual QString fullText() const;
  TDFObject* attached() const { return m_attached; }
  void setAttached(TDFObject* object) { m_attached = object; }
  // Attached to nothing or to an instance (not carried by a message).
  bool isInstanceNote() const;

private:
  TDFObject* m_attached = nullptr;
  TDFListNode<TDFNote>* m_listNode = nullptr;
};

// A glyph (a failed call, an unexpected call ...), pending like a note.
class TDFGlyph : public TDFTextObject {
  friend class TDF;

public:
  TDFGlyph() : TDFTextObject(Glyph) {}
  TDFGlyph* asGlyph() override { return this; }
  virtual QString fullText() const;
  TDFObject* attached() const { return m_attached; }
  void setAttached(TDFObject* object) { m_attached = object; }
  TCFGlyphKind* glyphKind() const { return m_glyphKind; }
  void setGlyphKind(TCFGlyphKind* kind) { m_glyphKind = kind; }

private:
  TDFObject* m_attached = nullptr;
  TDFListNode<TDFGlyph>* m_listNode = nullptr;
  TCFGlyphKind* m_glyphKind = nullptr;
};

// A synchronisation of instances (a null entry stands for the world).
class TDFSynchronisation : public TDFTextObject {
  friend class TDF;

public:
  TDFSynchronisation() : TDFTextObject(Synchronisation) {}
  TDFSynchronisation* asSynchronisation() override { return this; }
  void write(TDFWriter& writer) override;
  const TDFList<TDFInstance>& instances() const { return m_instances; }
  TDFList<TDFInstance>& instances() { return m_instances; }

private:
  TDFList<TDFInstance> m_instances;
  TDFListNode<TDFSynchronisation>* m_listNode = nullptr;
};

// An action on a lifeline.
class TDFAction : public TDFTextObject {
  friend class TDF;

public:
  TDFAction() : TDFTextObject(Action) {}
  TDFAction* asAction() override { return this; }
  void write(TDFWriter& writer) override;
  TDFInstance* instance() const { return m_instance; }
  void setInstance(TDFInstance* instance) { m_instance = instance; }

private:
  TDFInstance* m_instance = nullptr;
  TDFListNode<TDFAction>* m_listNode = nullptr;
};

// One thread of the traced program (not a trace object).
struct TDFThread {
  QString name;
  uint32_t threadId = 0;
  int colorIndex = 0;
  TDFListNode<TDFThread>* listNode = nullptr;
};

// A message from one instance to another (null: the world).
class TDFMessage : public TDFObject {
  friend class TDF;

public:
  TDFMessage() : TDFObject(Message) {}
  TDFMessage* asMessage() override { return this; }
  QString link() const override;
  TCFStyle* style() const override;
  void write(TDFWriter& writer) override;
  // Writes the message even when it created its target (the target's NI follows).
  void writeRecord(TDFWriter& writer);
  TDFInstance* source() const { return m_source; }
  // Changes the sender (null: the world), as a tool that drops ended instances does.
  void setSource(TDFInstance* source) { m_source = source; }
  TDFInstance* target() const { return m_target; }
  TDFMessageModel* model() const { return m_model; }
  TDFReturn* returnObject() const { return m_return; }
  TDFMessageCall* call() const { return m_call; }
  // True while a call waits for its ME record.
  bool isIncomplete() const { return m_incomplete; }
  // How many distinct models had been seen when it was read.
  int modelsSeen() const { return m_modelsSeen; }
  TDFThread* thread() const { return m_thread; }
  TDFListNode<TDFThreadInfo>* threadStateLink() const { return m_threadStateLink; }
  // Its target was created by this message.
  bool isCreationCall() const;

private:
  TDFInstance* m_source = nullptr;
  TDFInstance* m_target = nullptr;
  TDFMessageModel* m_model = nullptr;
  TDFReturn* m_return = nullptr;
  TDFMessageCall* m_call = nullptr;
  bool m_incomplete = true;
  int m_modelsSeen = 0;
  TDFThread* m_thread = nullptr;
  TDFListNode<TDFMessage>* m_listNode = nullptr;
  TDFListNode<TDFMessage>* m_openNode = nullptr;  // among the messages waiting for their return
  TDFListNode<TDFThreadInfo>* m_threadStateLink = nullptr;
};

// The call of a message (MC), completed later by an ME.
class TDFMessageCall : public TDFObject {
  friend class TDF;

public:
  TDFMessageCall() : TDFObject(MessageCall) {}
  TDFMessageCall* asMessageCall() override { return this; }
  void write(TDFWriter& writer) override;
  uint32_t callId() const { return m_callId; }
  TDFMessage* message() const { return m_message; }

private:
  uint32_t m_callId = 0;
  TDFMessage* m_message = nullptr;
  TDFListNode<TDFMessageCall>* m_listNode = nullptr;
};

// The return of a message.
class TDFReturn : public TDFObject {
  friend class TDF;

public:
  TDFReturn() : TDFObject(Return) {}
  TDFReturn* asReturn() override { return this; }
  void write(TDFWriter& writer) override;
  TDFMessage* message() const { return m_message; }
  // The deletion that this return ends as a destructor call, when any.
  TDFInstanceDelete* deletion() const { return m_deletion; }
  TDFListNode<TDFThreadInfo>* threadStateLink() const { return m_threadStateLink; }

private:
  TDFMessage* m_message = nullptr;
  TDFInstanceDelete* m_deletion = nullptr;
  TDFListNode<TDFReturn>* m_listNode = nullptr;
  TDFListNode<TDFThreadInfo>* m_threadStateLink = nullptr;
};

class TDFDeletion;

// A lifeline: a dynamic instance of a static instance (or a message target
// met before its NI).
class TDFInstance : public TDFObject {
  friend class TDF;

public:
  TDFInstance() : TDFObject(Instance) {}
  TDFInstance* asInstance() override { return this; }
  QString link() const override;
  TCFStyle* style() const override;
  void setText(const QString& text) override;
  void write(TDFWriter& writer) override;
  TDFDeletion* deletion() const { return m_deletion; }
  bool hasEnded() const { return m_deletion != nullptr; }
  TDFStaticInstance* staticInstance() const { return m_staticInstance; }
  uint32_t dynamicId() const { return m_dynamicId; }
  TDFMessage* creatingMessage() const { return m_creatingMessage; }
  int occurrence() const { return m_occurrence; }
  // The objects at which its activation state flips.
  const std::vector<TDFObject*>& activationToggles() const { return m_toggles; }
  // Forgets the toggles but keeps the activation state, for tools that keep
  // only a window of a trace (the kept toggle is not to be followed).
  void trimActivationToggles() {
    if (m_toggles.size() < 2) return;
    TDFObject* last = m_toggles.back();
    const bool odd = m_toggles.size() % 2 == 1;
    std::vector<TDFObject*>().swap(m_toggles);
    if (odd) m_toggles.push_back(last);
  }
  int activationDepth() const { return m_activationDepth; }
  // Active now: from creation when a message created it, flipped by each toggle.
  bool isActive() const { return (m_creatingMessage != nullptr) != (m_toggles.size() % 2 == 1); }
  bool hasExplicitName() const { return m_explicitName; }
  // The earlier instance with the same dynamic id, ended when this one began.
  TDFInstance* previous() const { return m_previous; }

private:
  TDFDeletion* m_deletion = nullptr;
  TDFStaticInstance* m_staticInstance = nullptr;
  uint32_t m_dynamicId = 0;
  TDFMessage* m_creatingMessage = nullptr;
  int m_occurrence = 0;
  std::vector<TDFObject*> m_toggles;
  int m_activationDepth = 0;
  bool m_explicitName = false;
  TDFInstance* m_previous = nullptr;
  TDFListNode<TDFInstance>* m_listNode = nullptr;
  TDFHashEntry<TDFInstance>* m_tableEntry = nullptr;
};

// The common base of the objects that end instances.
class TDFDeletion : public TDFObject {
  friend class TDF;

public:
  explicit TDFDeletion(int kind) : TDFObject(kind) {}

private:
  TDFListNode<TDFDeletion>* m_listNode = nullptr;
};

// The end of one instance (DI).
class TDFInstanceDelete : public TDFDeletion {
  friend class TDF;

public:
  TDFInstanceDelete() : TDFDeletion(InstanceDelete) {}
  TDFInstanceDelete* asInstanceDelete() override { return this; }
  void write(TDFWriter& writer) override;
  TDFInstance* instance() const { return m_instance; }
  // The return of the destructor call, when the record named one.
  TDFReturn* destructorReturn() const { return m_destructorReturn; }

private:
  TDFInstance* m_instance = nullptr;
  TDFReturn* m_destructorReturn = nullptr;
};

// The end of every live instance (DA).
class TDFDeleteAll : public TDFDeletion {
  friend class TDF;

public:
  TDFDeleteAll() : TDFDeletion(DeleteAll) {}
  TDFDeleteAll* asDeleteAll() override { return this; }
  void write(TDFWriter& writer) override;
  // The instances it ended, in creation order.
  const TDFList<TDFInstance>& instances() const { return m_instances; }

private:
  TDFList<TDFInstance> m_instances;
};

// The start of a loop (LS).
class TDFLoopStart : public TDFObject {
  friend class TDF;

public:
  TDFLoopStart() : TDFObject(LoopStart) {}
  TDFLoopStart* asLoopStart() override { return this; }
  void write(TDFWriter& writer) override;
  TDFInstance* instance() const { return m_instance; }
  TDFLoopEnd* loopEnd() const { return m_loopEnd; }
  uint32_t iterations() const { return m_iterations; }
  int loopNumber() const { return m_loopNumber; }
  // The first object registered after it.
  TDFObject* firstObject() const { return m_firstObject; }
  // Its place among nested loops, such as "2.1".
  const QString& loopId() const { return m_loopId; }

private:
  TDFInstance* m_instance = nullptr;
  TDFLoopEnd* m_loopEnd = nullptr;
  uint32_t m_iterations = 0;
  int m_loopNumber = 0;
  TDFObject* m_firstObject = nullptr;
  QString m_loopId;
  TDFListNode<TDFLoopStart>* m_listNode = nullptr;
};

// The end of a loop (LE).
class TDFLoopEnd : public TDFObject {
  friend class TDF;

public:
  TDFLoopEnd() : TDFObject(LoopEnd) {}
  TDFLoopEnd* asLoopEnd() override { return this; }
  void write(TDFWriter& writer) override;
  TDFInstance* instance() const { return m_instance; }
  TDFLoopStart* loopStart() const { return m_loopStart; }
  // The last object registered before it.
  TDFObject* lastObject() const { return m_lastObject; }

private:
  TDFInstance* m_instance = nullptr;
  TDFLoopStart* m_loopStart = nullptr;
  TDFObject* m_lastObject = nullptr;
  TDFListNode<TDFLoopEnd>* m_listNode = nullptr;
};

// A thread's change of state (TI).
class TDFThreadInfo : public TDFObject {
  friend class TDF;

public:
  TDFThreadInfo() : TDFObject(ThreadInfo) {}
  TDFThreadInfo* asThreadInfo() override { return this; }
  void write(TDFWriter& writer) override;
  // Its thread's name.
  QString text() const override;
  // Renames its thread.
  void setText(const QString& text) override;
  int stateId() const { return m_stateId; }
  uint32_t priority() const { return m_priority; }
  TCFThreadState* threadState() const { return m_threadState; }
  TDFThread* thread() const { return m_thread; }
  TDFListNode<TDFThreadInfo>* listNode() const { return m_listNode; }

private:
  int m_stateId = 0;
  uint32_t m_priority = 0;
  TDFListNode<TDFThreadInfo>* m_listNode = nullptr;
  TCFThreadState* m_threadState = nullptr;
  TDFThread* m_thread = nullptr;
};

// A restart of the trace (NT).
class TDFNewTrace : public TDFObject {
public:
  TDFNewTrace() : TDFObject(NewTrace) {}
};

// The start of the part to show (GA), in external-trigger mode.
class TDFTriggerStart : public TDFObject {
  friend class TDF;

public:
  TDFTriggerStart() : TDFObject(TriggerStart) {}
  TDFTriggerStart* asTriggerStart() override { return this; }
  void write(TDFWriter& writer) override;
  TDFInstance* instance() const { return m_instance; }

private:
  TDFInstance* m_instance = nullptr;
};

// The end of the part to show (GS), in external-trigger mode.
class TDFTriggerStop : public TDFObject {
  friend class TDF;

public:
  TDFTriggerStop() : TDFObject(TriggerStop) {}
  TDFTriggerStop* asTriggerStop() override { return this; }
  void write(TDFWriter& writer) override;
  TDFInstance* instance() const { return m_instance; }

private:
  TDFInstance* m_instance = nullptr;
};

// The external-trigger mode marker (ET).
class TDFExternalTrigger : public TDFObject {
public:
  TDFExternalTrigger() : TDFObject(ExternalTrigger) {}
  TDFExternalTrigger* asExternalTrigger() override { return this; }
  void write(TDFWriter& writer) override;
};

// ---- static models of the definition blocks ----

// The source file of a definition block (SO).
struct TDFSource {
  enum Type { Text = 0, ReportDocument = 1 };
  virtual ~TDFSource();
  QString fileName;
  uint32_t date = 0;
  int type = Text;
};

// The base of message models, static instances and texts.
class TDFModel {
  friend class TDF;

public:
  enum ModelKind { MessageModel = 101, StaticInstance = 102, Text = 103 };
  TDFModel(int modelKind, uint32_t id, const QString& name) : m_modelKind(modelKind), m_id(id), m_name(name) {}
  virtual ~TDFModel();
  TDFModel(const TDFModel&) = delete;
  TDFModel& operator=(const TDFModel&) = delete;
  int modelKind() const { return m_modelKind; }
  TDFDefinitionBlock* block() const { return m_block; }
  uint32_t id() const { return m_id; }
  const QString& name() const { return m_name; }
  uint32_t linkLine() const { return m_linkLine; }
  const QString& linkText() const { return m_linkText; }
  TCFStyle* ownStyle() const { return m_style; }
  virtual TCFStyle* style() const { return m_style; }
  // The source link ("prog.c:125", "xrd#prog.c#node7"), computed once; null without a source.
  QString link() const;

private:
  int m_modelKind;
  TDFDefinitionBlock* m_block = nullptr;
  uint32_t m_id;
  QString m_name;
  uint32_t m_linkLine = 0;
  QString m_linkText;
  TCFStyle* m_style = nullptr;
  mutable QString m_link;
  mutable bool m_linkDone = false;
};

// A function or method that a message calls (MS).
class TDFMessageModel : public TDFModel {
  friend class TDF;

public:
  TDFMessageModel(uint32_t id, const QString& name) : TDFModel(MessageModel, id, name) {}
  bool isSeen() const { return m_seen; }

private:
  bool m_seen = false;
};

// A static instance: a class, a file, a task (IN).
class TDFStaticInstance : public TDFModel {
  friend class TDF;

public:
  TDFStaticInstance(uint32_t id, TCFInstanceType* type, const QString& name)
      : TDFModel(StaticInstance, id, name), m_type(type) {}
  TCFInstanceType* instanceType() const { return m_type; }
  // Its own style, else its instance type's.
  TCFStyle* style() const override;
  TDFStaticInstance* superInstance() const { return m_superInstance; }
  // How many dynamic instances of it were bound so far.
  int occurrences() const { return m_occurrences; }

private:
  TCFInstanceType* m_type;
  TDFStaticInstance* m_superInstance = nullptr;
  int m_occurrences = 0;
};

// A text of a definition block (TX).
class TDFText : public TDFModel {
public:
  TDFText(uint32_t id, const QString& text) : TDFModel(Text, id, text) {}
};

// The definitions of one instrumented unit: the lines from DB to ED.
class TDFDefinitionBlock : public TDFTextObject {
  friend class TDF;

public:
  TDFDefinitionBlock();
  ~TDFDefinitionBlock() override;
  TDFDefinitionBlock* asDefinitionBlock() override { return this; }
  bool isValid() const { return m_valid; }
  bool isIdentified() const { return m_identified; }
  TCF* configuration() const { return m_configuration; }
  const std::vector<uint32_t>& identification() const { return m_identification; }
  TDFSource* source() const { return m_source; }
  const TDFList<TDFStaticInstance>& staticInstances() const { return m_staticInstances; }
  const TDFHashTable<TDFMessageModel>& messageModels() const { return m_messageModels; }
  const TDFList<TDFText>& texts() const { return m_texts; }
  int messageModelCount() const { return m_messageModelCount; }
  bool isBound() const { return m_bound; }

  TDFStaticInstance* findStaticInstance(uint32_t id) const;
  TDFMessageModel* findMessageModel(uint32_t id) const { return m_messageModels.find(id); }
  TDFText* findText(uint32_t id) const;
  // The id names a static instance, a message model or a text of the block.
  bool isIdUsed(uint32_t id) const;
  // The identification numbers equal `numbers` (`count` must be the length).
  bool matchesIdentification(const uint32_t* numbers, int count) const;

private:
  TDFListNode<TDFDefinitionBlock>* m_listNode = nullptr;
  bool m_valid = true;
  bool m_identified = false;
  TCF* m_configuration = nullptr;
  std::vector<uint32_t> m_identification;
  TDFSource* m_source = nullptr;
  TDFList<TDFStaticInstance> m_staticInstances;
  TDFHashTable<TDFMessageModel> m_messageModels{51};
  TDFList<TDFText> m_texts;
  int m_messageModelCount = 0;
  bool m_bound = false;
};

// The list of definition blocks of a database.
class TDFBlockList : public TDFList<TDFDefinitionBlock> {
public:
  // The first block whose identification equals `numbers` (`count` must be
  // its identification length); null when none.
  TDFDefinitionBlock* findDefinitionBlock(const uint32_t* numbers, int count) const;
};

// Makes every object of a database; an owner derives it to make its own
// subclasses (the viewer: objects with their graphics).
class TDFFactory {
public:
  virtual ~TDFFactory();
  virtual TDFNote* createNote();
  virtual TDFGlyph* createGlyph();
  virtual TDFSynchronisation* createSynchronisation();
  virtual TDFAction* createAction();
  virtual TDFLoopStart* createLoopStart();
  virtual TDFLoopEnd* createLoopEnd();
  virtual TDFInstance* createInstance();
  virtual TDFInstanceDelete* createInstanceDelete();
  virtual TDFDeleteAll* createDeleteAll();
  virtual TDFReturn* createReturn();
  virtual TDFMessageCall* createMessageCall();
  virtual TDFMessage* createMessage();
  virtual TDFDefinitionBlock* createDefinitionBlock();
  virtual TDFThreadInfo* createThreadInfo();
  virtual TDFThread* createThread();
  virtual TDFNewTrace* createNewTrace();
  virtual TDFExternalTrigger* createExternalTrigger();
  virtual TDFTriggerStart* createTriggerStart();
  virtual TDFTriggerStop* createTriggerStop();
  virtual TDFSource* createSource();
  // A model of kind 101, 102 or 103 (for 102 see createStaticInstance).
  virtual TDFModel* createModel(int modelKind, uint32_t id, const QString& name);
  virtual TDFMessageModel* createMessageModel(uint32_t id, const QString& name);
  virtual TDFStaticInstance* createStaticInstance(uint32_t id, TCFInstanceType* instanceType, const QString& name);
  virtual TDFText* createText(uint32_t id, const QString& text);
};
