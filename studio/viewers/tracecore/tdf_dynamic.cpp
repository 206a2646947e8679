// The dynamic records: selection of definition blocks, time, heap and unit,
// pending link and style, instances, messages, calls, returns and restarts.
#include "tdf.h"

#include <QCoreApplication>

namespace {
QString tr(const char* text, const char* comment = nullptr) {
  return QCoreApplication::translate("Error", text, comment);
}
}  // namespace

// ---- selecting definitions ----

TDFObject* TDF::recSF(const char* p, bool*, int*) {
  m_currentBlock = nullptr;
  uint32_t sf = 0;
  if (!readNumber(p, sf)) return nullptr;
  uint32_t ids[9];
  int count = 0;
  skipBlanks(p);
  while (*p) {
    if (count == 9) {
      reportError(QCoreApplication::translate("Internal Error", "internal error: sf_id overflow"));
      return nullptr;
    }
    uint32_t v = 0;
    const bool ok = readNumber(p, v);
    // A number that cannot be read ends the list and still counts.
    ids[count++] = ok ? v : 0;
    if (!ok) break;
    skipBlanks(p);
  }
  TDFDefinitionBlock* block = m_blocks.findDefinitionBlock(ids, count);
  if (!block) {
    reportError(tr("definition block not found (SF)"));
    startSkipping();
    return nullptr;
  }
  endSkipping();
  if (TDFHashEntry<TDFDefinitionBlock>* old = m_sfTable.findEntry(sf)) m_sfTable.remove(old);
  m_sfTable.insert(sf, block);
  if (!block->m_bound) {
    block->m_bound = true;
    m_declaredMessages += block->m_messageModelCount;
  }
  m_currentBlock = block;
  return nullptr;
}

TDFObject* TDF::recCS(const char* p, bool*, int*) {
  m_currentBlock = nullptr;
  uint32_t sf = 0;
  if (!readNumber(p, sf)) return nullptr;
  endSkipping();
  TDFDefinitionBlock* block = m_sfTable.find(sf);
  if (!block) {
    reportError(tr("definition block not found (CS)"));
    startSkipping();
    return nullptr;
  }
  m_currentBlock = block;
  return nullptr;
}

// ---- time, heap and unit ----

bool TDF::readTime(const char*& p, uint64_t& value) {
  uint32_t high = 0, low = 0;
  if (!readNumber(p, high)) return false;
  if (readNumber(p, low))
    value = (static_cast<uint64_t>(high) << 32) | low;
  else
    value = high;
  return true;
}

TDFObject* TDF::recTU(const char* p, bool*, int*) {
  m_timeUnit = QString();
  m_timeUnitCode = NoUnit;
  QString unit;
  if (!readString(p, unit, false)) {
    reportError(tr("Can't read time unit."));
    return nullptr;
  }
  static const char* const units[] = {nullptr, "h", "mn", "s", "ms", "us", "ns", "ps"};
  m_timeUnit = unit;
  for (int code = Hours; code <= Picoseconds; ++code)
    if (unit == QLatin1String(units[code])) m_timeUnitCode = code;
  return nullptr;
}

TDFObject* TDF::recTM(const char* p, bool*, int*) {
  uint64_t t = 0;
  if (!readTime(p, t)) {
    reportError(tr("can't read time."));
    return nullptr;
  }
  m_currentTime = t;
  if (!m_firstTimeSet) {
    m_firstTimeSet = true;
    m_firstTime = t;
  }
  if (!m_minTimeSet || t < m_minTime) {
    m_minTimeSet = true;
    m_minTime = t;
  }
  return nullptr;
}

TDFObject* TDF::recTS(const char* p, bool*, int*) {
  uint64_t step = 0;
  if (!readTime(p, step)) {
    reportError(tr("can't read time step."));
    return nullptr;
  }
  m_timeStep = step;
  if (step < m_minStep) m_minStep = step;
  m_minStepSet = true;
  return nullptr;
}

TDFObject* TDF::recHS(const char* p, bool*, int*) {
  uint64_t size = 0;
  if (!readTime(p, size)) {
    reportError(tr("can't read heap size."));
    return nullptr;
  }
  m_heapSize = size;
  if (!m_heapSeen || size > m_maxHeapSize) m_maxHeapSize = size;
  m_heapSeen = true;
  return nullptr;
}

// ---- pending link and style ----

TDFObject* TDF::recLK(const char* p, bool*, int*) {
  m_linkText = QString();
  QString text;
  if (readString(p, text, false)) m_linkText = text;
  return nullptr;
}

