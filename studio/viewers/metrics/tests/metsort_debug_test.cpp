// The function table's sort under the checked standard library: sorting
// lists with ties, values closer than one and missing values by every column
// in both directions passes its ordering checks, while a comparison that
// truncates differences and answers "before" for two missing values is
// caught at once.
#include "metfixture.h"
#include "metrics/qmetreader.h"
#include "qmetrootdisplay.h"

#include <QTemporaryDir>

// Only the model's out-of-line functions are called from here: its maps are
// built by the library, compiled against the unchecked standard library.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

QString sampleFile(const QString& dir) {
  static const char* const values[] = {"", "1", "1.2", "1.9", "2", "3", "0.5"};
  std::mt19937 random(7);
  QString items;
  for (int n = 0; n < 300; ++n) {
    QStringList metrics;
    const char* keys[] = {"VG", "Statements", "NestedLevel", "EXTCOMPCALL", "EXTVARUSE"};
    for (const char* key : keys) {
      const char* v = values[random() % 7];
      if (*v) metrics << QStringLiteral("%1=%2").arg(QLatin1String(key), QLatin1String(v));
    }
    items += metItem(QStringLiteral("FUNCTION"), QStringLiteral("f%1").arg(random() % 40), n + 1, metrics.join(u';'));
  }
  return writeMetFile(dir, QStringLiteral("many.c"), items, QString());
}

// The comparison as a plain difference of the values truncated to an integer,
// with elements lacking the value always "before".
int truncatingCompare(QMetElement* a, QMetElement* b) {
  QMetMetric* ma = a->metric(QStringLiteral("VG"));
  QMetMetric* mb = b->metric(QStringLiteral("VG"));
  if (!ma) return -1;
  if (!mb) return 1;
  return int(double(ma->value()) - double(mb->value()));
}

TEST(MetricsSortChecked, EveryColumnAndDirectionIsAStrictWeakOrdering) {
  QTemporaryDir dir;
  QMetQuery query(sampleFile(dir.path()));
  const QList<QMetElement*> all = query.tree()->root()->firstChild()->childElements();
  ASSERT_EQ(all.size(), 300);
  for (int key = 0; key < 6; ++key)
    for (bool ascending : {true, false}) {
      QMetSortedElementList list(all, {key, ascending});
      list.sort();
      std::vector<QMetElement*> sorted(list.begin(), list.end());
      const auto less = [&](QMetElement* a, QMetElement* b) { return list.compareItems(a, b) < 0; };
      EXPECT_TRUE(std::is_sorted(sorted.begin(), sorted.end(), less)) << key << ascending;
      std::vector<QMetElement*> again(all.begin(), all.end());
      std::sort(again.begin(), again.end(), less);
      EXPECT_EQ(again, sorted) << key << ascending;
    }
}

TEST(MetricsSortCheckedDeathTest, ATruncatingComparisonIsCaught) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  QTemporaryDir dir;
  QMetQuery query(writeMetFile(dir.path(), QStringLiteral("t.c"),
                               metItem(QStringLiteral("FUNCTION"), QStringLiteral("a"), 1, QStringLiteral("Statements=1")) +
                                   metItem(QStringLiteral("FUNCTION"), QStringLiteral("b"), 2, QStringLiteral("VG=1.5")) +
                                   metItem(QStringLiteral("FUNCTION"), QStringLiteral("c"), 3, QStringLiteral("VG=1.2")),
                               QString()));
  const QList<QMetElement*> all = query.tree()->root()->firstChild()->childElements();
  std::vector<QMetElement*> v(all.begin(), all.end());
  EXPECT_DEATH(std::stable_sort(v.begin(), v.end(), [](QMetElement* a, QMetElement* b) { return truncatingCompare(a, b) < 0; }),
               "irreflexive");
}

}  // namespace
