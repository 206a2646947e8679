// The readable listing of a trace database.
#include "tdfdump.h"

#include "tdf.h"

namespace {

QString quoted(const QString& text) {
  QString out = text;
  out.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('"'), QLatin1String("\\\""));
  out.replace(QLatin1Char('\n'), QLatin1String("\\n"));
  return QLatin1Char('"') + out + QLatin1Char('"');
}

QString who(const TDFInstance* instance) {
  if (!instance) return QStringLiteral("world");
  return instance->text() + QLatin1Char('#') + QString::number(instance->dynamicId());
}

QString modelId(const TDFModel* model) {
  return model ? QString::number(model->id()) + QLatin1Char(':') + model->name() : QStringLiteral("-");
}

// The common tail: time, own style and own link.
QString common(const TDFObject* o) {
  QString s = QStringLiteral(" time=") + QString::number(o->time());
  if (o->ownStyle()) s += QStringLiteral(" style=") + QString::number(o->ownStyle()->id());
  if (!o->linkText().isEmpty()) s += QStringLiteral(" link=") + quoted(o->linkText());
  return s;
}

QString attachedTo(const TDFObject* o) {
  if (!o) return QStringLiteral("nothing");
  if (const TDFInstance* i = const_cast<TDFObject*>(o)->asInstance()) return who(i);
  if (const TDFMessage* m = const_cast<TDFObject*>(o)->asMessage())
    return QStringLiteral("message ") + modelId(m->model()) + QLatin1Char('@') + QString::number(m->time());
  if (const TDFReturn* r = const_cast<TDFObject*>(o)->asReturn())
    return QStringLiteral("return @") + QString::number(r->time());
  return QString::fromLatin1(TDFObject::kindName(o->kind()) ? TDFObject::kindName(o->kind()) : "object");
}

QString threadName(const TDFThread* t) {
  return t ? QString::number(t->threadId) + QLatin1Char(':') + t->name : QStringLiteral("-");
}

}  // namespace

