// The annotation records: notes and glyphs, actions, synchronisations,
// loops, thread states and the external-trigger markers.
#include "tdf.h"

#include <QCoreApplication>
#include <QTextCodec>

namespace {
QString tr(const char* text, const char* comment = nullptr) {
  return QCoreApplication::translate("Error", text, comment);
}
QString warning(const char* text) {
  return QCoreApplication::translate("Warning", text);
}
}  // namespace

bool TDF::readTextField(const char*& p, QString& text, TDFText*& staticText, const char* const messages[3]) {
  staticText = nullptr;
  QString s;
  if (*p == '"' && readString(p, s, false) && !s.isEmpty()) {
    text = s;
    return true;
  }
  skipBlanks(p);
  uint32_t id = 0;
  if (!readNumber(p, id)) {
    reportError(tr(messages[0]));
    return false;
  }
  if (!m_currentBlock) {
    reportError(tr(messages[1]));
    return false;
  }
  staticText = m_currentBlock->findText(id);
  if (!staticText) {
    reportError(tr(messages[2]));
    return false;
  }
  return true;
}

// ---- notes and glyphs ----

void TDF::dropPendingAnnotations(const char* noteWarning, const char* glyphWarning, bool glyphFirst) {
  for (int turn = 0; turn < 2; ++turn) {
    if ((turn == 0) == glyphFirst) {
      if (m_pendingGlyph) reportWarning(warning(glyphWarning));
      dropPendingGlyph();
    } else {
      if (m_pendingNote) reportWarning(warning(noteWarning));
      dropPendingNote();
    }
  }
}

TDFObject* TDF::recNO(const char* p, bool*, int*) {
  dropPendingAnnotations("pending note while reading new one (ignore previous).",
                         "pending glyph while reading note (ignore glyph).", false);
  QString first, text;
  TDFText* staticText = nullptr;
  if (!readString(p, first, true)) return nullptr;
  if (!first.isEmpty()) {
    // A codec name followed by the text it encodes, or the text alone.
    m_codec = QTextCodec::codecForName(first.toLatin1());
    skipBlanks(p);
    QString second;
    const bool read = readString(p, second, true);
    QTextCodec* codec = m_codec;
    m_codec = nullptr;
    if (!read) return nullptr;
    if (!second.isEmpty()) {
      if (!codec) {
        reportError(tr("Unknown text codec '%1'", "%1 is the text codec name read from traces").arg(first));
        return nullptr;
      }
      text = second;
    } else {
      text = first;
    }
  } else {
    skipBlanks(p);
    uint32_t id = 0;
    if (!readNumber(p, id)) return nullptr;
    if (!m_currentBlock) {
      reportError(tr("can't retrieve text, no definition block set."));
      return nullptr;
    }
    skipBlanks(p);
    if (!readString(p, text, true)) return nullptr;
    staticText = m_currentBlock->findText(id);
    if (!staticText) {
      reportError(tr("can't retrieve static text."));
      return nullptr;
    }
  }
  TDFNote* note = m_factory->createNote();
  note->setStaticText(staticText);
  note->m_text = text;
  takePending(note, true, true);
  stamp(note);
  m_pendingNote = note;
  return nullptr;
}

TDFObject* TDF::recGL(const char* p, bool*, int*) {
  dropPendingAnnotations("pending note while reading glyph (ignore note).",
                         "pending glyph while reading new one (ignore previous).", true);
  if (!m_currentBlock) return reportError(tr("no definition block set.")), nullptr;
  if (!m_currentBlock->m_configuration) return reportError(tr("definition block without tcf")), nullptr;
  uint32_t kindId = 0;
  if (!readNumber(p, kindId)) return reportError(tr("glyph id must be a number.")), nullptr;
  TCFGlyphKind* kind = m_currentBlock->m_configuration->findGlyphKind(static_cast<int>(kindId));
  if (!kind) return reportError(tr("can't retrieve glyph model")), nullptr;
  skipBlanks(p);
  TDFText* staticText = nullptr;
  QString text;
  uint32_t textId = 0;
  if (readNumber(p, textId)) {
    staticText = m_currentBlock->findText(textId);
    if (!staticText) return reportError(tr("can't retrieve static text.")), nullptr;
    skipBlanks(p);
  }
  if (!readString(p, text, true)) return nullptr;
  TDFGlyph* glyph = m_factory->createGlyph();
  glyph->m_glyphKind = kind;
  glyph->setStaticText(staticText);
  glyph->m_text = text;
  takePending(glyph, false, true);
  m_pendingStyle = nullptr;
  stamp(glyph);
  m_pendingGlyph = glyph;
  return nullptr;
}

