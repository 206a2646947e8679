// The dynamic records and the annotations: what each creates in the trace
// database, how it uses the reading state, and its messages.
#include "testkit.h"

namespace {

class RecordsTest : public TraceTest {
protected:
  void SetUp() override {
    feed(kTestBlock);
    feed("SF 1 10 20\n");
  }
};

TEST_F(RecordsTest, ACallIsCompletedByItsMessageOnce) {
  feed("NI 33 1\n");
  bool created = false;
  TDFObject* call = db->parseLine("MC 5 3\n", &created);
  ASSERT_TRUE(call && call->asMessageCall());
  EXPECT_TRUE(created);
  EXPECT_TRUE(call->asMessageCall()->message()->isIncomplete());
  EXPECT_EQ(db->messages().count(), 0);
  TDFObject* done = feed("ME 3 7 5 \"hang up\"\n");
  ASSERT_TRUE(done && done->asMessage());
  TDFMessage* m = done->asMessage();
  EXPECT_EQ(m, call->asMessageCall()->message());
  EXPECT_FALSE(m->isIncomplete());
  EXPECT_EQ(m->source(), instance(1));
  ASSERT_TRUE(m->target());
  EXPECT_EQ(m->target()->dynamicId(), 7u);
  EXPECT_EQ(m->target()->text(), QStringLiteral("obj0:?"));
  EXPECT_TRUE(m->isCreationCall());
  EXPECT_EQ(m->text(), QStringLiteral("hang up"));
  EXPECT_EQ(db->currentInstance(), m->target());
  EXPECT_TRUE(caught.messages.isEmpty()) << qPrintable(caught.messages.join('\n'));
  feed("ME 3 7 5\n");
  EXPECT_EQ(caught.messages, QStringList({"error:17:message completion on a complete message."}));
  feed("ME 3 7 9\nMC 6 2\nME 3 7 6\n");
  EXPECT_EQ(caught.messages.mid(1), QStringList({"error:18:message completion without message call",
                                                 "error:20:message completion model doesn't match call model."}));
}

TEST_F(RecordsTest, AMessageToNobodyReturnsOnItsThreadAndBlock) {
  feed("NI 33 1\nME 2 0\n");
  EXPECT_EQ(db->currentInstance(), nullptr);
  TDFObject* r = feed("MR\n");
  ASSERT_TRUE(r && r->asReturn());
  EXPECT_EQ(r->asReturn()->message()->target(), nullptr);
  EXPECT_EQ(db->currentInstance(), instance(1));
  EXPECT_TRUE(db->openMessages().isEmpty());
  feed("MR\n");
  EXPECT_EQ(caught.messages, QStringList({"error:17:can't found corresponding message for return."}));
}

TEST_F(RecordsTest, ReturnsPairWithTheNewestOpenCallOfTheirModel) {
  feed("CI 0\nME 2 1\nME 2 1\nME 3 1\nMR 2\n");
  EXPECT_EQ(caught.messages, QStringList());
  TDFListIterator<TDFMessage> it(db->messages());
  TDFMessage* outer = it.current();
  it.next();
  TDFMessage* inner = it.current();
  it.next();
  TDFMessage* other = it.current();
  EXPECT_EQ(outer->returnObject(), nullptr);
  EXPECT_NE(inner->returnObject(), nullptr);
  EXPECT_EQ(other->returnObject(), nullptr);
}

TEST_F(RecordsTest, AttachesPendingNotesToTheNextInstanceOrMessage) {
  feed("NI 33 1\nNO \"on the message\"\nME 2 1\n");
  TDFMessage* m = db->messages().last();
  ASSERT_TRUE(m->note());
  EXPECT_EQ(m->note()->attached(), m);
  EXPECT_FALSE(m->note()->isInstanceNote());
  TDFObject* note = feed("NO 40 \"extra\"\nCI 1\n");
  ASSERT_TRUE(note && note->asNote());
  EXPECT_EQ(note->asNote()->attached(), instance(1));
  EXPECT_EQ(note->text(), QStringLiteral("ringing"));
  EXPECT_EQ(note->asNote()->fullText(), QStringLiteral("ringing extra"));
  feed("NO \"dropped\"\nMR\n");
  EXPECT_EQ(db->notes().count(), 2);
  EXPECT_EQ(db->pendingNote(), nullptr);
  feed("NO \"first\"\nNO \"second\"\n");
  EXPECT_EQ(caught.messages, QStringList({"warning:22:pending note while reading new one (ignore previous)."}));
}

TEST_F(RecordsTest, DecodesANoteInTheCodecItNames) {
  feed("NI 33 1\n");
  db->parseLine(QByteArray("NO \"ISO-8859-1\" \"caf\xE9\"\n"));
  TDFObject* note = feed("CI 1\n");
  ASSERT_TRUE(note);
  EXPECT_EQ(note->text(), QString::fromUtf8("caf\xC3\xA9"));
  feed("NO \"no-such-codec\" \"x\"\nCI 1\n");
  EXPECT_EQ(caught.messages, QStringList({"error:17:Unknown text codec 'no-such-codec'"}));
  TDFObject* plain = feed("NO \"just a text\"\nCI 1\n");
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->text(), QStringLiteral("just a text"));
}