QString TDFDump::describe(const TDFObject* object, const TDF&) {
  TDFObject* o = const_cast<TDFObject*>(object);
  switch (o->kind()) {
    case TDFObject::Message: {
      const TDFMessage* m = o->asMessage();
      QString s = QStringLiteral("message ") + who(m->source()) + QStringLiteral(" -> ") + who(m->target()) +
                  QStringLiteral(" model=") + modelId(m->model());
      if (!m->displayText().isEmpty()) s += QLatin1Char(' ') + quoted(m->displayText());
      if (m->call()) s += QStringLiteral(" call=") + QString::number(m->call()->callId());
      if (m->isCreationCall()) s += QStringLiteral(" creates");
      s += m->returnObject() ? QStringLiteral(" returned") : QStringLiteral(" open");
      return s + common(m) + QStringLiteral(" heap=") + QString::number(m->heapSize()) + QStringLiteral(" thread=") +
             threadName(m->thread());
    }
    case TDFObject::MessageCall: {
      const TDFMessageCall* c = o->asMessageCall();
      const TDFMessage* m = c->message();
      return QStringLiteral("call ") + QString::number(c->callId()) + QStringLiteral(" model=") +
             modelId(m ? m->model() : nullptr) + QStringLiteral(" from ") + who(m ? m->source() : nullptr) +
             (m && m->isIncomplete() ? QStringLiteral(" incomplete") : QString()) + common(c) +
             QStringLiteral(" heap=") + QString::number(c->heapSize());
    }
    case TDFObject::Return: {
      const TDFReturn* r = o->asReturn();
      const TDFMessage* m = r->message();
      return QStringLiteral("return model=") + modelId(m ? m->model() : nullptr) + QStringLiteral(" from ") +
             who(m ? m->target() : nullptr) + QStringLiteral(" to ") + who(m ? m->source() : nullptr) + common(r) +
             QStringLiteral(" heap=") + QString::number(r->heapSize()) + QStringLiteral(" thread=") +
             threadName(m ? m->thread() : nullptr);
    }
    case TDFObject::Instance: {
      const TDFInstance* i = o->asInstance();
      QString s = QStringLiteral("instance ") + who(i);
      if (const TDFStaticInstance* st = i->staticInstance())
        s += QStringLiteral(" static=") + QString::number(st->id()) + QStringLiteral(" occurrence=") +
             QString::number(i->occurrence());
      else
        s += QStringLiteral(" modeless");
      if (i->creatingMessage()) s += QStringLiteral(" created-by-message");
      return s + common(i) + QStringLiteral(" ended=") + (i->hasEnded() ? QStringLiteral("yes") : QStringLiteral("no"));
    }
    case TDFObject::InstanceDelete: {
      const TDFInstanceDelete* d = o->asInstanceDelete();
      QString s = QStringLiteral("delete ") + who(d->instance());
      if (d->destructorReturn() && d->destructorReturn()->message())
        s += QStringLiteral(" destructor=") + modelId(d->destructorReturn()->message()->model());
      return s + common(d);
    }
    case TDFObject::DeleteAll:
      return QStringLiteral("delete-all ") + QString::number(o->asDeleteAll()->instances().count()) +
             QStringLiteral(" instances") + common(o);
    case TDFObject::Note: {
      const TDFNote* n = o->asNote();
      return QStringLiteral("note ") + quoted(n->fullText()) + QStringLiteral(" on ") + attachedTo(n->attached()) +
             common(n);
    }
    case TDFObject::Glyph: {
      const TDFGlyph* g = o->asGlyph();
      return QStringLiteral("glyph ") + QString::number(g->glyphKind() ? g->glyphKind()->id : 0) + QLatin1Char(' ') +
             quoted(g->fullText()) + QStringLiteral(" on ") + attachedTo(g->attached()) + common(g);
    }
    case TDFObject::Synchronisation: {
      const TDFSynchronisation* y = o->asSynchronisation();
      QStringList names;
      for (TDFInstance* i : y->instances()) names << who(i);
      return QStringLiteral("synchronisation ") + quoted(y->text()) + QStringLiteral(" [") +
             names.join(QStringLiteral(", ")) + QLatin1Char(']') + common(y);
    }
    case TDFObject::Action: {
      const TDFAction* a = o->asAction();
      return QStringLiteral("action ") + quoted(a->text()) + QStringLiteral(" on ") + who(a->instance()) + common(a);
    }
    case TDFObject::LoopStart: {
      const TDFLoopStart* l = o->asLoopStart();
      return QStringLiteral("loop ") + l->loopId() + QLatin1Char(' ') + quoted(l->displayText()) +
             QStringLiteral(" iterations=") + QString::number(l->iterations()) + QStringLiteral(" on ") +
             who(l->instance()) + common(l);
    }
    case TDFObject::LoopEnd: {
      const TDFLoopEnd* l = o->asLoopEnd();
      return QStringLiteral("loop-end ") + (l->loopStart() ? l->loopStart()->loopId() : QStringLiteral("-")) +
             QStringLiteral(" on ") + who(l->instance()) + common(l);
    }
    case TDFObject::ThreadInfo: {
      const TDFThreadInfo* t = o->asThreadInfo();
      return QStringLiteral("thread ") + threadName(t->thread()) + QStringLiteral(" state=") +
             QString::number(t->stateId()) + QStringLiteral(" priority=") + QString::number(t->priority()) + common(t);
    }
    case TDFObject::NewTrace: return QStringLiteral("restart");
    case TDFObject::ExternalTrigger: return QStringLiteral("external-trigger") + common(o);
    case TDFObject::TriggerStart:
      return QStringLiteral("trigger-start on ") + who(o->asTriggerStart()->instance()) + common(o);
    case TDFObject::TriggerStop:
      return QStringLiteral("trigger-stop on ") + who(o->asTriggerStop()->instance()) + common(o);
    default: return QStringLiteral("object ") + QString::number(o->kind());
  }
}

QStringList TDFDump::lines(const TDF& database) {
  QStringList out;
  for (TDFDefinitionBlock* b : database.definitionBlocks()) {
    QStringList ids;
    for (uint32_t id : b->identification()) ids << QString::number(id);
    out << QStringLiteral("block ") + ids.join(QLatin1Char(' ')) + QStringLiteral(" source=") +
               (b->source() ? quoted(b->source()->fileName) : QStringLiteral("-")) + QStringLiteral(" instances=") +
               QString::number(b->staticInstances().count()) + QStringLiteral(" models=") +
               QString::number(b->messageModelCount()) + QStringLiteral(" texts=") + QString::number(b->texts().count());
  }
  for (TDFObject* o : database.objects()) out << describe(o, database);
  return out;
}

QStringList TDFDump::carriedLines(const TDF& database) {
  QStringList out;
  for (TDFObject* o : database.objects())
    if (o->kind() != TDFObject::Glyph && o->kind() != TDFObject::NewTrace) out << describe(o, database);
  return out;
}
