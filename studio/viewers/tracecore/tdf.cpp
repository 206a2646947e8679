// The trace database: construction, clearing, registration, the naming of
// instances and loops, activations and the formatting of times.
#include "tdf.h"

#include <QCoreApplication>

namespace {

TDFFactory& defaultFactory() {
  static TDFFactory factory;
  return factory;
}

QString tr(const char* context, const char* text, const char* comment = nullptr) {
  return QCoreApplication::translate(context, text, comment);
}

}  // namespace

TDF::TDF(const TCFList* configurations) : m_configurations(configurations), m_factory(&defaultFactory()) {}

TDF::~TDF() {
  clear(false);
}

void TDF::setFactory(TDFFactory* factory) {
  m_factory = factory ? factory : &defaultFactory();
}

void TDF::takeObject(TDFObject* object) {
  if (!object) return;
  // Each list node is unlinked from the list that made it, then forgotten.
  auto take = [](auto& list, auto*& node) {
    list.unlink(node);
    node = nullptr;
  };
  if (TDFMessage* m = object->asMessage()) {
    take(m_messages, m->m_listNode);
    take(m_openMessages, m->m_openNode);
  } else if (TDFMessageCall* c = object->asMessageCall()) {
    take(m_calls, c->m_listNode);
  } else if (TDFReturn* r = object->asReturn()) {
    take(m_returns, r->m_listNode);
  } else if (TDFInstance* i = object->asInstance()) {
    take(m_instances, i->m_listNode);
    m_instanceTable.remove(i->m_tableEntry);
    i->m_tableEntry = nullptr;
    if (m_currentInstance == i) m_currentInstance = nullptr;
  } else if (object->kind() == TDFObject::InstanceDelete || object->kind() == TDFObject::DeleteAll) {
    take(m_deletions, static_cast<TDFDeletion*>(object)->m_listNode);
  } else if (TDFNote* n = object->asNote()) {
    take(m_notes, n->m_listNode);
    if (m_pendingNote == n) m_pendingNote = nullptr;
  } else if (TDFGlyph* g = object->asGlyph()) {
    take(m_glyphs, g->m_listNode);
    if (m_pendingGlyph == g) m_pendingGlyph = nullptr;
  } else if (TDFSynchronisation* y = object->asSynchronisation()) {
    take(m_synchronisations, y->m_listNode);
  } else if (TDFAction* a = object->asAction()) {
    take(m_actions, a->m_listNode);
  }
  if (object->m_node) {
    m_objects.unlink(object->m_node);
    object->m_node = nullptr;
  }
}

void TDF::registerObject(TDFObject* object) {
  object->m_node = m_objects.append(object);
  if (m_loopStartWaiting) {
    if (TDFLoopStart* loop = m_loopStarts.last()) loop->m_firstObject = object;
    m_loopStartWaiting = false;
  }
}

void TDF::clear(bool keepDefinitions) {
  m_sfTable.clear();
  // A message whose call never got its ME is held by the call alone.
  for (TDFMessageCall* call : m_calls)
    if (call->m_message && !call->m_message->node()) delete call->m_message;
  dropPendingNote();
  dropPendingGlyph();
  m_objects.deleteAll();
  if (keepDefinitions) {
    for (TDFDefinitionBlock* b : m_blocks) {
      b->m_bound = false;
      for (TDFHashIterator<TDFMessageModel> it(b->m_messageModels); !it.atEnd(); it.next()) it.current()->m_seen = false;
    }
  } else {
    m_blocks.deleteAll();
    m_configuration = nullptr;
  }
  if (m_defining) {
    // A block still being defined is in no list.
    delete m_defining;
    m_defining = nullptr;
  }
  m_externalTrigger = nullptr;
  m_triggerStart = nullptr;
  m_triggerStop = nullptr;
  m_instances.clear();
  m_instanceTable.clear();
  m_returns.clear();
  m_calls.clear();
  m_notes.clear();
  m_glyphs.clear();
  m_messages.clear();
  m_actions.clear();
  m_synchronisations.clear();
  m_deletions.clear();
  m_threadStates.clear();
  m_threads.deleteAll();
  m_loopStarts.clear();
  m_loopEnds.clear();
  m_openLoops.clear();
  m_openMessages.clear();
  m_loopNumbering.assign(1, 1);
  m_loopCounter = 0;
  m_loopStartWaiting = false;

  m_currentBlock = nullptr;
  m_blockMode = false;
  m_pendingStyle = nullptr;
  m_linkText = QString();
  m_linkLine = 0;
  m_superInstance = nullptr;
  m_currentInstance = nullptr;
  m_pendingThreadState = nullptr;
  m_currentThread = nullptr;
  m_runningReference = nullptr;
  m_nextColor = 0;
  m_actionNesting = 0;
  m_actionText = QString();
  m_actionStaticText = nullptr;
  m_actionInstance = nullptr;
  m_currentTime = 0;
  m_timeStep = 0;
  m_firstTime = 0;
  m_firstTimeSet = false;
  m_minTime = 0;
  m_minTimeSet = false;
  m_minStep = ~uint64_t(0);
  m_minStepSet = false;
  m_heapSize = 0;
  m_maxHeapSize = 0;
  m_heapSeen = false;
  m_timeUnit = QString();
  m_timeUnitCode = NoUnit;
  m_timeFormat = QString();
  m_declaredMessages = 0;
  m_distinctModels = 0;
  m_codec = nullptr;
  if (!keepDefinitions) {
    m_errorCount = 0;
    m_lineCounter = 0;
  }
  m_skipping = false;
}

