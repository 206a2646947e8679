// Reading of syntax files and attribute tables into syntax nets.
#include "qdstsyntax.h"

#include "qdsteditoraction.h"

#include "toolkit/qdres.h"

#include <QtDebug>

namespace {

const QList<QDstSyntaxAttribute*>* g_attributes = nullptr;

void warn(const char* text) { qWarning("%s", text); }

struct NamedColour {
  const char* name;
  Qt::GlobalColor colour;
};

const NamedColour kColours[] = {
    {"black", Qt::black},         {"white", Qt::white},         {"darkGray", Qt::darkGray},
    {"gray", Qt::gray},           {"lightGray", Qt::lightGray}, {"red", Qt::red},
    {"green", Qt::green},         {"blue", Qt::blue},           {"cyan", Qt::cyan},
    {"magenta", Qt::magenta},     {"yellow", Qt::yellow},       {"darkRed", Qt::darkRed},
    {"darkGreen", Qt::darkGreen}, {"darkBlue", Qt::darkBlue},   {"darkCyan", Qt::darkCyan},
    {"darkMagenta", Qt::darkMagenta}, {"darkYellow", Qt::darkYellow},
};

QString str(QDRes* r) { return r->toResString()->value(); }
int integer(QDRes* r) { return r->toResInt()->value(); }
bool is(QDRes* r, QDRes::Type type) { return r && r->type() == type; }

char firstByte(const QString& text) {
  return !text.isEmpty() && text[0].unicode() < 256 ? char(text[0].unicode()) : char(0);
}

// A "count" or "optionalCount" group.
bool readCount(QDRes* group, QDstSyntaxCount& count) {
  QDRes* c = group->toResGroup()->child();
  const char* tags[] = {"incrementChar", "decrementChar", "initCount", "count"};
  const QDRes::Type types[] = {QDRes::String, QDRes::String, QDRes::Int, QDRes::String};
  QDRes* items[4];
  for (int i = 0; i < 4; ++i, c = c->next()) {
    if (!c || !c->isTag(tags[i]) || c->type() != types[i]) return false;
    items[i] = c;
  }
  count.incrementChar = firstByte(str(items[0]));
  count.decrementChar = firstByte(str(items[1]));
  count.initCount = integer(items[2]);
  count.defaultOperation = str(items[3]) == QLatin1String("opdefault");
  return true;
}

// The markers of a begin or end list.
bool readMarkers(QDRes* list, QList<QDstSyntaxMarker>& markers) {
  for (QDRes* e = list->toResList()->child(); e; e = e->next()) {
    if (e->type() == QDRes::String) {
      markers.append(QDstSyntaxMarker{str(e), {}, {}});
    } else if (e->type() == QDRes::List && !markers.isEmpty()) {
      QDstSyntaxMarker& m = markers.last();
      for (QDRes* p = e->toResList()->child(); p; p = p->next()) {
        if (p->type() != QDRes::Int) return false;
        QDRes* t = p->next();
        if (!is(t, QDRes::String)) {
          warn("QDstSyntaxDetect::QDstSyntaxDetect");
          break;
        }
        m.offsets.append(integer(p));
        m.texts.append(str(t));
        p = t;
      }
    } else {
      return false;
    }
  }
  return true;
}

bool readZone(QDRes* group, QDstSyntaxZone& zone) {
  QDRes* type = group->toResGroup()->child();
  if (!type || !type->isTag("detectedType") || type->type() != QDRes::String) return false;
  QDRes* begin = type->next();
  if (!begin || !begin->isTag("begin") || begin->type() != QDRes::List) return false;
  QDRes* end = begin->next();
  if (!end || !end->isTag("end") || end->type() != QDRes::List) return false;
  zone.endOfLine = str(type) == QLatin1String("EOL");
  return readMarkers(begin, zone.begin) && readMarkers(end, zone.end);
}

// One "detect" group.
bool readEntry(QDRes* group, QDstSyntaxDetectEntry& entry) {
  QDRes* c = group->toResGroup()->child();
  if (!c || !c->isTag("detectChar") || c->type() != QDRes::String) return false;
  entry.detectChar = str(c);
  c = c->next();
  if (!c || !c->isTag("maxLines") || c->type() != QDRes::Int) return false;
  entry.maxLines = integer(c);
  c = c->next();
  if (!c || !c->isTag("count") || c->type() != QDRes::Group || !readCount(c, entry.count)) return false;
  bool zones = false;
  for (c = c->next(); c; c = c->next()) {
    if (c->type() != QDRes::Group) return false;
    if (!zones && c->isTag("optionalCount")) {
      QDstSyntaxCount count;
      if (!readCount(c, count)) return false;
      entry.optionalCounts.append(count);
    } else if (c->isTag("invalidZone")) {
      zones = true;
      QDstSyntaxZone zone;
      if (!readZone(c, zone)) return false;
      entry.zones.append(zone);
    } else {
      break;
    }
  }
  return true;
}

}  // namespace