TEST_F(RecordsTest, NamesInstancesByOccurrenceAndKeepsCountingAfterARestart) {
  feed("NI 34 1\nNI 34 2\nME 1 8\nME 1 9\n");
  EXPECT_EQ(instance(1)->text(), QStringLiteral("Phone_0"));
  EXPECT_EQ(instance(2)->text(), QStringLiteral("Phone_1"));
  EXPECT_EQ(instance(8)->text(), QStringLiteral("obj0:?"));
  EXPECT_EQ(instance(9)->text(), QStringLiteral("obj1:?"));
  TDFObject* restart = feed("NT\n");
  ASSERT_TRUE(restart);
  EXPECT_EQ(restart->kind(), TDFObject::NewTrace);
  EXPECT_EQ(db->definitionBlocks().count(), 1);
  feed("CS 1\n");
  EXPECT_EQ(caught.messages, QStringList({"error:19:definition block not found (CS)"}));
  feed("SF 1 10 20\nNI 34 3\nNI 33 4 \"named\"\n");
  EXPECT_EQ(instance(3)->text(), QStringLiteral("Phone_2"));
  EXPECT_EQ(instance(4)->text(), QStringLiteral("named"));
}

TEST_F(RecordsTest, BindsAMessageTargetWhenItsInstanceIsAnnounced) {
  feed("CI 0\nME 1 5\n");
  int status = -1;
  bool created = true;
  TDFObject* o = db->parseLine("NI 34 5\n", &created, &status);
  ASSERT_EQ(o, instance(5));
  EXPECT_EQ(status, 1);
  EXPECT_FALSE(created);
  EXPECT_EQ(instance(5)->text(), QStringLiteral("Phone_0"));
  EXPECT_TRUE(instance(5)->isActive());
  db->parseLine("NI 34 5\n", &created, &status);
  EXPECT_EQ(status, 2);
  EXPECT_EQ(instance(5)->occurrence(), 1);
}

TEST_F(RecordsTest, DeletesInstancesOneByOneOrAll) {
  feed("NI 33 1\nNI 34 2\nNI 34 3\nCI 1\nME 3 2\nMR\nDI 2 3\n");
  TDFInstanceDelete* d = db->deletions().last()->asInstanceDelete();
  ASSERT_TRUE(d);
  EXPECT_EQ(d->instance(), instance(2));
  ASSERT_TRUE(d->destructorReturn());
  EXPECT_EQ(d->time(), d->destructorReturn()->time());
  EXPECT_TRUE(instance(2)->hasEnded());
  TDFObject* all = feed("DA\n");
  ASSERT_TRUE(all && all->asDeleteAll());
  EXPECT_EQ(all->asDeleteAll()->instances().count(), 2);
  EXPECT_EQ(all->asDeleteAll()->instances().first(), instance(1));
  EXPECT_TRUE(instance(3)->hasEnded());
  // A new instance may take an ended one's dynamic id.
  feed("NI 34 2\n");
  EXPECT_FALSE(instance(2)->hasEnded());
  EXPECT_TRUE(instance(2)->previous()->hasEnded());
}

