// The trace splitter.
#include "splitter.h"

#include "tdflinereader.h"

#include <QCoreApplication>

namespace {

QString trIn(const char* context, const char* text) { return QCoreApplication::translate(context, text); }

}  // namespace

TraceSplitter::TraceSplitter(TDF& db, const SplitSettings& settings, std::function<void(const QString&)> out,
                             std::function<void(const QString&)> err)
    : m_db(db), m_settings(settings), m_out(std::move(out)), m_err(std::move(err)) {}

TraceSplitter::~TraceSplitter() {
  if (m_file) closePart(false);
}

bool TraceSplitter::announce(const QString& path) {
  if (m_settings.studioLog.isEmpty()) return true;
  QFile log(m_settings.studioLog);
  if (!log.open(QIODevice::WriteOnly | QIODevice::Append)) {
    m_err(trIn("Error", "Error: can't open log file \"%1\"\n").arg(m_settings.studioLog));
    return false;
  }
  log.write("TDF " + path.toLocal8Bit() + "\n");
  return true;
}

qint64 TraceSplitter::partSize() {
  m_stream->flush();
  return m_file->pos();
}

bool TraceSplitter::startPart() {
  if (m_file) closePart(true);
  ++m_part;
  // The number is as wide as it needs: no part name is ever cut short.
  m_partName = m_settings.prefix + QString::asprintf("%04d", m_part) + ".tdf";
  m_file = std::make_unique<QFile>(m_partName);
  if (!m_file->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    m_err(trIn("Error", "Error: can't write file \"%1\".\n").arg(m_partName));
    m_file.reset();
    return false;
  }
  if (!announce(m_partName)) return false;
  if (m_settings.verbose) m_out(trIn("Verbose Mode", "Writting: \"%1\"\n").arg(m_partName));
  m_stream = std::make_unique<QTextStream>(m_file.get());
  m_writer = std::make_unique<TDFWriter>(*m_stream);
  m_writer->setDefaultBlock(m_db.definitionBlocks().first());
  m_unitWritten = m_timesOn = m_stepWritten = false;
  *m_stream << "NT ";
  m_writer->writeQuoted(QStringLiteral("tdfsplit#%1").arg(m_part));
  *m_stream << '\n';
  return true;
}

void TraceSplitter::closePart(bool followed) {
  m_writer.reset();
  m_stream->flush();
  m_stream.reset();
  const qint64 size = m_file->size();
  m_file->close();
  if (followed && m_settings.removeLast) {
    m_removedTotal += size;
    if (!m_file->remove())
      m_err(trIn("Warning", "Warning: can't remove file \"%1\"\n").arg(m_partName));
    else if (m_settings.verbose)
      m_out(trIn("Verbose Mode", "\"%1\":removed %2[%3] bytes (-remove_last)\n")
                .arg(m_partName)
                .arg(size)
                .arg(m_removedTotal));
  }
  m_file.reset();
}

void TraceSplitter::timeRecords(bool forced) {
  if (!m_settings.writeTime || !m_db.hasFirstTime()) return;
  m_writer->writeTimes = true;
  if (!m_db.timeUnit().isEmpty() && !m_unitWritten) {
    *m_stream << "TU ";
    m_writer->writeQuoted(m_db.timeUnit());
    *m_stream << '\n';
    m_unitWritten = true;
  }
  // TS is the reader's time step: each object's own time goes in its TM.
  if (forced || !m_stepWritten || m_db.timeStep() != m_lastStep) {
    *m_stream << "TS " << QString::number(m_db.timeStep()) << '\n';
    m_lastStep = m_db.timeStep();
    m_stepWritten = true;
  }
}

void TraceSplitter::writeTitle(const char* title) {
  *m_stream << "SA ";
  m_writer->writeQuoted(trIn("Title", title));
  *m_stream << '\n';
}

int TraceSplitter::split(const QString& tdfPath) {
  TDFLineReader reader;
  if (!reader.open(tdfPath)) {
    m_err(trIn("Error", "Error: can't open file \"%1\"\n").arg(tdfPath));
    return 1;
  }
  m_db.setFileName(tdfPath);
  if (!startPart()) return 1;
  QByteArray line;
  while (reader.readLine(line)) {
    // A restart would free every object the queue and the context still hold.
    if (line.startsWith("NT")) {
      m_err(trIn("Internal Error", "Internal Error: unhandled tdf_type case (%1)\n").arg(int(TDFObject::NewTrace)));
      return 3;
    }
    bool created = false;
    int status = 0;
    TDFObject* const before = m_db.objects().last();
    TDFObject* o = m_db.parseLine(line, &created, &status);
    timeRecords(false);
    // A thread's change of state is registered without being returned: it is
    // written here, and stays in the context (later records depend on it).
    if (!o && m_db.objects().last() != before && m_db.objects().last()->kind() == TDFObject::ThreadInfo)
      m_db.objects().last()->write(*m_writer);
    if (o && (created || status == 1)) {
      m_current = o;
      if (m_queued == int(m_queue.size()))
        if (int s = retireQueue()) return s;
      // Retiring the queue may have ended the object itself (a destructor's return).
      if (m_current) {
        o->write(*m_writer);
        m_queue[m_queued++] = o;
      }
      m_current = nullptr;
    } else if (o && status != 0) {
      o->write(*m_writer);
    }
    if (partSize() > m_settings.limitBytes) {
      if (int s = retireQueue()) return s;
      if (reader.position() < reader.size() && !cut()) return 1;
    }
  }
  closePart(false);
  return 0;
}

