// The trace writer and the records each kind of trace object writes.
#include "tdfwriter.h"

#include "tdf.h"
#include "tdfobjects.h"

TDFWriter::TDFWriter(QTextStream& stream) : m_stream(stream) {}

void TDFWriter::writeNumber(uint32_t value) {
  if (value <= 999999) {
    m_stream << value;
    return;
  }
  char text[16];
  int n = std::snprintf(text, sizeof text, "%x", value);
  if (text[0] >= 'a' && text[0] <= 'f') m_stream << '0';
  m_stream << QLatin1StringView(text, n) << 'h';
}

bool TDFWriter::setBlock(TDFDefinitionBlock* block) {
  if (!block || block == m_currentBlock) return false;
  m_currentBlock = block;
  auto known = m_written.constFind(block);
  if (known != m_written.constEnd()) {
    m_stream << "CS " << *known << '\n';
    return true;
  }
  const int sf = m_nextSF++;
  m_written.insert(block, sf);
  m_stream << "SF " << sf;
  for (uint32_t id : block->identification()) {
    m_stream << ' ';
    writeNumber(id);
  }
  m_stream << '\n';
  return true;
}

void TDFWriter::ensureBlock() {
  if (!m_currentBlock) setBlock(m_defaultBlock);
}

bool TDFWriter::setInstance(TDFInstance* instance) {
  if (instance == m_currentInstance) return false;
  m_currentInstance = instance;
  m_stream << "CI ";
  if (instance)
    writeNumber(instance->dynamicId());
  else
    m_stream << '0';
  m_stream << '\n';
  return true;
}

void TDFWriter::writeQuoted(const QString& text) {
  // Quotes and backslashes are escaped; a line feed, which would end the
  // record, is written as \n (the reader takes it as the letter n).
  QString out;
  out.reserve(text.size() + 2);
  out += QLatin1Char('"');
  for (QChar c : text) {
    if (c == QLatin1Char('"') || c == QLatin1Char('\\')) {
      out += QLatin1Char('\\');
      out += c;
    } else if (c == QLatin1Char('\n')) {
      out += QLatin1String("\\n");
    } else if (c != QChar(0)) {
      out += c;
    }
  }
  out += QLatin1Char('"');
  m_stream << out;
}

void TDFWriter::writeLink(const TDFObject* object) {
  if (object->linkText().isEmpty()) return;
  m_stream << "LK ";
  writeQuoted(object->link());
  m_stream << '\n';
}

void TDFWriter::writeStyle(const TDFObject* object) {
  TCFStyle* style = object->ownStyle();
  if (!style) return;
  // The reader looks styles up in the configuration of the current block.
  ensureBlock();
  m_stream << "ST " << style->id() << '\n';
}

namespace {
// A 64-bit value as the reader takes it: one number, or the high and low words.
void writeWide(TDFWriter& w, uint64_t value) {
  if (value >> 32) {
    w.writeNumber(static_cast<uint32_t>(value >> 32));
    w.stream() << ' ';
  }
  w.writeNumber(static_cast<uint32_t>(value));
}
}  // namespace

void TDFWriter::writeTime(const TDFObject* object) {
  if (!writeTimes) return;
  m_stream << "TM ";
  writeWide(*this, object->time());
  m_stream << '\n';
}

void TDFWriter::writeHeapSize(const TDFObject* object) {
  if (object->heapSize() == m_heapSize) return;
  m_heapSize = object->heapSize();
  m_stream << "HS ";
  writeWide(*this, m_heapSize);
  m_stream << '\n';
}

bool TDFWriter::introduceThread(const TDFThread* thread) {
  if (m_threads.contains(thread)) return false;
  m_threads.insert(thread);
  return true;
}

void TDFWriter::writeTextReference(const TDFTextObject* object) {
  if (const TDFText* text = object->staticText())
    m_stream << text->id();
  else
    writeQuoted(object->text());
}

namespace {
void writeLST(TDFWriter& w, const TDFObject* o) {
  w.writeLink(o);
  w.writeStyle(o);
  w.writeTime(o);
}
}  // namespace

void TDFWriter::writeNote(TDFNote* note) {
  if (note->staticText()) setBlock(note->staticText()->block());
  writeLST(*this, note);
  m_stream << "NO ";
  writeTextReference(note);
  // A note with a text of the block may carry its own text too.
  if (note->staticText() && !note->displayText().isEmpty()) {
    m_stream << ' ';
    writeQuoted(note->displayText());
  }
  m_stream << '\n';
}

void TDFWriter::writeAll(const TDF& database) {
  if (!m_defaultBlock) m_defaultBlock = database.definitionBlocks().first();
  for (TDFObject* o : database.objects()) o->write(*this);
}

// ---- what each kind writes ----

void TDFNote::write(TDFWriter& w) {
  if (!isInstanceNote()) return;
  w.writeNote(this);
  // CI is written even when the instance is already current: it attaches the note.
  TDFInstance* instance = attached() ? attached()->asInstance() : nullptr;
  w.stream() << "CI ";
  if (instance)
    w.writeNumber(instance->dynamicId());
  else
    w.stream() << '0';
  w.stream() << '\n';
  w.noteCurrentInstance(instance);
}

void TDFAction::write(TDFWriter& w) {
  if (staticText()) w.setBlock(staticText()->block());
  writeLST(w, this);
  w.stream() << "AC ";
  w.writeTextReference(this);
  w.stream() << ' ';
  if (m_instance)
    w.writeNumber(m_instance->dynamicId());
  else
    w.stream() << '0';
  w.stream() << '\n';
}

