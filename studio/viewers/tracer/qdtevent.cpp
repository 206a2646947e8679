#include "qdtevent.h"

#include "toolkit/qdres.h"
#include "tcf.h"
#include "tdfobjects.h"

#include <QCoreApplication>

#include <cstdio>

namespace {

QDTEvent::ErrorHandler& errorHandler() {
  static QDTEvent::ErrorHandler handler;
  return handler;
}

QString tr(const char* text) { return QCoreApplication::translate("QDTEvent", text); }

QString where(const QDRes* entry) {
  if (!entry) return QString();
  const QString file = entry->srcFileName().isEmpty() ? tr("import") : entry->srcFileName();
  return QStringLiteral("%1:%2:%3:").arg(file).arg(entry->srcLine()).arg(entry->srcColumn());
}

void readError(const QDRes* entry, const QString& text) {
  if (errorHandler()) {
    errorHandler()(where(entry), text);
    return;
  }
  std::fprintf(stderr, "%s%s\n", where(entry).toLocal8Bit().constData(), text.toLocal8Bit().constData());
}

QString booleanError(const char* tag) { return tr("Tag \"%1\" must be a boolean.").arg(QLatin1String(tag)); }

// The first entry of a chain with that tag.
QDRes* findTag(QDRes* first, const char* tag) {
  for (QDRes* r = first; r; r = r->next())
    if (r->isTag(tag)) return r;
  return nullptr;
}

QString nameOf(const TDFInstance* instance) { return instance ? instance->text() : QString(); }

}  // namespace

// ---- criteria ----

QDTEventExpr::QDTEventExpr(const QDTEventExpr& other) : code(other.code), m_caseSensitive(other.m_caseSensitive) {
  if (other.m_pattern) m_pattern = std::make_unique<QRegExp>(*other.m_pattern);
}

void QDTEventExpr::setPattern(std::unique_ptr<QRegExp> pattern) {
  m_pattern = std::move(pattern);
  setCaseSensitive(m_caseSensitive);
}

void QDTEventExpr::setPatternText(const QString& text) {
  setPattern(std::make_unique<QRegExp>(text, Qt::CaseSensitive, QRegExp::RegExp));
}

void QDTEventExpr::setCaseSensitive(bool on) {
  m_caseSensitive = on;
  if (m_pattern) m_pattern->setCaseSensitivity(on ? Qt::CaseSensitive : Qt::CaseInsensitive);
}

bool QDTEventExpr::isValid() const { return m_pattern && m_pattern->isValid(); }

bool QDTEventExpr::matches(const QString& text, bool wildcard) const {
  if (!m_pattern) return false;
  m_pattern->setPatternSyntax(wildcard ? QRegExp::Wildcard : QRegExp::RegExp);
  if (!m_pattern->isValid()) return false;
  return m_pattern->exactMatch(text);
}

// ---- groups ----

QDTEventGroup::QDTEventGroup(const QDTEventGroup& other) { *this = other; }

QDTEventGroup& QDTEventGroup::operator=(const QDTEventGroup& other) {
  if (this == &other) return *this;
  enabled = other.enabled;
  matchAll = other.matchAll;
  allBut = other.allBut;
  criteria.clear();
  for (const auto& e : other.criteria) criteria.push_back(std::make_unique<QDTEventExpr>(*e));
  return *this;
}

QDTEventExpr* QDTEventGroup::add(int code, const QString& pattern, bool caseSensitive) {
  auto e = std::make_unique<QDTEventExpr>();
  e->code = code;
  e->setCaseSensitive(caseSensitive);
  if (!pattern.isNull()) e->setPatternText(pattern);
  criteria.push_back(std::move(e));
  return criteria.back().get();
}

bool QDTEventGroup::decide(const std::function<bool(const QDTEventExpr&)>& holds) const {
  if (!enabled) return false;
  for (const auto& e : criteria) {
    const bool h = holds(*e);
    if (h && !matchAll) return !allBut;
    if (!h && matchAll) return allBut;
  }
  return matchAll ? !allBut : allBut;
}

// ---- events ----

QDTEvent::QDTEvent() = default;

