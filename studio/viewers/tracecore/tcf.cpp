// Trace-display configurations: the model, the loader of "tcf" groups and
// the styles' settings form.
#include "tcf.h"

#include "tdfmessages.h"

#include <QCoreApplication>

namespace {

QString tr(const char* context, const char* text, const char* comment = nullptr) {
  return QCoreApplication::translate(context, text, comment);
}

// The texts of the expected resource types.
QString typeText(const char* type) {
  return tr("Resource Type", type);
}

void errorAt(const QDRes* at, const QString& text) {
  reportTraceError(text, at ? at->srcFileName() : QString(), at ? at->srcLine() : 0, at ? at->srcColumn() : 0);
}

// "tcf.x must be a y" at the entry concerned.
void mustBe(const QDRes* at, const QString& path, const char* type) {
  errorAt(at, tr("Load TCF", "%1 must be %2", "%1 is a tag name, %2 a Resource Type").arg(path, typeText(type)));
}

void alreadyDefined(const QDRes* at, const QString& path, const QString& value) {
  errorAt(at, tr("Load TCF", "%1 \"%2\" already defined.", "%1 is a tag name, %2 the value").arg(path, value));
}

// List elements carry no place of their own: their list's place stands in.
const QDRes* located(const QDRes* entry, const QDRes* fallback) {
  return entry->srcFileName().isEmpty() ? fallback : entry;
}

QDRes* mutableRes(const QDRes* r) {
  return const_cast<QDRes*>(r);
}

// The first child of a group tagged `name`.
QDRes* key(const QDRes* group, const char* name) {
  QDResGroup* g = mutableRes(group)->toResGroup();
  return g && g->child() ? g->child()->search(name) : nullptr;
}

QString identifierText(QDRes* r) {
  return QString::fromLatin1(r->toResIdentifier()->value());
}

// Reads a naming list; null after an element it cannot take.
TCFNaming* readNaming(QDResList* list, const QString& path) {
  auto* naming = new TCFNaming;
  QDRes* first = list->child();
  if (!first || first->type() != QDRes::String) return naming;
  naming->pattern = first->toResString()->value();
  for (QDRes* e = first; e; e = e->next()) {
    TCFNamingElement element;
    if (e->type() == QDRes::String) {
      element.kind = TCFNamingElement::TEXT;
      element.text = e->toResString()->value();
    } else if (e->type() == QDRes::Identifier) {
      static const struct { const char* word; int kind; } kinds[] = {
          {"D_OCCURENCE", TCFNamingElement::D_OCCURENCE}, {"STATIC_NAME", TCFNamingElement::STATIC_NAME},
          {"LOOP_ID", TCFNamingElement::LOOP_ID}, {"LOOP_REPEAT", TCFNamingElement::LOOP_REPEAT},
          {"LOOP_NUMBER", TCFNamingElement::LOOP_NUMBER}};
      QByteArray word = e->toResIdentifier()->value();
      bool known = false;
      for (const auto& k : kinds) {
        if (word == k.word) {
          element.kind = k.kind;
          known = true;
        }
      }
      if (!known) {
        errorAt(located(e, list), tr("Load TCF", "unknown identifier into %1 list", "%1 is a list name").arg(path));
        delete naming;
        return nullptr;
      }
    } else {
      errorAt(located(e, list), tr("Load TCF", "unhandled resource type (%1) into %2 list", "%1 is a number, %2 a string")
                     .arg(e->type())
                     .arg(path));
      delete naming;
      return nullptr;
    }
    naming->elements.push_back(element);
  }
  return naming;
}

// FLAT 0, NESTED 1, anything else -1.
int controlFlowFromName(const QByteArray& word) {
  if (word == "FLAT") return TCF::FLAT;
  if (word == "NESTED") return TCF::NESTED;
  return -1;
}

bool readRGB(QDRes* r, const QString& path, RGBValue& out) {
  if (r->type() != QDRes::RGB) {
    mustBe(r, path, "a rgb value");
    return false;
  }
  out = r->toResRGB()->value();
  return true;
}

// The text style of an identifier or a list of identifiers.
bool readTextStyle(QDRes* r, const QString& path, int& out) {
  if (r->type() == QDRes::Identifier) {
    out = textStyleFromName(identifierText(r));
    return true;
  }
  if (r->type() == QDRes::List) {
    QDResList* list = r->toResList();
    if (!list->isListOf(QDRes::Identifier)) {
      mustBe(r, path, "an identifier list");
      return false;
    }
    out = 0;
    for (QDRes* e = list->child(); e; e = e->next()) out |= textStyleFromName(identifierText(e));
    return true;
  }
  mustBe(r, path, "an identifier or an identifier list");
  return false;
}

// Reads one "style" group; null (after its message) when it is in error.
TCFStyle* readStyle(TCF* tcf, QDRes* group, const TCFStyleCreator& creator) {
  if (group->type() != QDRes::Group) {
    mustBe(group, "tcf.style", "a group");
    return nullptr;
  }
  QDRes* name = key(group, "name");
  QDRes* id = key(group, "id");
  if (!name) return mustBe(group, "tcf.style.name", "a defined string"), nullptr;
  if (name->type() != QDRes::String) return mustBe(name, "tcf.style.name", "a string"), nullptr;
  if (!id) return mustBe(group, "tcf.style.id", "a defined integer"), nullptr;
  if (id->type() != QDRes::Int) return mustBe(id, "tcf.style.id", "an integer"), nullptr;
  int number = id->toResInt()->value();
  if (tcf->findStyle(number)) {
    alreadyDefined(id, "tcf.style.id", QString::number(number));
    return nullptr;
  }
  QString styleName = name->toResString()->value();
  TCFStyle* style = creator ? creator(styleName, number) : nullptr;
  if (!style) style = new TCFStyle(styleName, number);
  bool ok = true;
  if (QDRes* text = key(group, "text")) {
    if (text->type() != QDRes::Group) {
      mustBe(text, "tcf.style.text", "a group");
      ok = false;
    } else {
      RGBValue rgb;
      int bits = 0;
      if (QDRes* r = key(text, "color")) ok = ok && readRGB(r, "tcf.style.text.color", rgb) && (style->setTextColor(rgb), true);
      if (QDRes* r = key(text, "font"); ok && r) {
        if (r->type() == QDRes::String)
          style->setFont(r->toResString()->value());
        else
          mustBe(r, "tcf.style.text.font", "a string"), ok = false;
      }
      if (QDRes* r = key(text, "size"); ok && r) {
        if (r->type() == QDRes::Int)
          style->setFontSize(r->toResInt()->value());
        else
          mustBe(r, "tcf.style.text.size", "an integer"), ok = false;
      }
      if (QDRes* r = key(text, "style"); ok && r) ok = readTextStyle(r, "tcf.style.text.style", bits) && (style->setTextStyle(bits), true);
    }
  }
  if (QDRes* back = key(group, "background"); ok && back) {
    if (back->type() != QDRes::Group) {
      mustBe(back, "tcf.style.background", "a group");
      ok = false;
    } else if (QDRes* r = key(back, "color")) {
      RGBValue rgb;
      ok = readRGB(r, "tcf.style.background.color", rgb) && (style->setBackgroundColor(rgb), true);
    }
  }
  if (QDRes* line = key(group, "line"); ok && line) {
    if (line->type() != QDRes::Group) {
      mustBe(line, "tcf.style.line", "a group");
      ok = false;
    } else {
      RGBValue rgb;
      if (QDRes* r = key(line, "color")) ok = readRGB(r, "tcf.style.line.color", rgb) && (style->setLineColor(rgb), true);
      if (QDRes* r = key(line, "style"); ok && r) {
        if (r->type() == QDRes::Identifier)
          style->setLineStyle(lineStyleFromName(identifierText(r)));
        else
          mustBe(r, "tcf.style.line.style", "an identifier"), ok = false;
      }
      if (QDRes* r = key(line, "arrow"); ok && r) {
        if (r->type() == QDRes::Identifier)
          style->setArrow(arrowFromName(identifierText(r)));
        else
          mustBe(r, "tcf.style.line.arrow", "an identifier"), ok = false;
      }
    }
  }
  if (!ok) {
    delete style;
    return nullptr;
  }
  return style;
}

void readDefaultStyles(TCF* tcf, QDRes* group) {
  if (group->type() != QDRes::Group) {
    mustBe(group, "tcf.default_style", "a group");
    return;
  }
  struct Slot {
    const char* sub;
    const char* key;
    int index;
  };
  static const Slot table[] = {
      {"instance", "title", TCF::INSTANCE_TITLE},     {"instance", "activated", TCF::INSTANCE_ACTIVATED},
      {"instance", "desactivated", TCF::INSTANCE_DESACTIVATED}, {"instance", "delete", TCF::INSTANCE_DELETE},
      {"instance", "note", TCF::INSTANCE_NOTE},       {"message", "body", TCF::MESSAGE_BODY},
      {"message", "return", TCF::MESSAGE_RETURN},     {"message", "note", TCF::MESSAGE_NOTE},
      {"loop", "start", TCF::LOOP_START},             {"loop", "end", TCF::LOOP_END},
      {nullptr, "synchronisation", TCF::SYNCHRONISATION}, {nullptr, "action", TCF::ACTION},
      {nullptr, "world", TCF::WORLD},                 {nullptr, "time", TCF::TIME},
  };
  const char* badSub = nullptr;
  for (const Slot& s : table) {
    QDRes* holder = group;
    QString path = "tcf.default_style";
    if (s.sub) {
      if (badSub && qstrcmp(badSub, s.sub) == 0) continue;
      holder = key(group, s.sub);
      path += QLatin1Char('.') + QLatin1String(s.sub);
      if (!holder) continue;
      if (holder->type() != QDRes::Group) {
        mustBe(holder, path, "a group");
        badSub = s.sub;
        continue;
      }
    }
    QDRes* r = key(holder, s.key);
    if (!r) continue;
    path += QLatin1Char('.') + QLatin1String(s.key);
    if (r->type() != QDRes::Int) {
      mustBe(r, path, "an integer");
      continue;
    }
    int id = r->toResInt()->value();
    TCFStyle* style = tcf->findStyle(id);
    if (!style) {
      errorAt(r, tr("Load TCF", "undefined style %1 for %2", "%1 is a style number, %2 a string").arg(id).arg(path));
      continue;
    }
    tcf->setDefaultStyle(s.index, style);
  }
}

void readInstanceType(TCF* tcf, QDRes* group) {
  if (group->type() != QDRes::Group) return mustBe(group, "tcf.instance_type", "a group");
  QDRes* id = key(group, "id");
  if (!id) return mustBe(group, "tcf.instance_type.id", "a defined identifier");
  if (id->type() != QDRes::Identifier) return mustBe(id, "tcf.instance_type.id", "an identifier");
  QString name = identifierText(id);
  if (tcf->findInstanceType(name)) return alreadyDefined(id, "tcf.instance_type", name);
  auto* type = new TCFInstanceType(tcf, name);
  bool ok = true;
  if (QDRes* r = key(group, "icon_tag")) {
    if (r->type() == QDRes::String)
      type->setIconTag(r->toResString()->value());
    else
      mustBe(r, "tcf.instance_type.icon_tag", "a string"), ok = false;
  }
  if (QDRes* r = key(group, "control_flow"); ok && r) {
    int flow = r->type() == QDRes::Identifier ? controlFlowFromName(r->toResIdentifier()->value()) : -1;
    if (flow < 0)
      mustBe(r, "tcf.instance_type.control_flow", "a defined identifier"), ok = false;
    else
      type->setControlFlow(flow);
  }
  if (QDRes* r = key(group, "style"); ok && r) {
    if (r->type() != QDRes::Int) {
      mustBe(r, "tcf.instance_type.style", "an integer");
      ok = false;
    } else if (TCFStyle* style = tcf->findStyle(r->toResInt()->value())) {
      type->setStyle(style);
    } else {
      errorAt(r, tr("Load TCF", "undefined style %1 for tcf.instance_type.style.\n", "%1 is a number")
                     .arg(r->toResInt()->value()));
      ok = false;
    }
  }
  if (QDRes* r = key(group, "naming"); ok && r) {
    if (r->type() != QDRes::List)
      mustBe(r, "tcf.instance_type.naming", "a list"), ok = false;
    else
      type->setNaming(readNaming(r->toResList(), "tcf.instance_type.naming"));
  }
  if (!ok || !tcf->addInstanceType(type)) delete type;
}

void readThreadState(TCF* tcf, QDRes* group) {
  if (group->type() != QDRes::Group) return mustBe(group, "tcf.thread_state", "a group");
  QDRes* id = key(group, "id");
  if (!id || id->type() != QDRes::Int) return mustBe(id ? id : group, "tcf.thread_state.id", "an integer");
  int number = id->toResInt()->value();
  if (tcf->findThreadState(number)) return alreadyDefined(id, "tcf.thread_state", QString::number(number));
  QDRes* name = key(group, "name");
  if (!name) return errorAt(group, tr("Load TCF", "tcf.thread_state.name must defined."));
  if (name->type() != QDRes::String) return mustBe(name, "tcf.thread_state.name", "a string");
  auto* state = new TCFThreadState{tcf, name->toResString()->value(), number, false};
  if (QDRes* r = key(group, "is_active_state")) {
    if (r->type() != QDRes::Boolean) {
      mustBe(r, "tcf.thread_state.is_active_state", "a boolean");
      delete state;
      return;
    }
    state->isActiveState = r->toResBoolean()->value();
  }
  if (!tcf->addThreadState(state)) delete state;
}

void readGlyphKind(TCF* tcf, QDRes* group) {
  if (group->type() != QDRes::Group) return mustBe(group, "tcf.glyph", "a group");
  QDRes* id = key(group, "id");
  if (!id || id->type() != QDRes::Int) return mustBe(id ? id : group, "tcf.glyph.id", "an integer");
  int number = id->toResInt()->value();
  if (tcf->findGlyphKind(number)) return alreadyDefined(id, "tcf.glyph", QString::number(number));
  QDRes* name = key(group, "name");
  if (!name) return errorAt(group, tr("Load TCF", "tcf.glyph.name must defined."));
  if (name->type() != QDRes::String) return mustBe(name, "tcf.glyph.name", "a string");
  auto* kind = new TCFGlyphKind{tcf, name->toResString()->value(), number, QString(), TCFGlyphKind::CALL_FAILED};
  bool ok = true;
  if (QDRes* r = key(group, "icon_tag")) {
    if (r->type() == QDRes::String)
      kind->iconTag = r->toResString()->value();
    else
      mustBe(r, "tcf.glyph.icon_tag", "a string"), ok = false;
  }
  if (QDRes* r = key(group, "type"); ok && r) {
    if (r->type() != QDRes::Identifier) {
      mustBe(r, "tcf.glyph.type", "an identifier");
      ok = false;
    } else {
      QByteArray word = r->toResIdentifier()->value();
      kind->type = word == "UNEXPECTED_CALL"             ? TCFGlyphKind::UNEXPECTED_CALL
                   : word == "VERIFICATION_POINT_FAILED" ? TCFGlyphKind::VERIFICATION_POINT_FAILED
                   : word == "UNEXPECTED_DATA"           ? TCFGlyphKind::UNEXPECTED_DATA
                                                         : TCFGlyphKind::CALL_FAILED;
    }
  }
  if (!ok || !tcf->addGlyphKind(kind)) delete kind;
}

// Reads one "tcf" entry; null (after its message) when it must be dropped.
TCF* readConfiguration(QDRes* entry, const TCFStyleCreator& creator) {
  if (entry->type() != QDRes::Group) return mustBe(entry, "tcf", "a group"), nullptr;
  QDRes* name = key(entry, "name");
  if (!name) return mustBe(entry, "tcf.name", "a defined string"), nullptr;
  if (name->type() != QDRes::String) return mustBe(name, "tcf.name", "a string"), nullptr;
  auto* tcf = new TCF(name->toResString()->value());
  auto drop = [tcf](QDRes* at, const char* path, const char* type) {
    mustBe(at, path, type);
    delete tcf;
    return nullptr;
  };
  if (QDRes* r = key(entry, "id_length")) {
    if (r->type() != QDRes::Int) return drop(r, "tcf.id_length", "an integer");
    tcf->setIdLength(r->toResInt()->value());
  }
  if (QDRes* r = key(entry, "control_flow")) {
    if (r->type() != QDRes::Identifier) return drop(r, "tcf.control_flow", "an identifier");
    int flow = controlFlowFromName(r->toResIdentifier()->value());
    if (flow < 0) {
      errorAt(r, tr("Load TCF", "tcf.control_flow must be FLAT or NESTED identifier."));
      delete tcf;
      return nullptr;
    }
    tcf->setControlFlow(flow);
  }
  if (QDRes* r = key(entry, "comment")) {
    if (r->type() != QDRes::String) return drop(r, "tcf.comment", "a string");
    tcf->setComment(r->toResString()->value());
  }
  if (QDRes* r = key(entry, "public_name")) {
    if (r->type() != QDRes::String) return drop(r, "tcf.public_name", "a string");
    tcf->setPublicName(r->toResString()->value());
  }
  if (QDRes* r = key(entry, "display_world_actor")) {
    if (r->type() != QDRes::Boolean) return drop(r, "tcf.display_world_actor", "a boolean");
    tcf->setDisplayWorldActor(r->toResBoolean()->value());
  }
  if (QDRes* r = key(entry, "loop_naming")) {
    if (r->type() != QDRes::List) return drop(r, "tcf.loop_naming", "a list");
    tcf->setLoopNaming(readNaming(r->toResList(), "tcf.loop_naming"));
  }
  QDResGroup* group = entry->toResGroup();
  for (QDRes* c = group->child(); c; c = c->next()) {
    if (!c->isTag("style")) continue;
    if (TCFStyle* style = readStyle(tcf, c, creator)) {
      bool first = tcf->styles().isEmpty();
      tcf->addStyle(style);
      if (first)
        for (int i = 0; i < TCF::DEFAULT_STYLE_COUNT; ++i) tcf->setDefaultStyle(i, style);
    }
  }
  if (QDRes* r = key(entry, "default_style")) readDefaultStyles(tcf, r);
  for (QDRes* c = group->child(); c; c = c->next())
    if (c->isTag("instance_type")) readInstanceType(tcf, c);
  for (QDRes* c = group->child(); c; c = c->next())
    if (c->isTag("thread_state")) readThreadState(tcf, c);
  for (QDRes* c = group->child(); c; c = c->next())
    if (c->isTag("glyph")) readGlyphKind(tcf, c);
  return tcf;
}

}  // namespace