void TDFSynchronisation::write(TDFWriter& w) {
  if (staticText()) w.setBlock(staticText()->block());
  writeLST(w, this);
  w.stream() << "SY ";
  w.writeTextReference(this);
  for (TDFInstance* i : m_instances) {
    w.stream() << ' ';
    if (i)
      w.writeNumber(i->dynamicId());
    else
      w.stream() << '0';
  }
  w.stream() << '\n';
}

void TDFInstance::write(TDFWriter& w) {
  if (m_creatingMessage) m_creatingMessage->writeRecord(w);
  if (m_staticInstance) {
    w.setBlock(m_staticInstance->block());
    writeLST(w, this);
    w.stream() << "NI ";
    w.writeNumber(m_staticInstance->id());
    w.stream() << ' ';
    w.writeNumber(m_dynamicId);
    if (m_explicitName) {
      w.stream() << ' ';
      w.writeQuoted(displayText());
    }
    w.stream() << '\n';
  }
  // Its NI (or the ME that created it) made it current.
  w.noteCurrentInstance(this);
}

void TDFMessageCall::write(TDFWriter& w) {
  TDFMessage* m = m_message;
  if (m && m->model()) w.setBlock(m->model()->block());
  w.writeTime(this);
  // The style of a called message is taken by MC, not by the ME that completes it.
  if (m && m->ownStyle()) w.writeStyle(m);
  TDFInstance* source = m ? m->source() : nullptr;
  // A call from the world needs the world current: MC cannot name it.
  if (!source) w.setInstance(nullptr);
  w.writeHeapSize(this);
  w.stream() << "MC " << m_callId;
  if (m && m->model()) w.stream() << ' ' << m->model()->id();
  if (source && source != w.currentInstance()) {
    w.stream() << ' ';
    w.writeNumber(source->dynamicId());
  }
  w.stream() << '\n';
}

void TDFMessage::write(TDFWriter& w) {
  // The NI of the instance it created writes it, just before itself.
  if (isCreationCall()) return;
  writeRecord(w);
}

void TDFMessage::writeRecord(TDFWriter& w) {
  w.setInstance(m_source);
  if (note()) w.writeNote(note());
  if (m_model) w.setBlock(m_model->block());
  writeLST(w, this);
  w.writeHeapSize(this);
  w.stream() << "ME ";
  w.writeNumber(m_model ? m_model->id() : 0);
  w.stream() << ' ';
  if (m_target)
    w.writeNumber(m_target->dynamicId());
  else
    w.stream() << '0';
  if (m_call) w.stream() << ' ' << m_call->callId();
  if (!m_text.isEmpty()) {
    w.stream() << ' ';
    w.writeQuoted(m_text);
  }
  w.stream() << '\n';
  w.noteCurrentInstance(m_target);
}

void TDFReturn::write(TDFWriter& w) {
  TDFMessageModel* model = m_message ? m_message->model() : nullptr;
  if (model) w.setBlock(model->block());
  writeLST(w, this);
  w.writeHeapSize(this);
  w.stream() << "MR";
  if (model) {
    w.stream() << ' ';
    w.writeNumber(model->id());
  }
  w.stream() << '\n';
  if (m_message) w.noteCurrentInstance(m_message->source());
}

void TDFInstanceDelete::write(TDFWriter& w) {
  TDFMessageModel* destructor =
      m_destructorReturn && m_destructorReturn->message() ? m_destructorReturn->message()->model() : nullptr;
  if (destructor) w.setBlock(destructor->block());
  writeLST(w, this);
  w.stream() << "DI ";
  w.writeNumber(m_instance ? m_instance->dynamicId() : 0);
  if (destructor) w.stream() << ' ' << destructor->id();
  w.stream() << '\n';
  if (m_instance == w.currentInstance()) w.noteCurrentInstance(nullptr);
}

void TDFLoopStart::write(TDFWriter& w) {
  writeLST(w, this);
  w.setInstance(m_instance);
  w.stream() << "LS " << m_iterations << '\n';
}

void TDFLoopEnd::write(TDFWriter& w) {
  writeLST(w, this);
  w.setInstance(m_instance);
  w.stream() << "LE\n";
}

void TDFExternalTrigger::write(TDFWriter& w) {
  w.writeTime(this);
  w.stream() << "ET\n";
}

void TDFTriggerStart::write(TDFWriter& w) {
  w.writeTime(this);
  w.setInstance(m_instance);
  w.stream() << "GA\n";
}

void TDFTriggerStop::write(TDFWriter& w) {
  w.writeTime(this);
  w.setInstance(m_instance);
  w.stream() << "GS\n";
}

// Returns pair with calls of the current thread: the thread records go out
// with the calls, or the calls of two threads would mix.
void TDFThreadInfo::write(TDFWriter& w) {
  if (!m_thread) return;
  w.ensureBlock();
  w.writeTime(this);
  w.stream() << "TI ";
  w.writeNumber(m_thread->threadId);
  w.stream() << ' ' << m_stateId << ' ';
  w.writeNumber(m_priority);
  if (w.introduceThread(m_thread) && !m_thread->name.isEmpty()) {
    w.stream() << ' ';
    w.writeQuoted(m_thread->name);
  }
  w.stream() << '\n';
}

// Instances it ended would otherwise live on (and take the ids of new ones).
void TDFDeleteAll::write(TDFWriter& w) {
  w.writeStyle(this);
  w.writeTime(this);
  w.stream() << "DA\n";
  w.noteCurrentInstance(nullptr);
}