QDTEvent::QDTEvent(const QDTEvent& other)
    : QObject(nullptr), name(other.name), enabled(other.enabled), useWildcard(other.useWildcard) {
  for (int k = 0; k < GroupCount; ++k) m_groups[k] = other.m_groups[k];
}

QDTEvent::~QDTEvent() = default;

void QDTEvent::setErrorHandler(ErrorHandler handler) { errorHandler() = std::move(handler); }

QString QDTEvent::whatText(int code) {
  switch (code) {
    case Name: return tr("Name");
    case FromInstance: return tr("From instance");
    case ToInstance: return tr("To instance");
    case FromWorld: return tr("From world");
    case ToWorld: return tr("To world");
    case InstanceChildOf: return tr("Instance child of");
    case All: return tr("All");
    case AllMessageNotes: return tr("All message notes");
    case AllInstanceNotes: return tr("All instance notes");
    case NoteOnMessageNamed: return tr("Note on message named");
    case InternalMessage: return tr("Internal message");
    case WithStyleNamed: return tr("With style named");
    default: return QString();
  }
}

bool QDTEvent::takesPattern(int code) {
  return code == Name || code == FromInstance || code == ToInstance || code == InstanceChildOf ||
         code == NoteOnMessageNamed || code == WithStyleNamed;
}

const std::vector<int>& QDTEvent::codesOf(int groupKind) {
  static const std::vector<int> codes[GroupCount] = {
      {Name, InstanceChildOf},
      {Name, InternalMessage, FromInstance, ToInstance, FromWorld, ToWorld},
      {All, Name},
      {All, Name, FromInstance, FromWorld, InstanceChildOf, WithStyleNamed},
      {All, Name, AllMessageNotes, AllInstanceNotes, FromWorld, FromInstance, InstanceChildOf, NoteOnMessageNamed,
       WithStyleNamed},
      {All, Name}};
  return codes[groupKind >= 0 && groupKind < GroupCount ? groupKind : 0];
}

const char* QDTEvent::groupTag(int groupKind) {
  static const char* const tags[GroupCount] = {"instance", "message", "synchronisation", "action", "note", "loop"};
  return groupKind >= 0 && groupKind < GroupCount ? tags[groupKind] : nullptr;
}

QString QDTEvent::labelOf(const TDFMessage* message) {
  if (!message) return QString();
  const QString text = message->text();
  if (!text.isEmpty()) return text;
  if (!message->model()) return QString();
  if (!message->model()->name().isEmpty()) return message->model()->name();
  return QString::number(message->model()->id());
}

bool QDTEvent::match(TDFObject* o, const TCF* tcf) const {
  if (!o) return false;
  switch (o->kind()) {
    case TDFObject::Message: return isMessageMatch(o->asMessage());
    case TDFObject::Instance: return isInstanceMatch(o->asInstance());
    case TDFObject::Note: return isNoteMatch(o->asNote(), tcf);
    case TDFObject::Synchronisation: return isSynchronisationMatch(o->asSynchronisation());
    case TDFObject::Action: return isActionMatch(o->asAction(), tcf);
    case TDFObject::LoopStart: case TDFObject::LoopEnd: return isLoopMatch(o);
    default: return false;
  }
}

bool QDTEvent::instanceChildOf(const QDTEventExpr& e, const TDFStaticInstance* s) const {
  if (!e.isValid()) return false;
  for (; s; s = s->superInstance())
    if (e.matches(s->name(), useWildcard)) return true;
  return false;
}

bool QDTEvent::styleNamed(const QDTEventExpr& e, const TCFStyle* style) const {
  return style && e.matches(style->name(), useWildcard);
}

bool QDTEvent::isMessageMatch(const TDFMessage* m) const {
  if (!m) return false;
  return group(MessageGroup).decide([&](const QDTEventExpr& e) {
    switch (e.code) {
      case Name: return e.matches(labelOf(m), useWildcard);
      case FromInstance: return m->source() && e.matches(nameOf(m->source()), useWildcard);
      case ToInstance: return m->target() && e.matches(nameOf(m->target()), useWildcard);
      case FromWorld: return !m->source();
      case ToWorld: return !m->target();
      case InternalMessage: return m->source() == m->target();
      default: return false;
    }
  });
}