TEST_F(RecordsTest, StampsObjectsWithTimeAndStep) {
  feed("TU \"ns\"\nTM 1 5\nTS 10\nNI 33 1\nCI 0\nME 1 1\n");
  EXPECT_EQ(instance(1)->time(), (uint64_t(1) << 32) + 5);
  EXPECT_EQ(db->messages().last()->time(), (uint64_t(1) << 32) + 15);
  EXPECT_EQ(db->timeUnitCode(), TDF::Nanoseconds);
  EXPECT_EQ(db->formatTime(1500), QStringLiteral("1500 ns"));
}

TEST_F(RecordsTest, ReadsActionsOnlyAtTheirEnd) {
  feed("NI 33 1\nBA \"x\" 0\nNI 33 2\nzz\nBA 40 1\nEA\n");
  EXPECT_TRUE(db->actions().isEmpty());
  EXPECT_TRUE(db->inActionMode());
  EXPECT_EQ(instance(2), nullptr);
  TDFObject* o = feed("EA\n");
  ASSERT_TRUE(o && o->asAction());
  EXPECT_EQ(o->text(), QStringLiteral("ringing"));
  EXPECT_EQ(o->asAction()->instance(), instance(1));
  EXPECT_TRUE(caught.messages.isEmpty()) << qPrintable(caught.messages.join('\n'));
  feed("AC 99 1\nEA\n");
  EXPECT_EQ(caught.messages, QStringList({"error:21:can't retrieve text id for action in definition block.",
                                          "error:22:unknown opcode or unexpected opcode"}));
}

TEST_F(RecordsTest, NumbersNestedLoops) {
  feed("NI 33 1\nLS 3\nLS 2\nLE\nLS 1\nLE\nLE\n");
  QStringList ids, names;
  for (TDFLoopStart* l : db->loopStarts()) ids << l->loopId();
  EXPECT_EQ(ids, QStringList({"1", "1.1", "1.2"}));
  EXPECT_EQ(db->loopStarts().first()->displayText(), QStringLiteral("Loop1:3"));
  EXPECT_EQ(db->loopStarts().first()->loopEnd(), db->loopEnds().last());
  EXPECT_EQ(db->loopStarts().first()->firstObject(), db->loopStarts().at(1));
  feed("LE\n");
  EXPECT_EQ(caught.messages, QStringList({"error:21:can't found loop start for this end loop."}));
}

TEST_F(RecordsTest, SynchronisesLiveInstancesAndTheWorld) {
  feed("NI 33 1\nNI 34 2\nNI 34 3\nDI 3\n");
  TDFObject* o = feed("SY \"meet\" 1 1 3 77\n");
  ASSERT_TRUE(o && o->asSynchronisation());
  QStringList names;
  for (TDFInstance* i : o->asSynchronisation()->instances()) names << (i ? i->text() : QStringLiteral("world"));
  EXPECT_EQ(names, QStringList({"obj0:prog.c", "world"}));
  EXPECT_EQ(caught.messages, QStringList({"error:18:instance 1 already included into synchronisation.",
                                          "error:18:instance 3 is destroyed at synchronisation time."}));
  TDFObject* all = feed("SA 41\n");
  ASSERT_TRUE(all && all->asSynchronisation());
  EXPECT_EQ(all->asSynchronisation()->instances().count(), 2);
  EXPECT_EQ(all->text(), QStringLiteral("busy"));
}

