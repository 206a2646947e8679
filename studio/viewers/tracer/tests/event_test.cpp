// Trace events, filters and triggers on the heating sample's trace: the
// matching rules, the saved form read back through the resource reader, what
// filters and triggers hide from the diagram, and the editor and trigger
// dialogs driven without running them.
#include "fake_studio.h"

#include "qdtevent.h"
#include "qdteventdialog.h"
#include "qdtracer.h"
#include "qdtsearchdialog.h"
#include "qdtslot.h"
#include "qdttoolbar.h"
#include "qdtview.h"
#include "tdf.h"
#include "tdfobjects.h"
#include "toolkit/qdres.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

const QString kData = QStringLiteral(TRACER_DATA);
const QString kTsf = kData + QStringLiteral("/heating.tsf");
const QString kTdf = kData + QStringLiteral("/heating.tdf");

class Events : public testing::Test {
protected:
  static void SetUpTestSuite() {
    installFakeStudio();
    QDTracer::interactive = false;
    QDTEventList::interactive = false;
  }
  void SetUp() override {
    window = std::make_unique<QDTracer>(0, QStringList{kTsf}, QStringList{kTdf});
    ASSERT_FALSE(window->staticLoadFailed());
    ASSERT_EQ(window->view()->arrowCount(), 96);
    QDTEvent::setErrorHandler([this](const QString& where, const QString& text) { errors << where + text; });
  }
  void TearDown() override { QDTEvent::setErrorHandler({}); }

  // The messages of the trace (calls, in order).
  std::vector<TDFMessage*> messages() const {
    std::vector<TDFMessage*> out;
    for (TDFObject* o : window->database()->objects())
      if (TDFMessage* m = o->asMessage()) out.push_back(m);
    return out;
  }
  TDFMessage* firstCall(const QString& name) const {
    for (TDFMessage* m : messages())
      if (QDTEvent::labelOf(m) == name) return m;
    return nullptr;
  }
  int callsOf(const QString& name) const {
    int n = 0;
    for (TDFMessage* m : messages()) n += QDTEvent::labelOf(m) == name;
    return n;
  }
  static QDTEvent* messageEvent(const QString& name, int code, const QString& pattern, bool wildcard = true) {
    auto* e = new QDTEvent;
    e->name = name;
    e->useWildcard = wildcard;
    e->messageGroup().enabled = true;
    e->messageGroup().add(code, pattern);
    return e;
  }

  std::unique_ptr<QDTracer> window;
  QStringList errors;
  QTemporaryDir tmp;
};

TEST_F(Events, GroupDecisionFollowsMatchAllAnyAndInversion) {
  TDFMessage* fromWorld = messages().front();  // main's first call comes from the world
  TDFMessage* inner = firstCall(QStringLiteral("heat_record"));
  ASSERT_TRUE(fromWorld && inner);
  ASSERT_EQ(fromWorld->source(), nullptr);
  QDTEvent e;
  EXPECT_FALSE(e.isMessageMatch(fromWorld));  // a disabled group matches nothing
  e.messageGroup().enabled = true;
  struct Case { bool all, but, expected; } cases[] = {{true, false, true}, {false, false, false},
                                                      {true, true, false}, {false, true, true}};
  for (const Case& c : cases) {
    e.messageGroup().matchAll = c.all;
    e.messageGroup().allBut = c.but;
    EXPECT_EQ(e.isMessageMatch(inner), c.expected) << c.all << c.but;
  }
  // Match any of "From world" and "To world": the messages touching the world; inverted, the others.
  e.messageGroup().matchAll = false;
  e.messageGroup().allBut = false;
  e.messageGroup().add(QDTEvent::FromWorld);
  e.messageGroup().add(QDTEvent::ToWorld);
  EXPECT_TRUE(e.isMessageMatch(fromWorld));
  const bool innerTouchesWorld = !inner->source() || !inner->target();
  EXPECT_EQ(e.isMessageMatch(inner), innerTouchesWorld);
  e.messageGroup().allBut = true;
  EXPECT_FALSE(e.isMessageMatch(fromWorld));
  // A kind's test never holds for a code it does not handle.
  QDTEvent odd;
  odd.instanceGroup().enabled = true;
  odd.instanceGroup().add(QDTEvent::ToInstance, QStringLiteral("*"));
  EXPECT_FALSE(odd.isInstanceMatch(window->database()->instances().first()));
}