void TDF::dropPendingNote() {
  delete m_pendingNote;
  m_pendingNote = nullptr;
}

void TDF::dropPendingGlyph() {
  delete m_pendingGlyph;
  m_pendingGlyph = nullptr;
}

void TDF::takePending(TDFObject* o, bool style, bool link) {
  if (style) {
    o->setStyle(m_pendingStyle);
    m_pendingStyle = nullptr;
  }
  if (link) {
    o->setLinkText(m_linkText);
    m_linkText = QString();
  }
}

// ---- instances ----

TDFInstance* TDF::newInstance(uint32_t dynamicId, TDFInstance* previous) {
  TDFInstance* instance = m_factory->createInstance();
  instance->m_dynamicId = dynamicId;
  instance->m_previous = previous;
  registerObject(instance);
  instance->m_tableEntry = m_instanceTable.insert(dynamicId, instance);
  instance->m_listNode = m_instances.append(instance);
  return instance;
}

QString TDF::instanceName(const TCFNaming* naming, int occurrence, const QString& staticName) {
  if (!naming)
    return tr("Naming", "obj%1:%2", "%1 is an occurence number, %2 a class name; result is displayed in trace viewer")
        .arg(occurrence)
        .arg(staticName);
  QString name = naming->pattern;
  for (size_t i = 1; i < naming->elements.size(); ++i) {
    const TCFNamingElement& e = naming->elements[i];
    switch (e.kind) {
      case TCFNamingElement::TEXT: name = name.arg(e.text); break;
      case TCFNamingElement::D_OCCURENCE: name = name.arg(occurrence); break;
      case TCFNamingElement::STATIC_NAME: name = name.arg(staticName); break;
      default: break;
    }
  }
  return name;
}

QString TDF::loopName(const TCFNaming* naming, int loopNumber, const QString& loopId, uint32_t iterations) {
  if (!naming)
    return tr("Naming", "Loop%1:%2",
              "%1 is a loop id (ie 3.2.8), %2 the number of iteration; this string is displayed a the loop name")
        .arg(loopId)
        .arg(iterations);
  QString name = naming->pattern;
  for (size_t i = 1; i < naming->elements.size(); ++i) {
    const TCFNamingElement& e = naming->elements[i];
    switch (e.kind) {
      case TCFNamingElement::TEXT: name = name.arg(e.text); break;
      case TCFNamingElement::LOOP_ID: name = name.arg(loopId); break;
      case TCFNamingElement::LOOP_REPEAT: name = name.arg(iterations); break;
      case TCFNamingElement::LOOP_NUMBER: name = name.arg(loopNumber); break;
      default: break;
    }
  }
  return name;
}

void TDF::bindInstance(TDFInstance* instance, TDFStaticInstance* staticInstance) {
  instance->m_staticInstance = staticInstance;
  instance->m_occurrence = staticInstance->m_occurrences++;
  if (!instance->m_explicitName) {
    const TCFInstanceType* type = staticInstance->instanceType();
    instance->m_text = instanceName(type ? type->naming() : nullptr, instance->m_occurrence, staticInstance->name());
  }
}