TDFObject* TDF::recST(const char* p, bool*, int*) {
  m_pendingStyle = nullptr;
  uint32_t id = 0;
  if (!readNumber(p, id)) return nullptr;
  if (!m_currentBlock || !m_currentBlock->m_configuration) {
    reportError(tr("no current definition block defined (or definition block without tcf link)"));
    return nullptr;
  }
  TCFStyle* style = m_currentBlock->m_configuration->findStyle(static_cast<int>(id));
  if (!style) {
    reportError(tr("can't retrieve style"));
    return nullptr;
  }
  m_pendingStyle = style;
  return nullptr;
}

// ---- instances ----

TDFObject* TDF::recNI(const char* p, bool* created, int* status) {
  m_currentInstance = nullptr;
  uint32_t staticId = 0, dynamicId = 0;
  QString name;
  if (!readNumber(p, staticId) || !readNumber(p, dynamicId) || !readString(p, name, true) || !m_currentBlock)
    return nullptr;
  TDFInstance* found = m_instanceTable.find(dynamicId);
  m_currentInstance = found;
  TDFStaticInstance* s = m_currentBlock->findStaticInstance(staticId);
  if (!s) {
    reportError(tr("can't retrieve static instance."));
    return nullptr;
  }
  TDFInstance* instance = found;
  bool isNew = false, firstBinding = false;
  if (!found || found->hasEnded()) {
    instance = newInstance(dynamicId, found);
    if (!name.isNull()) instance->setText(name);
    instance->setStyle(m_pendingStyle);
    isNew = true;
  } else if (!found->m_staticInstance) {
    if (!name.isNull()) instance->setText(name);
    instance->setStyle(m_pendingStyle);
    firstBinding = true;
  }
  bindInstance(instance, s);
  instance->setLinkText(m_linkText);
  m_pendingStyle = nullptr;
  m_linkText = QString();
  if (isNew || firstBinding) {
    stamp(instance);
    if (status) *status = 1;
    if (firstBinding && instance->m_creatingMessage) onMessage(instance, instance->m_creatingMessage, true);
  } else if (status) {
    *status = 2;
  }
  if (created) *created = isNew;
  m_currentInstance = instance;
  return instance;
}

TDFObject* TDF::recCI(const char* p, bool* created, int*) {
  uint32_t id = 0;
  if (!readNumber(p, id)) return nullptr;
  if (id == 0) {
    m_currentInstance = nullptr;
  } else {
    TDFInstance* instance = m_instanceTable.find(id);
    if (!instance) {
      reportError(tr("can't retrieve dynamic instance (CI)"));
      m_currentInstance = nullptr;
      dropPendingNote();
      dropPendingGlyph();
      return nullptr;
    }
    m_currentInstance = instance;
  }
  if (TDFNote* note = m_pendingNote) {
    m_pendingNote = nullptr;
    note->m_attached = m_currentInstance;
    if (m_currentInstance) m_currentInstance->setNote(note);
    registerObject(note);
    note->m_listNode = m_notes.append(note);
    if (created) *created = true;
    return note;
  }
  if (TDFGlyph* glyph = m_pendingGlyph) {
    m_pendingGlyph = nullptr;
    glyph->m_attached = m_currentInstance;
    if (m_currentInstance) m_currentInstance->setGlyph(glyph);
    registerObject(glyph);
    glyph->m_listNode = m_glyphs.append(glyph);
    if (created) *created = true;
    return glyph;
  }
  return nullptr;
}

TDFObject* TDF::recDI(const char* p, bool* created, int*) {
  uint32_t id = 0;
  if (!readNumber(p, id)) {
    reportError(tr("can't read instance id."));
    return nullptr;
  }
  TDFInstance* instance = m_instanceTable.find(id);
  if (!instance) {
    reportError(tr("can't retrieve dynamic instance."));
    return nullptr;
  }
  TDFReturn* destructorReturn = nullptr;
  uint32_t model = 0;
  if (readNumber(p, model)) {
    TDFListIterator<TDFReturn> it(m_returns);
    for (it.toLast(); !it.atEnd(); it.prev()) {
      TDFReturn* r = it.current();
      if (!r->m_deletion && r->m_message && r->m_message->m_model && r->m_message->m_model->id() == model) {
        destructorReturn = r;
        break;
      }
    }
  }
  if (instance == m_currentInstance) m_currentInstance = nullptr;
  TDFInstanceDelete* deletion = m_factory->createInstanceDelete();
  deletion->m_instance = instance;
  deletion->setNote(m_pendingNote);
  takePending(deletion, true, true);
  instance->m_deletion = deletion;
  if (destructorReturn) {
    destructorReturn->m_deletion = deletion;
    deletion->m_destructorReturn = destructorReturn;
    deletion->setTime(destructorReturn->time());
  } else {
    stamp(deletion);
  }
  registerObject(deletion);
  deletion->m_listNode = m_deletions.append(deletion);
  if (created) *created = true;
  return deletion;
}