// ---- actions ----

namespace {
const char* const kActionTexts[3] = {"neither string nor number for action.", "can't retrieve text, no definition block set.",
                                     "can't retrieve text id for action in definition block."};
const char* const kBeginActionTexts[3] = {"neither string nor number for action.",
                                          "can't retrieve text, no definition block set.",
                                          "can't retrive text id for action in definition block."};
const char* const kSynchroTexts[3] = {"neither string nor number for synchronisation.",
                                      "can't retrieve text, no definition block set.",
                                      "can't retrieve text id for synchronisation in definition block."};
}  // namespace

bool TDF::readActionFields(const char*& p, QString& text, TDFText*& staticText, TDFInstance*& instance,
                           const char* const messages[3]) {
  if (!readTextField(p, text, staticText, messages)) return false;
  skipBlanks(p);
  uint32_t id = 0;
  if (!readNumber(p, id)) return false;
  instance = nullptr;
  if (id != 0 && !(instance = m_instanceTable.find(id))) {
    reportError(tr("can't find instance for action."));
    return false;
  }
  return true;
}

TDFAction* TDF::makeAction(TDFText* staticText, TDFInstance* instance, const QString& text, bool* created) {
  TDFAction* action = m_factory->createAction();
  action->setStaticText(staticText);
  action->m_instance = instance;
  action->m_text = text;
  takePending(action, true, true);
  registerObject(action);
  action->m_listNode = m_actions.append(action);
  stamp(action);
  if (created) *created = true;
  return action;
}

TDFObject* TDF::recAC(const char* p, bool* created, int*) {
  QString text;
  TDFText* staticText = nullptr;
  TDFInstance* instance = nullptr;
  if (!readActionFields(p, text, staticText, instance, kActionTexts)) return nullptr;
  return makeAction(staticText, instance, text, created);
}

TDFObject* TDF::recBA(const char* p, bool*, int*) {
  QString text;
  TDFText* staticText = nullptr;
  TDFInstance* instance = nullptr;
  if (!readActionFields(p, text, staticText, instance, kBeginActionTexts)) return nullptr;
  m_actionText = text;
  m_actionStaticText = staticText;
  m_actionInstance = instance;
  ++m_actionNesting;
  return nullptr;
}

TDFObject* TDF::recEA(const char*, bool* created, int*) {
  if (m_actionNesting > 0) --m_actionNesting;
  if (m_actionNesting > 0) return nullptr;
  TDFAction* action = makeAction(m_actionStaticText, m_actionInstance, m_actionText, created);
  m_actionText = QString();
  m_actionStaticText = nullptr;
  m_actionInstance = nullptr;
  return action;
}

// ---- synchronisations ----

TDFObject* TDF::finishSynchronisation(TDFSynchronisation* sync, TDFText* staticText, const QString& text,
                                      TCFStyle* style, const QString& link, bool* created) {
  sync->setStaticText(staticText);
  sync->m_text = text;
  sync->setStyle(style);
  sync->setLinkText(link);
  registerObject(sync);
  sync->m_listNode = m_synchronisations.append(sync);
  stamp(sync);
  if (created) *created = true;
  return sync;
}