// ---- styles ----

TCFStyle::TCFStyle(const QString& name, int id) : m_name(name), m_id(id) {}
TCFStyle::~TCFStyle() = default;
void TCFStyle::setTextColor(const RGBValue& color) { m_textColor = color; }
void TCFStyle::setBackgroundColor(const RGBValue& color) { m_backgroundColor = color; }
void TCFStyle::setLineColor(const RGBValue& color) { m_lineColor = color; }
void TCFStyle::setTextStyle(int style) { m_textStyle = style; }
void TCFStyle::setLineStyle(int style) { m_lineStyle = style; }
void TCFStyle::setArrow(int arrow) { m_arrow = arrow; }
void TCFStyle::setFontSize(int size) { m_fontSize = size; }
void TCFStyle::setFont(const QString& font) { m_font = font; }
void TCFStyle::addTextStyle(int bit) { setTextStyle(m_textStyle | bit); }

QDResGroup* TCFStyle::toSettings(const QByteArray& groupName) const {
  QDRes* styles = nullptr;
  static const struct { int bit; const char* word; } bits[] = {{BOLD, "BOLD"}, {ITALIC, "ITALIC"}, {UNDERLINE, "UNDERLINE"}};
  for (const auto& b : bits) {
    if (!(m_textStyle & b.bit)) continue;
    auto* word = new QDResIdentifier(QByteArray(), b.word);
    if (styles)
      styles->append(word);
    else
      styles = word;
  }
  if (!styles) styles = new QDResIdentifier(QByteArray(), "NORMAL");
  QDRes* text = new QDResRGB("color", m_textColor);
  text->append(new QDResString("font", m_font));
  text->append(new QDResInt("size", m_fontSize));
  text->append(new QDResList("style", styles));
  QDRes* line = new QDResRGB("color", m_lineColor);
  line->append(new QDResIdentifier("style", lineStyleName(m_lineStyle) ? lineStyleName(m_lineStyle) : "SOLID_LINE"));
  line->append(new QDResIdentifier("arrow", arrowName(m_arrow) ? arrowName(m_arrow) : "PLAIN_ARROW"));
  QDRes* first = new QDResString("name", m_name);
  first->append(new QDResInt("id", m_id));
  first->append(new QDResGroup("text", text));
  first->append(new QDResGroup("background", new QDResRGB("color", m_backgroundColor)));
  first->append(new QDResGroup("line", line));
  return new QDResGroup(groupName.isEmpty() ? QByteArray("style") : groupName, first);
}