// ---------------------------------------------------------------- objects

QDstSyntaxDetect::QDstSyntaxDetect(QDResGroup* rule) {
  QDRes* c = rule->child();
  bool ok = c && c->isTag("ident") && c->type() == QDRes::Int;
  QDRes* name = ok ? c->next() : nullptr;
  ok = ok && name && name->isTag("name") && name->type() == QDRes::String;
  if (ok) {
    this->name = str(name);
    if (this->name == QLatin1String("Do Nothing")) {
      ident = integer(c);
      return;
    }
    entries = new QList<QDstSyntaxDetectEntry*>;
    for (QDRes* d = name->next(); d && ok; d = d->next()) {
      if (d->type() != QDRes::Group || !d->isTag("detect")) {
        ok = false;
        break;
      }
      auto* entry = new QDstSyntaxDetectEntry;
      entries->append(entry);
      ok = readEntry(d, *entry);
    }
  }
  if (ok) {
    ident = integer(c);
  } else {
    warn("QDstSyntaxDetect::QDstSyntaxDetect");
    ident = -1;
  }
}

QDstSyntaxDetect::~QDstSyntaxDetect() {
  if (entries) qDeleteAll(*entries);
  delete entries;
}

bool QDstSyntaxTransition::search(const QString& text, int& position, int& length) const {
  int bestStart = 1000000;
  int bestLength = length;
  bool found = false;
  for (const QRegExp& e : expressions) {
    QRegExp expression = e;
    int at = position;
    int start = -1;
    int len = 0;
    // An empty match would hold the colouring at one place: look past it.
    while (at <= text.length()) {
      start = expression.indexIn(text, at);
      if (start < 0) break;
      len = expression.matchedLength();
      if (len > 0) break;
      at = start + 1;
      start = -1;
    }
    if (start < 0) continue;
    if (start <= bestStart || (start < bestStart + bestLength && len > bestLength)) {
      bestStart = start;
      bestLength = len;
      found = true;
    }
  }
  if (found) {
    position = bestStart;
    length = bestLength;
  }
  return found;
}

QDstSyntaxContext::~QDstSyntaxContext() { qDeleteAll(transitions); }

QDstSyntaxTransition* QDstSyntaxContext::findTransition(const QString& text, int& position, int& length) const {
  int bestStart = 1000000;
  int bestLength = length;
  QDstSyntaxTransition* best = nullptr;
  for (QDstSyntaxTransition* t : transitions) {
    int start = position;
    int len = 0;
    if (!t->search(text, start, len)) continue;
    if (start < bestStart || (start < bestStart + bestLength && len > bestLength)) {
      bestStart = start;
      bestLength = len;
      best = t;
    }
  }
  if (best) {
    position = bestStart;
    length = bestLength;
  }
  return best;
}

QDstSyntaxNet::~QDstSyntaxNet() {
  if (actions) qDeleteAll(*actions);
  delete actions;
  if (rules) qDeleteAll(*rules);
  delete rules;
  qDeleteAll(contexts);
}

QDstSyntaxContext* QDstSyntaxNet::context(int position) const {
  if (contexts.isEmpty()) return nullptr;
  return position >= 0 && position < contexts.size() ? contexts[position] : contexts.first();
}

// ---------------------------------------------------------------- reading

QDstMultiSyntax::~QDstMultiSyntax() { qDeleteAll(m_owned); }

void QDstMultiSyntax::setAttributeTable(const QList<QDstSyntaxAttribute*>* table) { g_attributes = table; }

QDstSyntaxAttribute* QDstMultiSyntax::lookupAttribute(const QString& name) {
  if (!g_attributes || g_attributes->isEmpty()) return nullptr;
  for (QDstSyntaxAttribute* a : *g_attributes)
    if (a->name == name) return a;
  return g_attributes->first();
}