TDFObject* TDF::recDA(const char*, bool* created, int*) {
  TDFDeleteAll* all = m_factory->createDeleteAll();
  all->setStyle(m_pendingStyle);
  stamp(all);
  TDFListIterator<TDFObject> it(m_objects);
  for (it.toLast(); !it.atEnd(); it.prev()) {
    TDFObject* o = it.current();
    if (o->kind() == TDFObject::DeleteAll || o->kind() == TDFObject::NewTrace) break;
    TDFInstance* instance = o->asInstance();
    if (!instance || instance->hasEnded()) continue;
    instance->m_deletion = all;
    all->m_instances.insertBefore(instance, all->m_instances.head());
  }
  m_pendingStyle = nullptr;
  m_linkText = QString();
  m_currentInstance = nullptr;
  dropPendingNote();
  dropPendingGlyph();
  registerObject(all);
  all->m_listNode = m_deletions.append(all);
  if (created) *created = true;
  return all;
}

// ---- messages ----

TDFObject* TDF::recMC(const char* p, bool* created, int*) {
  uint32_t callId = 0, modelId = 0, sourceId = 0;
  if (!readNumber(p, callId)) {
    reportError(tr("can't read message call identifier."));
    return nullptr;
  }
  if (!readNumber(p, modelId)) {
    reportError(tr("can't read static id of message call."));
    return nullptr;
  }
  const bool hasSource = readNumber(p, sourceId);
  if (!m_currentBlock) {
    reportError(tr("message call with out definition block."));
    return nullptr;
  }
  TDFMessageModel* model = m_currentBlock->findMessageModel(modelId);
  if (!model) {
    reportError(tr("message call id (%1) doesn't match any one in current definition block.", "%1 is a number")
                    .arg(modelId));
    return nullptr;
  }
  TDFInstance* source = m_currentInstance;
  if (hasSource && sourceId != 0) {
    source = m_instanceTable.find(sourceId);
    if (!source) {
      reportError(tr("can't retrieve instance."));
      return nullptr;
    }
  }
  TDFMessage* message = m_factory->createMessage();
  message->m_source = source;
  message->setStyle(m_pendingStyle);
  m_pendingStyle = nullptr;
  message->m_model = model;
  message->m_incomplete = true;
  TDFMessageCall* call = m_factory->createMessageCall();
  call->m_callId = callId;
  call->m_message = message;
  message->m_call = call;
  registerObject(call);
  call->m_listNode = m_calls.append(call);
  stamp(call);
  call->setHeapSize(m_heapSize);
  if (created) *created = true;
  return call;
}