void TCFStyle::fromSettings(const QDRes* group, bool withName) {
  if (!group || group->type() != QDRes::Group) return;
  if (withName)
    if (QDRes* r = key(group, "name"); r && r->type() == QDRes::String) setName(r->toResString()->value());
  if (QDRes* r = key(group, "id"); r && r->type() == QDRes::Int) m_id = r->toResInt()->value();
  if (QDRes* text = key(group, "text"); text && text->type() == QDRes::Group) {
    if (QDRes* r = key(text, "color"); r && r->type() == QDRes::RGB) setTextColor(r->toResRGB()->value());
    if (QDRes* r = key(text, "font"); r && r->type() == QDRes::String) setFont(r->toResString()->value());
    if (QDRes* r = key(text, "size"); r && r->type() == QDRes::Int) setFontSize(r->toResInt()->value());
    if (QDRes* r = key(text, "style")) {
      if (r->type() == QDRes::Identifier) {
        setTextStyle(textStyleFromName(identifierText(r)));
      } else if (r->type() == QDRes::List) {
        int bits = 0;
        for (QDRes* e = r->toResList()->child(); e; e = e->next())
          if (e->type() == QDRes::Identifier) bits |= textStyleFromName(identifierText(e));
        setTextStyle(bits);
      }
    }
  }
  if (QDRes* back = key(group, "background"); back && back->type() == QDRes::Group) {
    QDRes* first = back->toResGroup() ? mutableRes(back)->toResGroup()->child() : nullptr;
    if (first && first->isTag("color") && first->type() == QDRes::RGB) setBackgroundColor(first->toResRGB()->value());
  }
  if (QDRes* line = key(group, "line"); line && line->type() == QDRes::Group) {
    if (QDRes* r = key(line, "color"); r && r->type() == QDRes::RGB) setLineColor(r->toResRGB()->value());
    if (QDRes* r = key(line, "style"); r && r->type() == QDRes::Identifier) setLineStyle(lineStyleFromName(identifierText(r)));
    if (QDRes* r = key(line, "arrow"); r && r->type() == QDRes::Identifier) setArrow(arrowFromName(identifierText(r)));
  }
}