QDstSyntaxNet* QDstMultiSyntax::addNet(const QString& fileName, const QString& directory) {
  QDRes* resource = QDRes::read(directory + fileName);
  if (!resource) {
    warn("QDstMultiSyntax::addNet(const QString& filename):ERROR:ressource==NULL");
    return nullptr;
  }
  QDstSyntaxNet* net = nullptr;
  if (resource->type() != QDRes::Group) {
    warn("QDstMultiSyntax::addNet(const QString& filename):ERROR:ressource->type()!=QDRes::QD_RES_GROUP");
  } else if (!resource->isTag("QDST_SYNTAX_COLOR")) {
    warn("QDstMultiSyntax::addNet(const QString& filename):ERROR:root!=QDST_SYNTAX_COLOR");
  } else {
    net = getNet(resource->toResGroup());
    if (!net) warn("QDstMultiSyntax::addNet(const QString&):ERROR:l107:graphe==0L");
  }
  delete resource;
  if (net) {
    m_owned.append(net);
    addNet(net);
  }
  return net;
}

bool QDstMultiSyntax::addNet(QDstSyntaxNet* net) {
  if (!net) {
    warn("QDstMultiSyntax::addNet(QDstSyntaxNet* net):ERROR:l107:net==0L");
    return false;
  }
  if (!m_nets.contains(net)) m_nets.append(net);
  if (!m_current) m_current = net;
  return true;
}

QDstSyntaxNet* QDstMultiSyntax::getNet(QDResGroup* root) {
  QDRes* child = root->child();
  QList<QDstSyntaxDetect*>* rules = readDetect(child);
  if (!rules) warn("QDstMultiSyntax::getNet(const QString&):ERROR:l101:detectlist==0L");
  QList<QDstEditorAction*>* actions = nullptr;
  QDRes* next = child ? child->next() : nullptr;
  if (next && next->isTag("ACTIONS") && next->type() == QDRes::Group) {
    actions = readActions(next->toResGroup());
    next = next->next();
  }
  QList<QDstSyntaxContext*>* contexts = readContext(next, rules);
  if (!contexts) {
    warn("QDstMultiSyntax::getNet(const QString&):ERROR:l101:contextlist==0L");
    if (rules) qDeleteAll(*rules);
    delete rules;
    if (actions) qDeleteAll(*actions);
    delete actions;
    return nullptr;
  }
  auto* net = new QDstSyntaxNet;
  net->actions = actions;
  net->rules = rules;
  net->contexts = *contexts;
  delete contexts;
  return net;
}

QList<QDstSyntaxDetect*>* QDstMultiSyntax::readDetect(QDRes* autodetect) {
  if (!is(autodetect, QDRes::Group)) {
    warn("QDstMultiSyntax::readDetect::1");
    return nullptr;
  }
  if (!autodetect->isTag("AUTODETECT")) {
    warn("QDstMultiSyntax::readDetect::2");
    return nullptr;
  }
  auto* list = new QList<QDstSyntaxDetect*>;
  for (QDRes* c = autodetect->toResGroup()->child(); c; c = c->next()) {
    if (c->type() != QDRes::Group) {
      warn("QDstMultiSyntax::readDetect::3");
      qDeleteAll(*list);
      delete list;
      return nullptr;
    }
    if (!c->isTag("rule")) {
      warn("QDstMultiSyntax::readDetect::4");
      qDeleteAll(*list);
      delete list;
      return nullptr;
    }
    list->append(new QDstSyntaxDetect(c->toResGroup()));
  }
  return list;
}

QList<QDstEditorAction*>* QDstMultiSyntax::readActions(QDResGroup* group) {
  auto* list = new QList<QDstEditorAction*>;
  for (QDRes* c = group->child(); c; c = c->next()) {
    if (c->type() != QDRes::Group) {
      warn("QDstMultiSyntax::readActions(QDResGroup* group):ERROR:A->type()!=QDRes::QD_RES_GROUP");
      continue;
    }
    if (!c->isTag("toolbar") && !c->isTag("action")) continue;
    if (QDstEditorAction* action = initActions(c->toResGroup())) list->append(action);
  }
  return list;
}

namespace {

QDstSyntaxDetect* ruleOf(QList<QDstSyntaxDetect*>* rules, int ident) {
  if (!rules) return nullptr;
  for (QDstSyntaxDetect* r : *rules)
    if (r->ident == ident) return r->ident == -1 ? nullptr : r;
  return nullptr;
}

QDstSyntaxContext* contextAt(QList<QDstSyntaxContext*>* contexts, int position) {
  return position >= 0 && position < contexts->size() ? contexts->at(position) : nullptr;
}

const char kContextHead[] = "QDstMultiSyntax::readContext(QDRes* ,const QList<QDstSyntaxAttribute*>*):ERROR:";
const char kTransitHead[] =
    "QDstMultiSyntax::readTransit(QDRes* ,const QList<QDstSyntaxAttribute*>* ,const QList<QDstSyntaxContext*>*):ERROR:";
const char kAttributHead[] = "QDstMultiSyntax::readAttribut(QDRes* data):ERROR:";

void warnCode(const char* head, const char* code) { qWarning("%s%s", head, code); }

}  // namespace

