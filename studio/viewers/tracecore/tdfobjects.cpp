// Trace objects, static models, the definition block and the default factory.
#include "tdfobjects.h"

TDFOwnerData::~TDFOwnerData() = default;

TDFObject::~TDFObject() {
  delete m_ownerData;
}

void TDFObject::write(TDFWriter&) {}

void TDFObject::setOwnerData(TDFOwnerData* data) {
  if (data == m_ownerData) return;
  delete m_ownerData;
  m_ownerData = data;
}

const char* TDFObject::kindName(int kind) {
  switch (kind) {
    case Generic: return "generic";
    case Message: return "message";
    case MessageCall: return "message_call";
    case Return: return "return";
    case Instance: return "instance";
    case InstanceDelete: return "instance_delete";
    case Note: return "note";
    case Glyph: return "glyph";
    case Synchronisation: return "synchronisation";
    case Action: return "action";
    case LoopStart: return "loop_start";
    case LoopEnd: return "loop_end";
    case ThreadInfo: return "thread";
    case TriggerStart: return "trigger_start";
    case TriggerStop: return "trigger_stop";
    default: return nullptr;
  }
}

QString TDFTextObject::text() const {
  return m_staticText ? m_staticText->name() : m_text;
}

QString TDFTextObject::link() const {
  if (!linkText().isEmpty() || !m_staticText) return linkText();
  return m_staticText->link();
}

TCFStyle* TDFTextObject::style() const {
  if (ownStyle() || !m_staticText) return ownStyle();
  return m_staticText->style();
}

namespace {
QString joinTexts(const TDFText* staticText, const QString& own) {
  if (!staticText) return own;
  if (own.isEmpty()) return staticText->name();
  return staticText->name() + QLatin1Char(' ') + own;
}
}  // namespace

QString TDFNote::fullText() const {
  return joinTexts(staticText(), displayText());
}

bool TDFNote::isInstanceNote() const {
  return !m_attached || m_attached->kind() == Instance;
}

QString TDFGlyph::fullText() const {
  return joinTexts(staticText(), displayText());
}

QString TDFMessage::link() const {
  if (!linkText().isEmpty() || !m_model) return linkText();
  return m_model->link();
}

TCFStyle* TDFMessage::style() const {
  if (ownStyle() || !m_model) return ownStyle();
  return m_model->style();
}

bool TDFMessage::isCreationCall() const {
  return m_target && m_target->creatingMessage() == this;
}

QString TDFInstance::link() const {
  if (!linkText().isEmpty() || !m_staticInstance) return linkText();
  return m_staticInstance->link();
}

TCFStyle* TDFInstance::style() const {
  if (ownStyle() || !m_staticInstance) return ownStyle();
  return m_staticInstance->style();
}

void TDFInstance::setText(const QString& text) {
  TDFObject::setText(text);
  if (!text.isEmpty()) m_explicitName = true;
}

QString TDFThreadInfo::text() const {
  return m_thread ? m_thread->name : QString();
}

void TDFThreadInfo::setText(const QString& text) {
  if (m_thread) m_thread->name = text;
}

// ---- static models ----

TDFSource::~TDFSource() = default;
TDFModel::~TDFModel() = default;

QString TDFModel::link() const {
  if (m_linkDone) return m_link;
  m_linkDone = true;
  const TDFSource* source = m_block ? m_block->source() : nullptr;
  if (!source) return m_link;
  if (source->type == TDFSource::ReportDocument) {
    m_link = QStringLiteral("xrd#") + source->fileName + QLatin1Char('#');
    if (!m_linkText.isNull()) m_link += m_linkText;
  } else if (m_linkLine > 0) {
    m_link = source->fileName + QLatin1Char(':') + QString::number(m_linkLine);
  } else if (!m_linkText.isNull()) {
    m_link = source->fileName + m_linkText;
  }
  return m_link;
}

TCFStyle* TDFStaticInstance::style() const {
  if (ownStyle() || !m_type) return ownStyle();
  return m_type->style();
}

TDFDefinitionBlock::TDFDefinitionBlock() : TDFTextObject(DefinitionBlock) {}