bool QDTEvent::isInstanceMatch(const TDFInstance* i) const {
  if (!i) return false;
  return group(InstanceGroup).decide([&](const QDTEventExpr& e) {
    switch (e.code) {
      case Name: return e.matches(nameOf(i), useWildcard);
      case InstanceChildOf: return instanceChildOf(e, i->staticInstance());
      default: return false;
    }
  });
}

bool QDTEvent::isSynchronisationMatch(const TDFSynchronisation* s) const {
  if (!s) return false;
  return group(SynchronisationGroup).decide([&](const QDTEventExpr& e) {
    switch (e.code) {
      case Name: return e.matches(s->text(), useWildcard);
      case All: return true;
      default: return false;
    }
  });
}

bool QDTEvent::isActionMatch(const TDFAction* a, const TCF* tcf) const {
  if (!a) return false;
  return group(ActionGroup).decide([&](const QDTEventExpr& e) {
    switch (e.code) {
      case Name: return e.matches(a->text(), useWildcard);
      case FromInstance: return a->instance() && e.matches(nameOf(a->instance()), useWildcard);
      case FromWorld: return !a->instance();
      case InstanceChildOf: return a->instance() && instanceChildOf(e, a->instance()->staticInstance());
      case All: return true;
      case WithStyleNamed:
        return styleNamed(e, a->ownStyle() ? a->ownStyle() : tcf ? tcf->defaultStyle(TCF::ACTION) : nullptr);
      default: return false;
    }
  });
}

bool QDTEvent::isNoteMatch(const TDFNote* n, const TCF* tcf) const {
  if (!n) return false;
  const bool instanceNote = n->isInstanceNote();
  TDFInstance* owner = instanceNote && n->attached() ? n->attached()->asInstance() : nullptr;
  TDFMessage* message = nullptr;
  if (!instanceNote) {
    TDFObject* at = n->attached();
    message = at->asMessage();
    if (!message && at->asMessageCall()) message = at->asMessageCall()->message();
    if (!message && at->asReturn()) message = at->asReturn()->message();
  }
  return group(NoteGroup).decide([&](const QDTEventExpr& e) {
    switch (e.code) {
      case Name: return e.matches(n->fullText(), useWildcard);
      case FromInstance: return owner && e.matches(nameOf(owner), useWildcard);
      case FromWorld: return instanceNote && !owner;
      case InstanceChildOf: return owner && instanceChildOf(e, owner->staticInstance());
      case All: return true;
      case AllMessageNotes: return !instanceNote;
      case AllInstanceNotes: return instanceNote;
      case NoteOnMessageNamed: return message && e.matches(labelOf(message), useWildcard);
      case WithStyleNamed: {
        const TCFStyle* style = n->ownStyle();
        if (!style && tcf) style = tcf->defaultStyle(instanceNote ? TCF::INSTANCE_NOTE : TCF::MESSAGE_NOTE);
        return styleNamed(e, style);
      }
      default: return false;
    }
  });
}

bool QDTEvent::isLoopMatch(TDFObject* o) const {
  if (!o || (o->kind() != TDFObject::LoopStart && o->kind() != TDFObject::LoopEnd)) return false;
  TDFLoopStart* start = o->asLoopStart() ? o->asLoopStart() : o->asLoopEnd()->loopStart();
  const QDTEventGroup& g = group(LoopGroup);
  if (!g.enabled) return false;
  bool noStart = false;
  const bool result = g.decide([&](const QDTEventExpr& e) {
    switch (e.code) {
      case Name:
        if (!start) {
          noStart = true;
          return false;
        }
        return e.matches(start->text(), useWildcard);
      case All: return true;
      default: return false;
    }
  });
  // A loop end without its start never matches by name, whatever the inversion says.
  return noStart ? false : result;
}

// ---- saved form ----