QList<QDstSyntaxContext*>* QDstMultiSyntax::readContext(QDRes* data, QList<QDstSyntaxDetect*>* rules) {
  if (!is(data, QDRes::Group)) return warnCode(kContextHead, "l239"), nullptr;
  if (!data->isTag("QDST_CONTEXTS")) return warnCode(kContextHead, "l244"), nullptr;
  auto* contexts = new QList<QDstSyntaxContext*>;
  QDResGroup* group = data->toResGroup();
  for (QDRes* c = group->child(); c; c = c->next()) contexts->append(new QDstSyntaxContext);
  auto fail = [&](const char* code) {
    if (code) warnCode(kContextHead, code);
    qDeleteAll(*contexts);
    delete contexts;
    return static_cast<QList<QDstSyntaxContext*>*>(nullptr);
  };
  int n = 0;
  for (QDRes* c = group->child(); c; c = c->next(), ++n) {
    if (c->type() != QDRes::Group) return fail("l263");
    if (!c->isTag("CONTEXT")) return fail("l268");
    QDRes* ident = c->toResGroup()->child();
    QDRes* rule = ident ? ident->next() : nullptr;
    if (!is(ident, QDRes::Int) || !is(rule, QDRes::Int)) return fail("l274");
    if (!ident->isTag("ident") || !rule->isTag("rule")) return fail("l279");
    QDRes* attribute = rule->next();
    QDRes* eol = attribute ? attribute->next() : nullptr;
    if (!is(attribute, QDRes::String) || !is(eol, QDRes::Int)) return fail("l286");
    if (!attribute->isTag("attribute") || !eol->isTag("contextEOL")) return fail("l291");
    QDstSyntaxContext* context = contexts->at(n);
    context->ident = integer(ident);
    context->rule = ruleOf(rules, integer(rule));
    if (QDstSyntaxAttribute* a = lookupAttribute(str(attribute))) context->attribute = a;
    context->endOfLineContext = contextAt(contexts, integer(eol));
    if (!readTransit(eol->next(), contexts, rules, context->transitions)) return fail(nullptr);
  }
  return contexts;
}

bool QDstMultiSyntax::readTransit(QDRes* data, QList<QDstSyntaxContext*>* contexts,
                                  QList<QDstSyntaxDetect*>* rules, QList<QDstSyntaxTransition*>& out) {
  if (!is(data, QDRes::Group)) return warnCode(kTransitHead, "l334"), false;
  if (!data->isTag("TRANSITIONS")) return warnCode(kTransitHead, "l339"), false;
  for (QDRes* c = data->toResGroup()->child(); c; c = c->next()) {
    if (c->type() != QDRes::Group) return warnCode(kTransitHead, "l346"), false;
    if (!c->isTag("TRANSITION")) return warnCode(kTransitHead, "l351"), false;
    auto* t = new QDstSyntaxTransition;
    out.append(t);
    QDRes* p = c->toResGroup()->child();
    if (!p) continue;
    QDRes* rule = p->next();
    if (p->type() != QDRes::Int || (rule && rule->type() != QDRes::Int))
      return warnCode(kTransitHead, "l361"), false;
    if (!p->isTag("ident") || (rule && !rule->isTag("rule"))) return warnCode(kTransitHead, "l366"), false;
    t->ident = integer(p);
    if (!rule) continue;
    t->rule = ruleOf(rules, integer(rule));
    p = rule->next();
    if (p && p->type() == QDRes::Boolean && p->isTag("caseSensitive")) {
      t->caseSensitive = p->toResBoolean()->value();
      p = p->next();
    }
    if (!p) continue;
    if (p->type() != QDRes::Int) return warnCode(kTransitHead, "l373"), false;
    if (!p->isTag("nextcontext")) return warnCode(kTransitHead, "l378"), false;
    t->nextContext = contextAt(contexts, integer(p));
    if (!(p = p->next())) continue;
    if (p->type() != QDRes::String) return warnCode(kTransitHead, "l389"), false;
    if (!p->isTag("attribute")) return warnCode(kTransitHead, "l394"), false;
    t->attribute = lookupAttribute(str(p));
    if (!(p = p->next())) continue;
    if (p->type() != QDRes::List) return warnCode(kTransitHead, "l402"), false;
    if (!p->isTag("RegExp")) return warnCode(kTransitHead, "l331"), false;
    t->expressionCount = 0;
    for (QDRes* e = p->toResList()->child(); e; e = e->next()) {
      if (e->type() != QDRes::String) return warnCode(kTransitHead, "l415"), false;
      t->expressions.append(QRegExp(str(e), t->caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive));
      ++t->expressionCount;
    }
  }
  return true;
}