TEST_F(Events, PatternsAreWholeTextWildcardsOrRegularExpressions) {
  TDFMessage* m = firstCall(QStringLiteral("heat_average"));
  ASSERT_TRUE(m);
  struct Case { QString pattern; bool wildcard, caseSensitive, expected; } cases[] = {
      {QStringLiteral("heat_*"), true, false, true},
      {QStringLiteral("heat_aver?ge"), true, false, true},
      {QStringLiteral("heat_[ab]verage"), true, false, true},
      {QStringLiteral("heat"), true, false, false},          // whole text only
      {QStringLiteral("HEAT_*"), true, false, true},
      {QStringLiteral("HEAT_*"), true, true, false},
      {QStringLiteral("heat_a.*e"), false, false, true},
      {QStringLiteral("heat_a.*e"), true, false, false},     // a dot is no wildcard
      {QStringLiteral("heat_(average"), false, false, false},  // invalid: never holds
  };
  for (const Case& c : cases) {
    std::unique_ptr<QDTEvent> e(messageEvent(QStringLiteral("e"), QDTEvent::Name, c.pattern, c.wildcard));
    e->messageGroup().criteria.front()->setCaseSensitive(c.caseSensitive);
    EXPECT_EQ(e->isMessageMatch(m), c.expected) << c.pattern.toStdString();
  }
  // The instance of the sample's file is a child of its static instance.
  QDTEvent child;
  child.instanceGroup().enabled = true;
  child.instanceGroup().add(QDTEvent::InstanceChildOf, QStringLiteral("heating.c"));
  EXPECT_TRUE(child.isInstanceMatch(window->database()->instances().first()));
}

TEST_F(Events, SavedFormReadsBackAndReportsFaults) {
  std::unique_ptr<QDTEvent> e(messageEvent(QStringLiteral("no \"polls\""), QDTEvent::Name, QStringLiteral("heat_poll")));
  e->messageGroup().add(QDTEvent::FromWorld);
  e->messageGroup().matchAll = false;
  e->noteGroup().enabled = true;
  e->enabled = false;
  std::unique_ptr<QDResGroup> res(e->toRes("tracer_filter"));
  const QByteArray text = QDRes::toText(res.get());
  std::unique_ptr<QDRes> read(QDRes::readText(text, QStringLiteral("filters.tft")));
  ASSERT_TRUE(read) << text.toStdString();
  std::unique_ptr<QDTEvent> back(QDTEvent::fromRes(read.get(), "tracer_filter"));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->name, e->name);
  EXPECT_FALSE(back->enabled);
  EXPECT_FALSE(back->messageGroup().matchAll);
  ASSERT_EQ(back->messageGroup().criteria.size(), 2u);
  EXPECT_EQ(back->messageGroup().criteria[1]->code, QDTEvent::FromWorld);
  EXPECT_FALSE(back->messageGroup().criteria[1]->hasPattern());
  EXPECT_TRUE(back->noteGroup().enabled);
  EXPECT_EQ(QDRes::toText(std::unique_ptr<QDResGroup>(back->toRes("tracer_filter")).get()), text);
  EXPECT_EQ(QDTEvent::fromRes(read.get(), "tracer_trigger_event"), nullptr);  // another owner's tag
  EXPECT_TRUE(errors.isEmpty());

  // A missing loop group is allowed; a missing note group is not; a Name without pattern never matches.
  const QByteArray noLoop =
      "tracer_filter = { name = \"a\"; enabled = true; instance = { }; message = { enabled = true; "
      "expr = { what = 1; }; }; synchronisation = { }; action = { }; note = { }; };\n";
  read.reset(QDRes::readText(noLoop, QStringLiteral("a.tft")));
  ASSERT_TRUE(read);
  back.reset(QDTEvent::fromRes(read.get(), "tracer_filter"));
  ASSERT_TRUE(back);
  EXPECT_FALSE(back->loopGroup().enabled);
  EXPECT_FALSE(back->isMessageMatch(firstCall(QStringLiteral("heat_poll"))));
  QByteArray noNote = noLoop;
  noNote.replace("note = { }; ", "");
  read.reset(QDRes::readText(noNote, QStringLiteral("b.tft")));
  ASSERT_TRUE(read);
  EXPECT_EQ(QDTEvent::fromRes(read.get(), "tracer_filter"), nullptr);
  ASSERT_EQ(errors.size(), 1);
  EXPECT_TRUE(errors[0].startsWith(QStringLiteral("b.tft:1:"))) << errors[0].toStdString();
  EXPECT_TRUE(errors[0].endsWith(QStringLiteral("undefined group \"note\""))) << errors[0].toStdString();
  QByteArray badBool = noLoop;
  badBool.replace("enabled = true; instance", "enabled = 3; instance");
  read.reset(QDRes::readText(badBool, QStringLiteral("c.tft")));
  EXPECT_EQ(QDTEvent::fromRes(read.get(), "tracer_filter"), nullptr);
  ASSERT_EQ(errors.size(), 2);
  EXPECT_TRUE(errors[1].endsWith(QStringLiteral("Tag \"enabled\" must be a boolean."))) << errors[1].toStdString();
}