bool TraceSplitter::cut() {
  // The activation history of the instances would grow with the whole trace.
  for (TDFInstance* instance : m_db.instances()) instance->trimActivationToggles();
  writeTitle("NEXT TRACES");
  TDFInstance* current = m_writer->currentInstance();
  if (!startPart()) return false;
  timeRecords(true);
  for (TDFObject* o : m_db.objects()) o->write(*m_writer);
  writeTitle("PREV. TRACES");
  m_writer->setInstance(current);
  if (partSize() > m_settings.limitBytes) {
    m_err(trIn("Error", "Error: can't split traces: start context is bigger than size limit.\n"
                        "Error:tip: please increase size limit (-s parameter).\n"));
    return false;
  }
  return true;
}

int TraceSplitter::retireQueue() {
  int status = 0;
  for (int i = m_queued - 1; i >= 0 && status == 0; --i)
    if (TDFObject* o = m_queue[i]) {
      m_queue[i] = nullptr;
      status = retire(o);
    }
  m_queue.fill(nullptr);
  m_queued = 0;
  return status;
}

void TraceSplitter::destroy(TDFObject* object) {
  if (!object) return;
  for (TDFObject*& q : m_queue)
    if (q == object) q = nullptr;
  if (m_current == object) m_current = nullptr;
  m_db.takeObject(object);
  delete object;
}

void TraceSplitter::destroyAnnotated(TDFObject* object) {
  if (!object) return;
  if (TDFNote* note = object->note(); note && note->attached() == object) destroy(note);
  if (TDFGlyph* glyph = object->glyph(); glyph && glyph->attached() == object) destroy(glyph);
  destroy(object);
}

void TraceSplitter::dropMessage(TDFMessage* message) {
  if (!message) return;
  if (TDFMessageCall* call = message->call()) destroy(call);
  destroyAnnotated(message);
}

int TraceSplitter::retire(TDFObject* o) {
  switch (o->kind()) {
    case TDFObject::Message:
    case TDFObject::MessageCall:
    case TDFObject::Instance:
    case TDFObject::LoopStart:
      return 0;
    case TDFObject::Return: {
      TDFReturn* ret = o->asReturn();
      TDFMessage* message = ret->message();
      // A creation call and a destructor call stay with their instance.
      if (!message || message->isCreationCall() || ret->deletion()) return 0;
      dropMessage(message);
      destroyAnnotated(ret);
      return 0;
    }
    case TDFObject::InstanceDelete: {
      TDFInstanceDelete* deletion = o->asInstanceDelete();
      TDFInstance* instance = deletion->instance();
      TDFMessage* creation = instance ? instance->creatingMessage() : nullptr;
      TDFMessage* destructor = deletion->destructorReturn() ? deletion->destructorReturn()->message() : nullptr;
      std::vector<TDFMessage*> pending;
      if (instance && deletion->node()) {
        TDFListNode<TDFObject>* head = m_db.objects().head();
        for (TDFListNode<TDFObject>* n = deletion->node()->prev; n != head && n != deletion->node(); n = n->prev) {
          TDFMessage* m = n->item->asMessage();
          if (m && (m->source() == instance || m->target() == instance) && !m->returnObject() && !m->isCreationCall() &&
              m != creation && m != destructor)
            pending.push_back(m);
        }
      }
      for (TDFMessage* m : pending) dropMessage(m);
      for (TDFMessage* m : {creation, destructor}) {
        if (!m) continue;
        TDFReturn* ret = m->returnObject();
        dropMessage(m);
        destroyAnnotated(ret);
      }
      if (instance) {
        if (TDFNote* note = instance->note(); note && note->attached() == instance) destroy(note);
        for (TDFObject*& q : m_queue)
          if (q == instance) q = nullptr;
        // A creation call it made stays with the instance it created: in later
        // parts, which no longer hold the sender, it comes from the world.
        for (TDFObject* other : m_db.objects())
          if (TDFMessage* m = other->asMessage(); m && m->source() == instance) m->setSource(nullptr);
        // Other objects may still point at the ended instance: it is kept, unwritten.
        m_db.takeObject(instance);
        m_ended.emplace_back(instance);
      }
      destroy(deletion);
      return 0;
    }
    case TDFObject::Note: {
      TDFNote* note = o->asNote();
      TDFObject* owner = note->attached();
      if (owner && !owner->asInstance()) return 0;
      if (owner && owner->note() == note) owner->setNote(nullptr);
      destroy(note);
      return 0;
    }
    case TDFObject::Synchronisation:
    case TDFObject::Action:
      destroy(o);
      return 0;
    case TDFObject::LoopEnd:
      m_err(trIn("Error", "Error: Traces with loops cannot be splitted.\n"));
      return 1;
    default:
      m_err(trIn("Internal Error", "Internal Error: unhandled tdf_type case (%1)\n").arg(o->kind()));
      return 3;
  }
}