QDResGroup* QDTEvent::toRes(const char* tag) const {
  auto* top = new QDResGroup(tag, nullptr);
  QDRes* last = nullptr;
  auto add = [](QDRes*& lastEntry, QDResGroup* into, QDRes* entry) {
    if (lastEntry) lastEntry->setNext(entry);
    else into->setChild(entry);
    lastEntry = entry;
  };
  add(last, top, new QDResString("name", name));
  add(last, top, new QDResBoolean("enabled", enabled));
  add(last, top, new QDResBoolean("use_wildcard", useWildcard));
  for (int k = 0; k < GroupCount; ++k) {
    const QDTEventGroup& g = m_groups[k];
    auto* group = new QDResGroup(groupTag(k), nullptr);
    QDRes* glast = nullptr;
    add(glast, group, new QDResBoolean("enabled", g.enabled));
    add(glast, group, new QDResBoolean("match_all", g.matchAll));
    add(glast, group, new QDResBoolean("all_but", g.allBut));
    for (const auto& e : g.criteria) {
      auto* expr = new QDResGroup("expr", nullptr);
      QDRes* elast = nullptr;
      add(elast, expr, new QDResInt("what", e->code));
      if (e->pattern()) add(elast, expr, new QDResString("regexp", e->pattern()->pattern()));
      add(elast, expr, new QDResBoolean("case_sensitive", e->caseSensitive()));
      expr->processCount();
      add(glast, group, expr);
    }
    group->processCount();
    add(last, top, group);
  }
  top->processCount();
  return top;
}

namespace {

// Reads a criterion group; false (reported) on error.
bool readGroup(QDResGroup* from, QDTEventGroup& into) {
  for (QDRes* r = from->child(); r; r = r->next()) {
    if (r->isTag("enabled") || r->isTag("match_all") || r->isTag("all_but")) {
      QDResBoolean* b = r->toResBoolean();
      if (!b) {
        readError(r, booleanError(r->tag().constData()));
        return false;
      }
      (r->isTag("enabled") ? into.enabled : r->isTag("match_all") ? into.matchAll : into.allBut) = b->value();
    } else if (r->isTag("expr")) {
      QDResGroup* g = r->toResGroup();
      QDRes* what = g ? findTag(g->child(), "what") : nullptr;
      QDRes* regexp = g ? findTag(g->child(), "regexp") : nullptr;
      if (!g || !what || !what->toResInt() || (regexp && !regexp->toResString())) {
        readError(r, tr("Badly formed \"%1\" group.").arg(QStringLiteral("expr")));
        return false;
      }
      auto e = std::make_unique<QDTEventExpr>();
      e->code = what->toResInt()->value();
      QDRes* cs = findTag(g->child(), "case_sensitive");
      e->setCaseSensitive(!(cs && cs->toResBoolean()) || cs->toResBoolean()->value());
      if (regexp) e->setPatternText(regexp->toResString()->value());
      into.criteria.push_back(std::move(e));
    }
  }
  return true;
}

}  // namespace

QDTEvent* QDTEvent::fromRes(QDRes* entry, const char* tag) {
  QDResGroup* top = entry ? entry->toResGroup() : nullptr;
  if (!top || !top->isTag(tag) || !top->child()) return nullptr;
  QDRes* first = top->child();
  QDRes* name = findTag(first, "name");
  if (!name || !name->toResString()) {
    readError(name, tr("Tag \"%1\" must be a string.").arg(QStringLiteral("name")));
    return nullptr;
  }
  QDRes* enabled = findTag(first, "enabled");
  if (!enabled || !enabled->toResBoolean()) {
    readError(enabled, booleanError("enabled"));
    return nullptr;
  }
  QDRes* wildcard = findTag(first, "use_wildcard");
  if (wildcard && !wildcard->toResBoolean()) {
    readError(enabled, booleanError("use_wildcard"));
    return nullptr;
  }
  auto event = std::make_unique<QDTEvent>();
  event->name = name->toResString()->value();
  event->enabled = enabled->toResBoolean()->value();
  event->useWildcard = !wildcard || wildcard->toResBoolean()->value();
  QDRes* from = wildcard ? wildcard : enabled;
  for (int k = 0; k < GroupCount; ++k) {
    QDRes* g = findTag(from, groupTag(k));
    if (!g) {
      if (k == LoopGroup) continue;
      readError(from, tr("undefined group \"%1\"").arg(QLatin1String(groupTag(k))));
      return nullptr;
    }
    if (!g->toResGroup() || !readGroup(g->toResGroup(), event->m_groups[k])) return nullptr;
  }
  return event.release();
}