TEST_F(Events, FiltersHideCallsWithTheirReturnsUntilSwitchedOff) {
  const int records = callsOf(QStringLiteral("heat_record"));
  ASSERT_GT(records, 0);
  QDTEvent* f = messageEvent(QStringLiteral("records"), QDTEvent::Name, QStringLiteral("heat_rec*"));
  window->filterCenter()->add(f);
  window->placeAllAgain();
  QDTView* view = window->view();
  EXPECT_EQ(view->arrowCount(), 96 - 2 * records);
  EXPECT_EQ(view->rowOf(firstCall(QStringLiteral("heat_record"))), -1);
  EXPECT_EQ(view->rowOf(firstCall(QStringLiteral("heat_record"))->returnObject()), -1);
  EXPECT_GE(view->rowOf(firstCall(QStringLiteral("heat_poll"))), 0);
  // Switched off, it hides nothing any more and is no unsaved change.
  f->enabled = false;
  window->placeAllAgain();
  EXPECT_EQ(view->arrowCount(), 96);
  EXPECT_FALSE(window->filterCenter()->isModified());
  // A filtered instance loses its lifeline and every call from or to it.
  auto* inst = new QDTEvent;
  inst->instanceGroup().enabled = true;
  window->filterCenter()->add(inst);
  window->placeAllAgain();
  EXPECT_EQ(view->columnCount(), 1);
  EXPECT_EQ(view->arrowCount(), 0);
}

TEST_F(Events, TriggersDelimitTheShownPartOfTheTrace) {
  QDTView* view = window->view();
  QDTTrigger* start = window->startTrigger();
  QDTTrigger* stop = window->stopTrigger();
  EXPECT_EQ(stop->never, 1);
  start->mode = QDTTrigger::OnTime;
  start->time = 0;
  window->placeAllAgain();
  EXPECT_EQ(view->arrowCount(), 96);
  start->time = 4000000000u;
  window->placeAllAgain();
  EXPECT_EQ(view->rowCount(), 0);

  // From the first poll to the next call of heat_record.
  TDFMessage* poll = firstCall(QStringLiteral("heat_poll"));
  start->mode = QDTTrigger::OnEvent;
  start->events.emplace_back(messageEvent(QStringLiteral("poll"), QDTEvent::Name, QStringLiteral("heat_poll")));
  stop->mode = QDTTrigger::OnEvent;
  stop->events.emplace_back(messageEvent(QStringLiteral("rec"), QDTEvent::Name, QStringLiteral("heat_record")));
  window->placeAllAgain();
  EXPECT_EQ(view->rowOf(poll), 0);
  TDFObject* last = view->objectAtRow(view->rowCount() - 1);
  ASSERT_TRUE(last && last->asMessage());
  EXPECT_EQ(QDTEvent::labelOf(last->asMessage()), QStringLiteral("heat_record"));
  EXPECT_LT(view->rowCount(), 96);
  // A disabled event never fires: nothing is shown.
  start->events.front()->enabled = false;
  window->placeAllAgain();
  EXPECT_EQ(view->rowCount(), 0);
}