bool TDF::nests(const TDFInstance* instance) const {
  // An instance met only as a message target keeps no activations until NI binds it (the binding
  // records its creating call then, so that call counts once).
  const TDFStaticInstance* s = instance->staticInstance();
  if (!s) return false;
  if (s->instanceType()) return s->instanceType()->effectiveControlFlow() == TCF::NESTED;
  return m_configuration && m_configuration->controlFlow() == TCF::NESTED;
}

void TDF::onMessage(TDFInstance* instance, TDFObject* object, bool incoming) {
  if (!instance || !nests(instance)) return;
  const bool active = instance->isActive();
  switch (object->kind()) {
    case TDFObject::Message:
    case TDFObject::MessageCall:
      if (!incoming) return;
      if (!active) instance->m_toggles.push_back(object);
      ++instance->m_activationDepth;
      break;
    case TDFObject::Return:
      if (incoming) {
        if (!active) {
          instance->m_toggles.push_back(object);
          ++instance->m_activationDepth;
        }
      } else {
        if (active && instance->m_activationDepth == 1) instance->m_toggles.push_back(object);
        --instance->m_activationDepth;
      }
      break;
    default: break;
  }
}

// ---- time ----

namespace {

// Picoseconds in one unit of each code.
const uint64_t kPicoseconds[] = {0, 3600000000000000ull, 60000000000000ull, 1000000000000ull, 1000000000ull,
                                 1000000ull, 1000ull, 1ull};

QString decimal(unsigned __int128 v) {
  if (v <= ~uint64_t(0)) return QString::number(static_cast<qulonglong>(v));
  char text[48];
  int n = 0;
  while (v) {
    text[n++] = static_cast<char>('0' + static_cast<int>(v % 10));
    v /= 10;
  }
  QString out;
  while (n) out += QLatin1Char(text[--n]);
  return out;
}

}  // namespace

QString TDF::formatTimeValue(const QString& format, uint64_t time, int unitCode) {
  if (format.isEmpty() || unitCode <= NoUnit || unitCode > Picoseconds) return QString::number(time);
  // Hours of picoseconds overflow 64 bits: the remainder is kept wider.
  unsigned __int128 rest = static_cast<unsigned __int128>(time) * kPicoseconds[unitCode];
  QString out, held;
  bool escape = false, suppress = true, skipping = false;
  for (QChar c : format) {
    if (escape) {
      uint64_t divisor = 0;
      switch (c.unicode()) {
        case 'H': divisor = kPicoseconds[Hours]; break;
        case 'M': divisor = kPicoseconds[Minutes]; break;
        case 's': divisor = kPicoseconds[Seconds]; break;
        case 'm': divisor = kPicoseconds[Milliseconds]; break;
        case 'u': divisor = kPicoseconds[Microseconds]; break;
        case 'n': divisor = kPicoseconds[Nanoseconds]; break;
        default: break;
      }
      if (divisor) {
        const unsigned __int128 q = rest / divisor;
        if (q == 0 && suppress) {
          skipping = true;
        } else {
          out += decimal(q);
          rest %= divisor;
          suppress = true;
        }
        escape = false;
      } else if (c == QLatin1Char('p')) {
        out += decimal(rest);
        rest = 0;
        escape = false;
      } else if (c == QLatin1Char('v')) {
        out += QString::number(time);
        rest = 0;
        escape = false;
      } else if (c == QLatin1Char('0')) {
        suppress = false;
      } else {
        out += c;
        escape = false;
      }
      continue;
    }
    if (c == QLatin1Char('%')) {
      held.clear();
      escape = true;
      skipping = false;
    } else if (skipping) {
      held += c;
    } else {
      out += c;
    }
  }
  if (escape) out += QLatin1Char('%');
  if (out.isEmpty()) return QStringLiteral("0") + held;
  return out.trimmed();
}

QString TDF::formatTime(uint64_t time) const {
  QString text = formatTimeValue(m_timeFormat, time, m_timeUnitCode);
  if ((m_timeFormat.isEmpty() || m_timeUnitCode == NoUnit) && !m_timeUnit.isNull())
    text = tr("TDF", "%1 %2", "%1 is a time number and %2 the time unit; used when there are no time format selected")
               .arg(text, m_timeUnit);
  return text;
}