TDFObject* TDF::recSY(const char* p, bool* created, int*) {
  QString text;
  TDFText* staticText = nullptr;
  if (!readTextField(p, text, staticText, kSynchroTexts)) return nullptr;
  TCFStyle* style = m_pendingStyle;
  QString link = m_linkText;
  m_pendingStyle = nullptr;
  m_linkText = QString();
  auto* sync = m_factory->createSynchronisation();
  skipBlanks(p);
  uint32_t id = 0;
  while (readNumber(p, id)) {
    skipBlanks(p);
    TDFInstance* instance = m_instanceTable.find(id);
    if (!instance) {
      sync->m_instances.append(nullptr);
      continue;
    }
    bool present = false;
    for (TDFInstance* i : sync->m_instances) present = present || i == instance;
    if (present) {
      reportError(tr("instance %1 already included into synchronisation.", "%1 is a number").arg(id));
    } else if (instance->hasEnded()) {
      reportError(tr("instance %1 is destroyed at synchronisation time.", "%1 is a number").arg(id));
    } else {
      sync->m_instances.append(instance);
    }
  }
  if (sync->m_instances.isEmpty()) {
    delete sync;
    return nullptr;
  }
  return finishSynchronisation(sync, staticText, text, style, link, created);
}

TDFObject* TDF::recSA(const char* p, bool* created, int*) {
  QString text;
  TDFText* staticText = nullptr;
  if (!readTextField(p, text, staticText, kSynchroTexts)) return nullptr;
  TCFStyle* style = m_pendingStyle;
  QString link = m_linkText;
  m_pendingStyle = nullptr;
  m_linkText = QString();
  auto* sync = m_factory->createSynchronisation();
  if (m_currentBlock && m_currentBlock->m_configuration && !m_currentBlock->m_configuration->displayWorldActor())
    sync->m_instances.append(nullptr);
  for (TDFInstance* instance : m_instances) {
    if (instance->m_deletion && instance->m_deletion->time() <= m_currentTime) continue;
    sync->m_instances.append(instance);
  }
  if (sync->m_instances.isEmpty()) {
    delete sync;
    reportError(tr("SA whitout instance: no synchronisation created."));
    return nullptr;
  }
  return finishSynchronisation(sync, staticText, text, style, link, created);
}

// ---- loops ----

TDFObject* TDF::recLS(const char* p, bool* created, int*) {
  uint32_t iterations = 0;
  if (!readNumber(p, iterations)) {
    reportError(tr("missing iteration into loop start statement."));
    return nullptr;
  }
  QStringList parts;
  for (int n : m_loopNumbering) parts << QString::number(n);
  TDFLoopStart* loop = m_factory->createLoopStart();
  loop->m_loopId = parts.join(QLatin1Char('.'));
  loop->m_loopNumber = m_loopCounter++;
  loop->m_iterations = iterations;
  loop->m_instance = m_currentInstance;
  const TCF* tcf = m_currentBlock ? m_currentBlock->m_configuration : nullptr;
  if (tcf) loop->m_text = loopName(tcf->loopNaming(), loop->m_loopNumber, loop->m_loopId, iterations);
  m_loopNumbering.push_back(1);
  takePending(loop, true, true);
  registerObject(loop);
  loop->m_listNode = m_loopStarts.append(loop);
  m_openLoops.append(loop);
  stamp(loop);
  m_loopStartWaiting = true;
  if (created) *created = true;
  return loop;
}

TDFObject* TDF::recLE(const char*, bool* created, int*) {
  TDFLoopStart* start = m_openLoops.takeLast();
  if (!start) {
    reportError(tr("can't found loop start for this end loop."));
    return nullptr;
  }
  TDFLoopEnd* end = m_factory->createLoopEnd();
  end->m_instance = m_currentInstance;
  takePending(end, true, true);
  end->m_loopStart = start;
  start->m_loopEnd = end;
  end->m_lastObject = m_objects.last();
  stamp(end);
  registerObject(end);
  end->m_listNode = m_loopEnds.append(end);
  if (m_loopNumbering.size() > 1) m_loopNumbering.pop_back();
  ++m_loopNumbering.back();
  if (created) *created = true;
  return end;
}

// ---- threads ----