TEST_F(Events, EditorShowsAndWritesBackEveryCriterion) {
  QDTEventDialog editor(nullptr, false);
  EXPECT_FALSE(editor.ok->isEnabled());
  QDTEvent one;
  one.name = QStringLiteral("one");
  editor.setEvent(one);
  EXPECT_TRUE(editor.ok->isEnabled());
  editor.nameEdit->clear();
  EXPECT_FALSE(editor.ok->isEnabled());
  // A disabled page has every control disabled, pattern boxes included.
  WObject* msg = editor.page(QDTEvent::MessageGroup);
  EXPECT_FALSE(msg->row(0)->pattern->isEnabled());
  EXPECT_FALSE(msg->more->isEnabled());

  std::unique_ptr<QDTEvent> three(messageEvent(QStringLiteral("three"), QDTEvent::Name, QStringLiteral("heat_*")));
  three->messageGroup().add(QDTEvent::FromWorld);
  three->messageGroup().add(QDTEvent::ToInstance, QStringLiteral("heat*"), true);
  three->useWildcard = false;
  editor.setEvent(*three);
  ASSERT_EQ(msg->rowCount(), 3);
  EXPECT_TRUE(editor.regexp->isChecked());
  EXPECT_TRUE(msg->row(0)->pattern->isEnabled());
  EXPECT_FALSE(msg->row(1)->pattern->isEnabled());  // "From world" takes no pattern
  EXPECT_TRUE(msg->fewer->isEnabled());
  QDTEvent out;
  editor.getEvent(out);
  EXPECT_EQ(out.name, QStringLiteral("three"));
  EXPECT_FALSE(out.useWildcard);
  ASSERT_EQ(out.messageGroup().criteria.size(), 3u);
  EXPECT_EQ(out.messageGroup().criteria[2]->code, QDTEvent::ToInstance);
  EXPECT_EQ(out.messageGroup().criteria[2]->pattern()->pattern(), QStringLiteral("heat*"));
  EXPECT_TRUE(out.messageGroup().criteria[2]->caseSensitive());
  msg->pbFew();
  msg->pbFew();
  EXPECT_EQ(msg->rowCount(), 1);
  EXPECT_FALSE(msg->fewer->isEnabled());
  editor.getEvent(out);
  EXPECT_EQ(out.messageGroup().criteria.size(), 1u);
}

TEST_F(Events, FilterDialogExportsImportsCopiesAndPastes) {
  window->filterCenter()->add(messageEvent(QStringLiteral("b-records"), QDTEvent::Name, QStringLiteral("heat_record")));
  window->filterCenter()->add(messageEvent(QStringLiteral("a-polls"), QDTEvent::Name, QStringLiteral("heat_poll")));
  for (const auto& e : window->filterCenter()->events()) e->modified = true;
  QDTFilterCenterDialog* dialog = window->filterDialog();
  dialog->refill();
  QListWidget* list = dialog->events->list;
  ASSERT_EQ(list->count(), 2);
  EXPECT_EQ(list->item(0)->text(), QStringLiteral("a-polls"));  // sorted by name
  EXPECT_FALSE(dialog->events->removeButton->isEnabled());
  list->item(0)->setSelected(true);
  EXPECT_TRUE(dialog->events->editButton->isEnabled());
  const QString file = tmp.filePath(QStringLiteral("filters.tft"));
  EXPECT_EQ(dialog->events->exportFile(file), 1);
  EXPECT_FALSE(window->filterCenter()->findByName(QStringLiteral("a-polls"))->modified);
  EXPECT_TRUE(window->filterCenter()->isModified());  // the other one is not saved
  EXPECT_EQ(dialog->events->exportFile(tmp.filePath(QStringLiteral("no/such/dir.tft"))), -1);

  // Importing appends (twice: twice); the diagram follows at once.
  ASSERT_TRUE(dialog->events->importFile(file));
  ASSERT_TRUE(dialog->events->importFile(file));
  EXPECT_EQ(window->filterCenter()->events().size(), 4u);
  EXPECT_EQ(window->view()->arrowCount(), 96 - 2 * callsOf(QStringLiteral("heat_poll")) - 2 * callsOf(QStringLiteral("heat_record")));
  EXPECT_FALSE(dialog->events->importFile(tmp.filePath(QStringLiteral("missing.tft"))));

  // Unchecking every filter shows every call again.
  for (int i = 0; i < list->count(); ++i) list->item(i)->setCheckState(Qt::Unchecked);
  EXPECT_EQ(window->view()->arrowCount(), 96);

  list->clearSelection();
  list->item(0)->setSelected(true);
  dialog->events->copySelection();
  dialog->events->paste();
  EXPECT_TRUE(window->filterCenter()->findByName(QStringLiteral("a-polls (copy)")));
  QDTClipBoard::instance()->clear();
  dialog->events->paste();  // an empty clipboard only clears the selection
  EXPECT_TRUE(list->selectedItems().isEmpty());
}

