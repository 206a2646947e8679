// The tests tree of the memory-profiling viewer: the tests of every unit,
// with the events of the page shown, the leak summary and the snapshots.
#include "qdsvi.h"

#include "toolkit/qdpixmap.h"

#include <QCoreApplication>
#include <QHeaderView>

namespace {

QString trSVI(const char* text, const char* comment = nullptr) {
  return QCoreApplication::translate("SVI", text, comment);
}

QDSVITreeItem* item(QTreeWidgetItem* parent, QTreeWidgetItem* after, int kind, const QString& text,
                    const QString& icon) {
  auto* i = new QDSVITreeItem(parent, after, kind);
  i->setText(0, text);
  if (!icon.isEmpty()) i->setIcon(0, GETPIX(icon));
  return i;
}

QString eventText(TMFEvent* e, bool withSize) {
  const QString code = e->shortName();
  const uint32_t n = e->occurrences();
  if (!withSize)
    return n < 2 ? code : trSVI("%1 (x%2)", "%1 is the event code, %2 is the instance's name").arg(code).arg(n);
  const uint64_t size = e->holds(TMFEvent::HoldsBlock) && e->block() ? e->block()->size() : 0;
  if (n < 2) return trSVI("%1 %2 bytes", "%1 is the event code, %2 is the size of block").arg(code).arg(size);
  return trSVI("%1 %2 bytes (x%3)", "%1 is the event code, %2 is the size of block, %3 is the instance's name")
      .arg(code)
      .arg(size)
      .arg(n);
}

}  // namespace

QDSVITestTree::QDSVITestTree(QWidget* parent, const char* name) : QDListView(parent, name) {
  setColumnCount(1);
  setHeaderLabels({QCoreApplication::translate("QDSVITestTree", "TESTS")});
  header()->hide();
  setSortingEnabled(false);
  connect(this, &QTreeWidget::itemChanged, this, &QDSVITestTree::itemChangedSlot);
  connect(this, &QWidget::customContextMenuRequested, this, &QDSVITestTree::menuRequested);
}

void QDSVITestTree::menuRequested(const QPoint& position) {
  emit contextMenuRequested(itemAt(position), viewport()->mapToGlobal(position), 0);
}

void QDSVITestTree::itemChangedSlot(QTreeWidgetItem* changed, int) {
  if (changed->type() != SviTestItem) return;
  auto* i = static_cast<QDSVITreeItem*>(changed);
  const bool on = i->checkState(0) == Qt::Checked;
  if (!i->test || i->test->checked() == on) return;
  i->test->setChecked(on);
  emit testToggled(i->test);
}

void QDSVITestTree::build(const std::vector<std::unique_ptr<TMF>>& units, uint16_t mask) {
  const bool blocked = blockSignals(true);
  clear();
  auto* root = new QTreeWidgetItem(this);
  root->setText(0, QCoreApplication::translate("QDSVITestTree", "Tests"));
  root->setIcon(0, GETPIX(QStringLiteral("scourel_xpm")));
  QTreeWidgetItem* after = nullptr;
  for (auto& unit : units)
    for (auto& test : unit->tests()) {
      QString text = test->name();
      if (!test->runDate().isNull()) text += u' ' + test->runDate();
      QDSVITreeItem* t = item(root, after, SviTestItem, text, QString());
      t->test = test.get();
      t->setFlags(t->flags() | Qt::ItemIsUserCheckable);
      t->setCheckState(0, test->checked() ? Qt::Checked : Qt::Unchecked);
      t->setExpanded(true);
      if (test->isJava()) {
        QTreeWidgetItem* prev = nullptr;
        for (auto& s : test->snapshots()) {
          if (s->isEmpty()) continue;
          QDSVITreeItem* si = item(t, prev, SviSnapshotItem, s->name(), QStringLiteral("svi_info_xpm"));
          si->snapshot = s.get();
          si->test = test.get();
          prev = si;
        }
      } else {
        fillNative(t, test.get(), mask);
      }
      after = t;
    }
  blockSignals(blocked);
  root->setExpanded(true);
  setCurrentItem(root);
  root->setSelected(true);
  emit itemSelectionChanged();
}

void QDSVITestTree::fillNative(QDSVITreeItem* t, TMFTest* test, uint16_t mask) {
  const uint32_t total = test->eventsHandedOver();
  const bool paged = total > TMF_PAGE_SIZE;
  const uint32_t lastPage = total ? (total + TMF_PAGE_SIZE - 1) / TMF_PAGE_SIZE - 1 : 0;
  bool shown = false;
  QTreeWidgetItem* prev = nullptr;
  if (paged && test->pageShown() > 0) {
    QDSVITreeItem* p = item(t, prev, SviPageItem, trSVI("...a previous page exists"), QStringLiteral("prev_xpm"));
    p->test = test;
    p->previousPage = true;
    prev = p;
  }
  for (auto& e : test->events()) {
    if (!e->isSelected(mask)) continue;
    QDSVITreeItem* ei = item(t, prev, SviEventItem, eventText(e.get(), false), e->iconName());
    ei->event = e.get();
    ei->test = test;
    prev = ei;
    shown = true;
  }
  const bool leaks = !test->leaks().empty();
  if (leaks || !paged || test->pageShown() == lastPage) {
    QDSVITreeItem* li = item(t, prev, SviLeakItem, test->leakSummaryText(),
                             leaks ? QStringLiteral("svi_warning_xpm") : QStringLiteral("svi_info_xpm"));
    li->test = test;
    prev = li;
    shown = true;
    QTreeWidgetItem* lprev = nullptr;
    for (auto& e : test->leaks()) {
      if (!e->isSelected(mask)) continue;
      QDSVITreeItem* ei = item(li, lprev, SviEventItem, eventText(e.get(), true), e->iconName());
      ei->event = e.get();
      ei->test = test;
      lprev = ei;
    }
  }
  if (paged && !shown)
    prev = item(t, prev, SviFilteredItem, trSVI("All information belonging to this page is filtered out"),
                QStringLiteral("svi_warning_xpm"));
  if (paged && test->pageShown() < lastPage) {
    QDSVITreeItem* n = item(t, prev, SviPageItem, trSVI("a next page exists..."), QStringLiteral("next_xpm"));
    n->test = test;
  }
}