TEST_F(RecordsTest, FollowsTheRunningThread) {
  feed("TI 1 2 0\n");
  EXPECT_EQ(db->currentThread(), nullptr);
  feed("TI 1 1 0 \"main\"\nTI 2 1 3 \"worker\"\n");
  EXPECT_EQ(db->currentThread()->name, QStringLiteral("worker"));
  feed("TI 2 2 3\n");
  EXPECT_EQ(db->currentThread()->name, QStringLiteral("main"));
  EXPECT_EQ(db->threads().count(), 2);
  EXPECT_EQ(db->threads().last()->colorIndex, 1);
  // A return pairs only with a call of the current thread.
  feed("NI 33 1\nCI 0\nME 1 1\nTI 2 1 3\nMR 1\n");
  EXPECT_EQ(caught.messages, QStringList({"error:22:can't found corresponding message for return."}));
  feed("TI 1 1 0\nMR 1\nTI 1 9 0\n");
  EXPECT_EQ(caught.messages.mid(1), QStringList({"error:25:can't retrieve thread model"}));
}

TEST_F(RecordsTest, TakesTriggersOnlyInExternalTriggerMode) {
  feed("GA\nET\nGS\nGA\nGS\nET\nGA\n");
  EXPECT_EQ(caught.messages, QStringList({"error:14:GA opcode cannot be used: not in external trigger mode (ET)",
                                          "error:16:GS opcode cannot be used prior GA one",
                                          "error:19:ET opcode already seen in traces",
                                          "error:20:GA opcode already seen in traces"}));
  EXPECT_TRUE(db->inExternalTriggerMode());
  EXPECT_TRUE(db->triggerStart() && db->triggerStop());
}

TEST_F(RecordsTest, GivesGlyphsTheirKindAndText) {
  feed("NI 33 1\nGL 7 41 \"more\"\nCI 1\nGL 8\n");
  ASSERT_EQ(db->glyphs().count(), 1);
  EXPECT_EQ(db->glyphs().first()->glyphKind()->name, QStringLiteral("failed"));
  EXPECT_EQ(db->glyphs().first()->fullText(), QStringLiteral("busy more"));
  EXPECT_EQ(caught.messages, QStringList({"error:17:can't retrieve glyph model"}));
}

TEST_F(RecordsTest, CountsActivationsOfNestedCalls) {
  feed("NI 33 1\nNI 33 2\nCI 1\nME 1 2\nME 2 1\nMR\nMR\n");
  EXPECT_EQ(instance(2)->activationToggles().size(), 2u);
  EXPECT_FALSE(instance(2)->isActive());
  EXPECT_EQ(instance(2)->activationDepth(), 0);
  EXPECT_TRUE(caught.messages.isEmpty()) << qPrintable(caught.messages.join('\n'));
}

TEST_F(RecordsTest, ACreatingCallCountsOnceWhenItsTargetIsAnnouncedAfterIt) {
  // The call creates instance 3 before NI binds it: its return is the one toggle of 3.
  feed("NI 33 1\nNI 34 2\nCI 2\nME 2 3\nNI 34 3\nMR\n");
  TDFInstance* created = instance(3);
  ASSERT_NE(created->creatingMessage(), nullptr);
  ASSERT_EQ(created->activationToggles().size(), 1u);
  EXPECT_NE(created->activationToggles()[0]->asReturn(), nullptr);
  EXPECT_FALSE(created->isActive());
  EXPECT_EQ(created->activationDepth(), 0);
}

TEST_F(RecordsTest, ClearingEverythingForgetsDefinitionsAndCounters) {
  feed("NI 33 1\nNO \"pending\"\nMC 1 2\nzz\n");
  db->clear(false);
  EXPECT_TRUE(db->definitionBlocks().isEmpty());
  EXPECT_TRUE(db->objects().isEmpty());
  EXPECT_EQ(db->pendingNote(), nullptr);
  EXPECT_EQ(db->errorCount(), 0);
  EXPECT_EQ(db->lineCounter(), 0);
  EXPECT_EQ(db->configuration(), nullptr);
}

}  // namespace