TDFObject* TDF::recTI(const char* p, bool*, int*) {
  if (!m_currentBlock) return reportError(tr("no current definition block defined")), nullptr;
  const TCF* tcf = m_currentBlock->m_configuration;
  if (!tcf) return reportError(tr("no tcf defined in current definition")), nullptr;
  uint32_t threadId = 0, stateId = 0, priority = 0;
  if (!readNumber(p, threadId)) return reportError(tr("wrong Thread id format")), nullptr;
  skipBlanks(p);
  if (!readNumber(p, stateId)) return reportError(tr("wrong Thread state id format")), nullptr;
  skipBlanks(p);
  if (!readNumber(p, priority)) return reportError(tr("wrong Thread priority format")), nullptr;
  skipBlanks(p);
  QString name;
  if (!readString(p, name, true)) return nullptr;
  TCFThreadState* state = tcf->findThreadState(static_cast<int>(stateId));
  if (!state) return reportError(tr("can't retrieve thread model")), nullptr;
  TDFThread* thread = nullptr;
  for (TDFThread* t : m_threads)
    if (t->threadId == threadId) thread = t;
  if (!thread) {
    thread = m_factory->createThread();
    thread->threadId = threadId;
    thread->colorIndex = m_nextColor;
    m_nextColor = (m_nextColor + 1) % 11;
    thread->listNode = m_threads.append(thread);
  }
  TDFThreadInfo* info = m_factory->createThreadInfo();
  info->m_thread = thread;
  info->m_stateId = static_cast<int>(stateId);
  info->m_threadState = state;
  info->m_priority = priority;
  if (!name.isNull()) thread->name = name;
  stamp(info);
  info->m_listNode = m_threadStates.append(info);
  registerObject(info);
  m_pendingThreadState = info->m_listNode;
  if (stateId == 1) {
    m_currentThread = thread;
    m_runningReference = info->m_listNode;
  } else if (m_runningReference) {
    TDFListIterator<TDFThreadInfo> it(m_threadStates);
    it.toNode(m_runningReference);
    for (it.prev(); !it.atEnd(); it.prev()) {
      if (it.current()->m_stateId == 1) {
        m_currentThread = it.current()->m_thread;
        m_runningReference = it.currentNode();
        break;
      }
    }
  }
  return nullptr;
}

// ---- external trigger ----

TDFObject* TDF::recET(const char*, bool* created, int*) {
  if (m_externalTrigger) return reportError(tr("ET opcode already seen in traces")), nullptr;
  dropPendingNote();
  dropPendingGlyph();
  m_pendingStyle = nullptr;
  m_externalTrigger = m_factory->createExternalTrigger();
  stamp(m_externalTrigger);
  registerObject(m_externalTrigger);
  if (created) *created = true;
  return m_externalTrigger;
}

TDFObject* TDF::recGA(const char*, bool* created, int*) {
  if (!m_externalTrigger) return reportError(tr("GA opcode cannot be used: not in external trigger mode (ET)")), nullptr;
  if (m_triggerStart) return reportError(tr("GA opcode already seen in traces")), nullptr;
  dropPendingNote();
  dropPendingGlyph();
  m_pendingStyle = nullptr;
  m_triggerStart = m_factory->createTriggerStart();
  m_triggerStart->m_instance = m_currentInstance;
  stamp(m_triggerStart);
  registerObject(m_triggerStart);
  if (created) *created = true;
  return m_triggerStart;
}

TDFObject* TDF::recGS(const char*, bool* created, int*) {
  if (!m_externalTrigger) return reportError(tr("GS opcode cannot be used: not in external trigger mode (ET)")), nullptr;
  if (m_triggerStop) return reportError(tr("GS opcode already seen in traces")), nullptr;
  if (!m_triggerStart) return reportError(tr("GS opcode cannot be used prior GA one")), nullptr;
  dropPendingNote();
  dropPendingGlyph();
  m_pendingStyle = nullptr;
  m_triggerStop = m_factory->createTriggerStop();
  m_triggerStop->m_instance = m_currentInstance;
  stamp(m_triggerStop);
  registerObject(m_triggerStop);
  if (created) *created = true;
  return m_triggerStop;
}