int textStyleFromName(const QString& name) {
  if (name == QLatin1String("BOLD")) return TCFStyle::BOLD;
  if (name == QLatin1String("ITALIC")) return TCFStyle::ITALIC;
  if (name == QLatin1String("UNDERLINE")) return TCFStyle::UNDERLINE;
  return TCFStyle::NORMAL;
}

namespace {
const char* const kLineStyles[] = {"SOLID_LINE", "DOT_LINE", "DASH_LINE", "DASH_DOT_LINE", "DASH_DOT_DOT_LINE"};
const char* const kArrows[] = {"PLAIN_ARROW", "OPEN_ARROW", "HALF_ARROW"};
}  // namespace

int lineStyleFromName(const QString& name) {
  for (int i = 0; i < 5; ++i)
    if (name == QLatin1String(kLineStyles[i])) return i;
  return 0;
}

int arrowFromName(const QString& name) {
  for (int i = 0; i < 3; ++i)
    if (name == QLatin1String(kArrows[i])) return i;
  return 0;
}

const char* lineStyleName(int style) {
  return style >= 0 && style < 5 ? kLineStyles[style] : nullptr;
}

const char* arrowName(int arrow) {
  return arrow >= 0 && arrow < 3 ? kArrows[arrow] : nullptr;
}