// ---- filter center ----

QDTFilterCenter::QDTFilterCenter() = default;
QDTFilterCenter::~QDTFilterCenter() = default;

void QDTFilterCenter::add(QDTEvent* event) {
  if (event) m_events.emplace_back(event);
}

QDTEvent* QDTFilterCenter::take(QDTEvent* event) {
  for (auto it = m_events.begin(); it != m_events.end(); ++it)
    if (it->get() == event) {
      it->release();
      m_events.erase(it);
      return event;
    }
  return nullptr;
}

QDTEvent* QDTFilterCenter::findByName(const QString& name) const {
  for (const auto& e : m_events)
    if (e->name == name) return e.get();
  return nullptr;
}

bool QDTFilterCenter::anyEnabled() const {
  return any([](const QDTEvent&) { return true; });
}

bool QDTFilterCenter::any(const std::function<bool(const QDTEvent&)>& test) const {
  for (const auto& e : m_events)
    if (e->enabled && test(*e)) return true;
  return false;
}

bool QDTFilterCenter::isMessageFiltered(const TDFMessage* m) const {
  return any([m](const QDTEvent& e) { return e.isMessageMatch(m); });
}
bool QDTFilterCenter::isInstanceFiltered(const TDFInstance* i) const {
  return any([i](const QDTEvent& e) { return e.isInstanceMatch(i); });
}
bool QDTFilterCenter::isSynchronisationFiltered(const TDFSynchronisation* s) const {
  return any([s](const QDTEvent& e) { return e.isSynchronisationMatch(s); });
}
bool QDTFilterCenter::isActionFiltered(const TDFAction* a, const TCF* tcf) const {
  return any([a, tcf](const QDTEvent& e) { return e.isActionMatch(a, tcf); });
}
bool QDTFilterCenter::isNoteFiltered(const TDFNote* n, const TCF* tcf) const {
  return any([n, tcf](const QDTEvent& e) { return e.isNoteMatch(n, tcf); });
}

bool QDTFilterCenter::isFiltered(TDFObject* o, const TCF* tcf) const {
  if (!o || m_events.empty()) return false;
  switch (o->kind()) {
    case TDFObject::Message: return isMessageFiltered(o->asMessage());
    case TDFObject::Instance: return isInstanceFiltered(o->asInstance());
    case TDFObject::Synchronisation: return isSynchronisationFiltered(o->asSynchronisation());
    case TDFObject::Action: return isActionFiltered(o->asAction(), tcf);
    case TDFObject::Note: return isNoteFiltered(o->asNote(), tcf);
    default: return false;
  }
}

int QDTFilterCenter::readEvents(QDRes* first) {
  int n = 0;
  for (QDRes* r = first; r; r = r->next())
    if (QDTEvent* e = QDTEvent::fromRes(r, "tracer_filter")) {
      add(e);
      ++n;
    }
  return n;
}

bool QDTFilterCenter::isModified() const {
  if (modified) return true;
  for (const auto& e : m_events)
    if (e->modified) return true;
  return false;
}

// ---- triggers ----

QDTTrigger::QDTTrigger() = default;
QDTTrigger::~QDTTrigger() = default;

void QDTTrigger::reset() { fired = mode == First && never == 0; }

bool QDTTrigger::test(TDFObject* o, const TCF* tcf) {
  if (fired) return true;
  switch (mode) {
    case First: fired = never == 0; break;
    case OnTime: fired = o && o->time() >= time; break;
    case OnEvent:
      fired = false;
      for (const auto& e : events)
        if (e->enabled && e->match(o, tcf)) {
          fired = true;
          break;
        }
      break;
    default: break;
  }
  return fired;
}

bool QDTTrigger::isModified() const {
  if (modified) return true;
  for (const auto& e : events)
    if (e->modified) return true;
  return false;
}

QDTClipBoard* QDTClipBoard::instance() {
  static QDTClipBoard board;
  return &board;
}

QDTEvent* QDTClipBoard::at(int index) const {
  return index >= 0 && index < count() ? m_entries[static_cast<size_t>(index)].get() : nullptr;
}