TDFObject* TDF::recME(const char* p, bool* created, int*) {
  if (!m_currentBlock) {
    reportError(tr("no definition block while reading message"));
    return nullptr;
  }
  uint32_t modelId = 0, targetId = 0, callId = 0;
  QString text;
  if (!readNumber(p, modelId)) {
    reportError(tr("can't read static id of message\n"));
    return nullptr;
  }
  skipBlanks(p);
  if (!readNumber(p, targetId)) {
    reportError(tr("can't read instance id of message target\n"));
    return nullptr;
  }
  skipBlanks(p);
  const bool hasCall = readNumber(p, callId);
  skipBlanks(p);
  if (!readString(p, text, true)) {
    reportError(tr("can't read message name"));
    return nullptr;
  }

  TDFMessage* completed = nullptr;
  if (hasCall) {
    bool found = false, failed = false;
    TDFListIterator<TDFMessageCall> it(m_calls);
    for (it.toLast(); !it.atEnd(); it.prev()) {
      TDFMessageCall* call = it.current();
      if (call->m_callId != callId) continue;
      found = true;
      TDFMessage* m = call->m_message;
      if (!m) continue;
      if (!m->m_incomplete) {
        reportError(tr("message completion on a complete message."));
        failed = true;
      } else if (!m->m_model) {
        reportError(tr("message completion without model."));
        failed = true;
      } else if (m->m_model->id() != modelId) {
        reportError(tr("message completion model doesn't match call model."));
        failed = true;
      } else {
        m->m_incomplete = false;
        completed = m;
        break;
      }
    }
    if (!found) {
      reportError(tr("message completion without message call"));
      return nullptr;
    }
    if (failed) return nullptr;
  }

  TDFInstance* target = nullptr;
  TDFInstance* created_target = nullptr;
  if (targetId != 0) {
    target = m_instanceTable.find(targetId);
    if (!target || target->hasEnded()) {
      TDFInstance* ended = target;
      target = newInstance(targetId, ended);
      target->m_text = QCoreApplication::translate(
                           "Naming", "obj%1:?",
                           "%1 is an occurence number, result is for modeless instance and it's displayed in trace viewer")
                           .arg(m_modelessCounter++);
      target->setTime(m_currentTime);
      created_target = target;
    }
  }

  TDFMessage* message = completed;
  if (message) {
    message->m_target = target;
    message->m_text = text;
  } else {
    message = m_factory->createMessage();
    message->m_source = m_currentInstance;
    message->m_target = target;
    message->m_text = text;
    message->setStyle(m_pendingStyle);
  }
  registerObject(message);
  message->m_listNode = m_messages.append(message);
  message->m_openNode = m_openMessages.append(message);
  if (created_target) created_target->m_creatingMessage = message;
  onMessage(message->m_source, message, false);
  onMessage(target, message, true);

  message->setLinkText(m_linkText);
  if (TDFNote* note = m_pendingNote) {
    m_pendingNote = nullptr;
    note->m_attached = message;
    message->setNote(note);
    registerObject(note);
    note->m_listNode = m_notes.append(note);
  }
  if (TDFGlyph* glyph = m_pendingGlyph) {
    m_pendingGlyph = nullptr;
    glyph->m_attached = message;
    message->setGlyph(glyph);
    registerObject(glyph);
    glyph->m_listNode = m_glyphs.append(glyph);
  }
  stamp(message);
  message->setHeapSize(m_heapSize);
  message->m_thread = m_currentThread;
  message->m_threadStateLink = m_pendingThreadState;
  m_pendingThreadState = nullptr;
  m_currentInstance = target;
  m_linkText = QString();
  m_pendingStyle = nullptr;

  TDFMessageModel* model = m_currentBlock->findMessageModel(modelId);
  message->m_model = model;
  if (!model) {
    reportError(tr("message %1 doesn't match any model in definition block.", "%1 is a number").arg(modelId));
  } else if (!model->m_seen) {
    model->m_seen = true;
    ++m_distinctModels;
  }
  message->m_modelsSeen = m_distinctModels;
  if (created) *created = true;
  return message;
}

TDFObject* TDF::recMR(const char* p, bool* created, int*) {
  uint32_t modelId = 0;
  const bool hasModel = readNumber(p, modelId);
  TDFMessage* message = nullptr;
  TDFListIterator<TDFMessage> it(m_openMessages);
  for (it.toLast(); !it.atEnd(); it.prev()) {
    TDFMessage* m = it.current();
    if (!m->m_model || (hasModel && m->m_model->id() != modelId)) continue;
    if (m->m_thread != m_currentThread || m->m_model->block() != m_currentBlock || m->m_return) continue;
    message = m;
    break;
  }
  TDFReturn* ret = nullptr;
  if (message) {
    m_openMessages.unlink(message->m_openNode);
    message->m_openNode = nullptr;
    ret = m_factory->createReturn();
    ret->m_message = message;
    ret->setStyle(m_pendingStyle);
    registerObject(ret);
    ret->m_listNode = m_returns.append(ret);
    ret->setLinkText(m_linkText);
    stamp(ret);
    ret->setHeapSize(m_heapSize);
    ret->m_threadStateLink = m_pendingThreadState;
    m_pendingThreadState = nullptr;
    message->m_return = ret;
    onMessage(message->m_target, ret, false);
    onMessage(message->m_source, ret, true);
    m_currentInstance = message->m_source;
    if (m_pendingGlyph) {
      m_pendingGlyph->m_attached = ret;
      ret->setGlyph(m_pendingGlyph);
    }
  }
  if (TDFGlyph* glyph = m_pendingGlyph) {
    m_pendingGlyph = nullptr;
    registerObject(glyph);
    glyph->m_listNode = m_glyphs.append(glyph);
  }
  m_linkText = QString();
  dropPendingNote();
  if (!message) {
    reportError(tr("can't found corresponding message for return."));
    return nullptr;
  }
  if (created) *created = true;
  return ret;
}

TDFObject* TDF::recNT(const char*, bool*, int*) {
  clear(true);
  TDFNewTrace* restart = m_factory->createNewTrace();
  registerObject(restart);
  return restart;
}