// ---- instance types and configurations ----

TCFInstanceType::TCFInstanceType(TCF* configuration, const QString& name)
    : m_configuration(configuration), m_name(name) {}

TCFInstanceType::~TCFInstanceType() {
  delete m_naming;
}

void TCFInstanceType::setNaming(TCFNaming* naming) {
  delete m_naming;
  m_naming = naming;
}

int TCFInstanceType::effectiveControlFlow() const {
  if (m_controlFlowDefined) return m_controlFlow;
  return m_configuration ? m_configuration->controlFlow() : TCF::FLAT;
}

TCF::TCF(const QString& name) : m_name(name) {}

TCF::~TCF() {
  m_styles.deleteAll();
  m_instanceTypes.deleteAll();
  m_threadStates.deleteAll();
  m_glyphKinds.deleteAll();
  delete m_loopNaming;
}

QString TCF::displayName() const {
  return m_publicName.isEmpty() ? m_name : m_publicName;
}

void TCF::setLoopNaming(TCFNaming* naming) {
  delete m_loopNaming;
  m_loopNaming = naming;
}

TCFStyle* TCF::defaultStyle(int index) const {
  return index >= 0 && index < DEFAULT_STYLE_COUNT ? m_defaultStyles[index] : nullptr;
}

void TCF::setDefaultStyle(int index, TCFStyle* style) {
  if (index < 0 || index >= DEFAULT_STYLE_COUNT) return;
  m_defaultStyles[index] = style ? style : firstStyle();
}