QList<QDstSyntaxAttribute*>* QDstMultiSyntax::readAttribut(QDRes* data) {
  if (!is(data, QDRes::Group)) return warnCode(kAttributHead, "l121"), nullptr;
  if (!data->isTag("DEFAULT_ATTRIBUTS")) return warnCode(kAttributHead, "l126"), nullptr;
  auto* list = new QList<QDstSyntaxAttribute*>;
  auto fail = [&](const char* code) {
    warnCode(kAttributHead, code);
    qDeleteAll(*list);
    delete list;
    return static_cast<QList<QDstSyntaxAttribute*>*>(nullptr);
  };
  for (QDRes* c = data->toResGroup()->child(); c; c = c->next()) {
    if (c->type() != QDRes::Group) return fail("l135");
    if (!c->isTag("ATTRIBUTE")) return fail("l140");
    auto* a = new QDstSyntaxAttribute;
    list->append(a);
    QDRes* p = c->toResGroup()->child();
    if (!p) continue;
    if (p->type() != QDRes::Int) return fail("l150");
    if (!p->isTag("ident")) return fail("l154");
    a->ident = integer(p);
    if (!(p = p->next())) continue;
    if (p->type() != QDRes::String) return fail("l163");
    if (!p->isTag("name")) return fail("l167");
    a->name = str(p);
    const char* colourTags[] = {"dftcolor", "sldcolor"};
    QColor* colours[] = {&a->dftcolor, &a->sldcolor};
    bool stop = false;
    for (int i = 0; i < 2 && !stop; ++i) {
      if (!(p = p->next())) {
        stop = true;
        break;
      }
      if (p->type() != QDRes::String && p->type() != QDRes::RGB) return fail("l192");
      if (!p->isTag(colourTags[i])) return fail("l196");
      if (p->type() == QDRes::RGB) {
        QDResRGB* rgb = p->toResRGB();
        *colours[i] = QColor(rgb->R(), rgb->G(), rgb->B());
      } else {
        bool known = false;
        for (const NamedColour& n : kColours) {
          if (str(p) == QLatin1String(n.name)) {
            *colours[i] = QColor(n.colour);
            known = true;
          }
        }
        if (!known) return fail("l200");
      }
    }
    if (stop) continue;
    const char* styleTags[] = {"bold", "italic", "underline", "strikeout"};
    const int bits[] = {2, 1, 4, 8};
    for (int i = 0; i < 4; ++i) {
      if (!(p = p->next())) break;
      if (p->type() != QDRes::Boolean) return fail(i == 0 ? "l206" : "l219");
      if (!p->isTag(styleTags[i])) return fail(i == 0 ? "l210" : "l223");
      if (p->toResBoolean()->value()) a->style |= bits[i];
    }
  }
  return list;
}

QDResGroup* QDstMultiSyntax::writeAttribut(const QList<QDstSyntaxAttribute*>& attributes) {
  auto* group = new QDResGroup("DEFAULT_ATTRIBUTS", nullptr);
  QDRes* last = nullptr;
  for (const QDstSyntaxAttribute* a : attributes) {
    auto* first = new QDResInt("ident", a->ident);
    QDRes* tail = first;
    auto add = [&](QDRes* r) {
      tail->setNext(r);
      tail = r;
    };
    add(new QDResString("name", a->name));
    add(new QDResRGB("dftcolor", a->dftcolor.red(), a->dftcolor.green(), a->dftcolor.blue()));
    add(new QDResRGB("sldcolor", a->sldcolor.red(), a->sldcolor.green(), a->sldcolor.blue()));
    add(new QDResBoolean("bold", a->bold()));
    add(new QDResBoolean("italic", a->italic()));
    add(new QDResBoolean("underline", a->underline()));
    add(new QDResBoolean("strikeout", a->strikeout()));
    auto* attribute = new QDResGroup("ATTRIBUTE", first);
    if (last) last->setNext(attribute);
    else group->setChild(attribute);
    last = attribute;
  }
  group->processCount();
  return group;
}