TEST_F(Events, TriggerDialogRefusesAnEventTriggerWithoutEnabledEvents) {
  QDTTriggerDialog* dialog = window->triggerDialog();
  EXPECT_TRUE(dialog->start->onTime->isEnabled());  // the trace has time stamps
  dialog->start->onEvent->setChecked(true);
  dialog->accept();
  EXPECT_EQ(dialog->lastRefusal, QStringLiteral("<B>Start trigger:</B><BR>No event defined for 'on event' trigger."));
  QDTEvent* off = messageEvent(QStringLiteral("poll"), QDTEvent::Name, QStringLiteral("heat_poll"));
  off->enabled = false;
  dialog->start->adopt(off);
  dialog->start->addItem(off, false);
  dialog->accept();
  EXPECT_EQ(dialog->lastRefusal, QStringLiteral("<B>Start trigger:</B><BR>No event enabled for 'on event' trigger."));
  off->enabled = true;
  dialog->accept();
  EXPECT_TRUE(dialog->lastRefusal.isEmpty());
  window->applyTriggerDialog();
  EXPECT_EQ(window->startTrigger()->mode, QDTTrigger::OnEvent);
  EXPECT_EQ(window->view()->rowOf(firstCall(QStringLiteral("heat_poll"))), 0);
  // Export and import of trigger files through a page.
  const QString file = tmp.filePath(QStringLiteral("trigger.ttg"));
  dialog->start->list->item(0)->setSelected(true);
  EXPECT_EQ(dialog->start->exportFile(file), 1);
  ASSERT_TRUE(dialog->stop->importFile(file));
  EXPECT_EQ(dialog->stop->list->count(), 1);
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_TRUE(f.readAll().startsWith("tracer_trigger_event"));
}

TEST_F(Events, PopupFiltersTheMessageUnderTheMouse) {
  QDTView* view = window->view();
  TDFMessage* record = firstCall(QStringLiteral("heat_record"));
  QMenu* menu = view->buildPopup(view->rowOf(record));
  EXPECT_EQ(menu->objectName(), QStringLiteral("tracer-popupmenu"));
  QAction* filter = nullptr;
  QAction* showReturn = nullptr;
  for (QAction* a : menu->actions()) {
    if (a->text() == QStringLiteral("Filter Message")) filter = a;
    if (a->text() == QStringLiteral("Show Message Return")) showReturn = a;
  }
  ASSERT_TRUE(filter && showReturn);
  showReturn->trigger();
  EXPECT_EQ(view->selected(), record->returnObject());
  filter->trigger();
  EXPECT_EQ(view->arrowCount(), 96 - 2 * callsOf(QStringLiteral("heat_record")));
  QDTEvent* made = window->filterCenter()->findByName(QStringLiteral("message \"heat_record\""));
  ASSERT_TRUE(made);
  EXPECT_TRUE(made->enabled && made->modified);
  EXPECT_TRUE(window->hasUnsavedEvents());
  // Outside any row: only the view's own entries.
  EXPECT_EQ(view->buildPopup(-1)->actions().size(), 6);

  // A literal pattern matches exactly its name, wildcard characters included.
  QDTEventExpr e;
  e.setPatternText(QDTSlot::literalPattern(QStringLiteral("a*b?[c]")));
  EXPECT_TRUE(e.matches(QStringLiteral("a*b?[c]"), true));
  EXPECT_FALSE(e.matches(QStringLiteral("axxb?[c]"), true));
  EXPECT_FALSE(e.matches(QStringLiteral("a*bx[c]"), true));
}

TEST_F(Events, ToolBarSwitchesTraceFilesAndPausesNewLines) {
  // Three dynamic files: the first 40 lines, the first 100, the whole trace.
  QFile all(kTdf);
  ASSERT_TRUE(all.open(QIODevice::ReadOnly));
  const QList<QByteArray> lines = all.readAll().split('\n');
  QStringList files;
  for (int n : {40, 100, int(lines.size())}) {
    files << tmp.filePath(QStringLiteral("t%1.tdf").arg(n));
    QFile f(files.back());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(lines.mid(0, n).join('\n') + '\n');
  }
  window = std::make_unique<QDTracer>(0, QStringList{kTsf}, files);
  const int first = window->view()->rowCount();
  window->activated();
  QDTToolBar* bar = window->toolBar();
  ASSERT_TRUE(bar->tdfs);
  EXPECT_EQ(bar->parent(), QDTracer::studio()->mainWindow());  // the studio's shared toolbar
  EXPECT_EQ(bar->tdfs->count(), 3);
  EXPECT_FALSE(bar->previous->isEnabled());
  EXPECT_TRUE(bar->next->isEnabled());
  EXPECT_FALSE(bar->pause->isEnabled());  // nothing to pause in a whole load
  bar->next->click();
  EXPECT_EQ(window->currentDynamicFile(), files[1]);
  EXPECT_GT(window->view()->rowCount(), first);
  EXPECT_TRUE(bar->previous->isEnabled() && bar->next->isEnabled());
  bar->next->click();
  EXPECT_EQ(window->view()->arrowCount(), 96);
  EXPECT_FALSE(bar->next->isEnabled());

  // Paused, a new line waits; on resume it is drawn.
  window->setPaused(true);
  EXPECT_EQ(bar->pauseState(), 1);
  window->addTDFLine("ME 1 1");
  EXPECT_EQ(window->view()->arrowCount(), 96);
  window->setPaused(false);
  EXPECT_EQ(window->view()->arrowCount(), 97);
  window->desactivated();
  delete bar;  // the studio's main window here outlives the application
}