TCFStyle* TCF::findStyle(int id) const {
  for (TCFStyle* s : m_styles)
    if (s->id() == id) return s;
  return nullptr;
}

TCFInstanceType* TCF::findInstanceType(const QString& name) const {
  for (TCFInstanceType* t : m_instanceTypes)
    if (t->name() == name) return t;
  return nullptr;
}

TCFThreadState* TCF::findThreadState(int id) const {
  for (TCFThreadState* s : m_threadStates)
    if (s->id == id) return s;
  return nullptr;
}

TCFGlyphKind* TCF::findGlyphKind(int id) const {
  for (TCFGlyphKind* k : m_glyphKinds)
    if (k->id == id) return k;
  return nullptr;
}

bool TCF::addStyle(TCFStyle* style) {
  if (!style || findStyle(style->id())) return false;
  m_styles.append(style);
  return true;
}

bool TCF::addInstanceType(TCFInstanceType* type) {
  if (!type || findInstanceType(type->name())) return false;
  m_instanceTypes.append(type);
  return true;
}

bool TCF::addThreadState(TCFThreadState* state) {
  if (!state || findThreadState(state->id)) return false;
  state->configuration = this;
  m_threadStates.append(state);
  return true;
}

bool TCF::addGlyphKind(TCFGlyphKind* kind) {
  if (!kind || findGlyphKind(kind->id)) return false;
  kind->configuration = this;
  m_glyphKinds.append(kind);
  return true;
}

TCF* TCFList::findConfiguration(const QString& name) const {
  for (TCF* t : *this)
    if (t->name() == name) return t;
  return nullptr;
}

TCFList* loadTCF(const QDRes* entries, const TCFStyleCreator& styleCreator) {
  if (!entries) return nullptr;
  auto* list = new TCFList;
  for (QDRes* e = mutableRes(entries); e; e = e->next()) {
    if (!e->isTag("tcf")) continue;
    if (TCF* tcf = readConfiguration(e, styleCreator)) list->append(tcf);
  }
  return list;
}

TCFList* loadTCFFile(const QString& fileName, const TCFStyleCreator& styleCreator) {
  QDRes* entries = QDRes::read(fileName, false);
  if (!entries) return nullptr;
  TCFList* list = loadTCF(entries, styleCreator);
  delete entries;
  return list;
}