TDFDefinitionBlock::~TDFDefinitionBlock() {
  m_staticInstances.deleteAll();
  for (TDFHashIterator<TDFMessageModel> it(m_messageModels); !it.atEnd(); it.next()) delete it.current();
  m_messageModels.clear();
  m_texts.deleteAll();
  delete m_source;
}

TDFStaticInstance* TDFDefinitionBlock::findStaticInstance(uint32_t id) const {
  for (TDFStaticInstance* s : m_staticInstances)
    if (s->id() == id) return s;
  return nullptr;
}

TDFText* TDFDefinitionBlock::findText(uint32_t id) const {
  for (TDFText* t : m_texts)
    if (t->id() == id) return t;
  return nullptr;
}

bool TDFDefinitionBlock::isIdUsed(uint32_t id) const {
  return findStaticInstance(id) || findMessageModel(id) || findText(id);
}

bool TDFDefinitionBlock::matchesIdentification(const uint32_t* numbers, int count) const {
  if (count != static_cast<int>(m_identification.size())) return false;
  for (int i = 0; i < count; ++i)
    if (m_identification[static_cast<size_t>(i)] != numbers[i]) return false;
  return true;
}

TDFDefinitionBlock* TDFBlockList::findDefinitionBlock(const uint32_t* numbers, int count) const {
  for (TDFDefinitionBlock* b : *this)
    if (b->matchesIdentification(numbers, count)) return b;
  return nullptr;
}

// ---- the default factory ----

TDFFactory::~TDFFactory() = default;
TDFNote* TDFFactory::createNote() { return new TDFNote; }
TDFGlyph* TDFFactory::createGlyph() { return new TDFGlyph; }
TDFSynchronisation* TDFFactory::createSynchronisation() { return new TDFSynchronisation; }
TDFAction* TDFFactory::createAction() { return new TDFAction; }
TDFLoopStart* TDFFactory::createLoopStart() { return new TDFLoopStart; }
TDFLoopEnd* TDFFactory::createLoopEnd() { return new TDFLoopEnd; }
TDFInstance* TDFFactory::createInstance() { return new TDFInstance; }
TDFInstanceDelete* TDFFactory::createInstanceDelete() { return new TDFInstanceDelete; }
TDFDeleteAll* TDFFactory::createDeleteAll() { return new TDFDeleteAll; }
TDFReturn* TDFFactory::createReturn() { return new TDFReturn; }
TDFMessageCall* TDFFactory::createMessageCall() { return new TDFMessageCall; }
TDFMessage* TDFFactory::createMessage() { return new TDFMessage; }
TDFDefinitionBlock* TDFFactory::createDefinitionBlock() { return new TDFDefinitionBlock; }
TDFThreadInfo* TDFFactory::createThreadInfo() { return new TDFThreadInfo; }
TDFThread* TDFFactory::createThread() { return new TDFThread; }
TDFNewTrace* TDFFactory::createNewTrace() { return new TDFNewTrace; }
TDFExternalTrigger* TDFFactory::createExternalTrigger() { return new TDFExternalTrigger; }
TDFTriggerStart* TDFFactory::createTriggerStart() { return new TDFTriggerStart; }
TDFTriggerStop* TDFFactory::createTriggerStop() { return new TDFTriggerStop; }
TDFSource* TDFFactory::createSource() { return new TDFSource; }

TDFModel* TDFFactory::createModel(int modelKind, uint32_t id, const QString& name) {
  switch (modelKind) {
    case TDFModel::MessageModel: return createMessageModel(id, name);
    case TDFModel::StaticInstance: return createStaticInstance(id, nullptr, name);
    case TDFModel::Text: return createText(id, name);
    default: return nullptr;
  }
}

TDFMessageModel* TDFFactory::createMessageModel(uint32_t id, const QString& name) {
  return new TDFMessageModel(id, name);
}

TDFStaticInstance* TDFFactory::createStaticInstance(uint32_t id, TCFInstanceType* instanceType, const QString& name) {
  return new TDFStaticInstance(id, instanceType, name);
}

TDFText* TDFFactory::createText(uint32_t id, const QString& text) {
  return new TDFText(id, text);
}