TEST_F(Events, SearchDialogSearchesByDirectionKindAndMode) {
  QDTSearchDialog dialog;
  EXPECT_FALSE(dialog.findNext->isEnabled());
  dialog.setFindText(QStringLiteral("heat_poll"));
  EXPECT_TRUE(dialog.findNext->isEnabled());
  dialog.setFindText(QStringLiteral("heat_poll"));
  EXPECT_EQ(dialog.text->count(), 1);  // not listed twice
  QDTView* view = window->view();
  ASSERT_TRUE(window->search(dialog));
  TDFObject* first = view->selected();
  EXPECT_EQ(first, firstCall(QStringLiteral("heat_poll")));
  ASSERT_TRUE(window->search(dialog));
  EXPECT_GT(view->rowOf(view->selected()), view->rowOf(first));
  dialog.backward->setChecked(true);
  ASSERT_TRUE(window->search(dialog));
  EXPECT_EQ(view->selected(), first);
  // Regular expressions, shared by the next dialog; no kind checked, no search.
  dialog.regexp->setChecked(true);
  EXPECT_FALSE(QDTSearchDialog::useWildcard());
  QDTSearchDialog next;
  EXPECT_TRUE(next.regexp->isChecked());
  next.setFindText(QStringLiteral("^heat_a.*e$"));
  ASSERT_TRUE(window->search(next));
  EXPECT_EQ(QDTView::labelOf(view->selected()), QStringLiteral("heat_average"));
  next.kindBox(TDFObject::Message)->setChecked(false);
  next.forward->setChecked(true);
  EXPECT_FALSE(window->search(next));  // returns show their call's label but are not messages
  for (int kind : {1, 4, 7, 9, 10, 11}) next.kindBox(kind)->setChecked(false);
  EXPECT_FALSE(next.findNext->isEnabled());
  next.wildcard->setChecked(true);
}

TEST_F(Events, TraceWithItsOwnTriggerRecordsShowsOnlyWhatTheyDelimit) {
  // ET, then GA after the first two calls and GS after two more: the window's triggers are not asked.
  QFile all(kTdf);
  ASSERT_TRUE(all.open(QIODevice::ReadOnly));
  QList<QByteArray> lines = all.readAll().split('\n');
  while (!lines.isEmpty() && lines.back().isEmpty()) lines.pop_back();
  int me = 0;
  QList<QByteArray> out;
  for (const QByteArray& l : lines) {
    if (l.startsWith("ME ")) {
      if (me == 2) out << "GA";
      if (me == 4) out << "GS";
      ++me;
    }
    out << l;
    if (l.startsWith("CI ")) out << "ET";
  }
  const QString file = tmp.filePath(QStringLiteral("et.tdf"));
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(out.join('\n') + '\n');
  f.close();
  window = std::make_unique<QDTracer>(0, QStringList{kTsf}, QStringList{file});
  window->startTrigger()->mode = QDTTrigger::OnTime;
  window->startTrigger()->time = 4000000000u;  // would show nothing if it were asked
  window->placeAllAgain();
  QDTView* view = window->view();
  // The third and fourth calls, with what returns between them, and the two trigger marks.
  EXPECT_EQ(view->objectAtRow(0)->kind(), TDFObject::TriggerStart);
  EXPECT_EQ(view->objectAtRow(view->rowCount() - 1)->kind(), TDFObject::TriggerStop);
  int calls = 0;
  for (int r = 0; r < view->rowCount(); ++r) calls += view->objectAtRow(r)->kind() == TDFObject::Message;
  EXPECT_EQ(calls, 2);
}

}  // namespace
