// modelcolor's verdicts, lists and colours, and the reviewed and modified
// traces of a run reloaded by the coverage engine: they reach exactly the
// branches of the listed elements.
#include "apirik.h"
#include "modelcolor.h"
#include "thorvalecov.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <set>

namespace {

TEST(ModelVerdict, FollowsTheOrderOfTheRules) {
  const struct { int mark; uint32_t covered, total; bool linked; ElementVerdict verdict; } table[] = {
      {MARK_MODIFIED, 4, 4, false, ElementVerdict::Modified},  {MARK_NONE, 4, 4, false, ElementVerdict::Covered},
      {MARK_REVIEWED, 4, 4, false, ElementVerdict::Covered},   {MARK_REVIEWED, 1, 1, true, ElementVerdict::Reviewed},
      {MARK_NONE, 1, 1, true, ElementVerdict::PartiallyCovered}, {MARK_REVIEWED, 0, 3, false, ElementVerdict::Reviewed},
      {MARK_NONE, 1, 2, false, ElementVerdict::PartiallyCovered}, {MARK_NONE, 0, 0, false, ElementVerdict::NotCovered},
      {MARK_NONE, 0, 5, false, ElementVerdict::NotCovered}};
  for (const auto& row : table)
    EXPECT_EQ(mc_verdict(row.mark, row.covered, row.total, row.linked), row.verdict) << row.mark << " " << row.covered;
}

QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& text) {
  QFile f(dir.filePath(name));
  EXPECT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(text);
  return f.fileName();
}

QByteArray readFile(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
}

TEST(ModelLists, TheLaterFileDecidesAndRemovalsRewriteTheFile) {
  QTemporaryDir dir;
  ElementList list;
  const QString r = writeFile(dir, QStringLiteral("r.lst"), "C,e\nC,f\n");
  const QString m = writeFile(dir, QStringLiteral("m.lst"), "C,e\r\nD,g\n");
  EXPECT_EQ(mc_read_list(r, MARK_REVIEWED, list).entries, 2);
  const ListFileResult mr = mc_read_list(m, MARK_MODIFIED, list);
  EXPECT_EQ(mr.entries, 2);
  EXPECT_EQ(mr.capsulesAdded, 1);
  EXPECT_EQ(list.markOf("C", "e"), MARK_MODIFIED);
  EXPECT_EQ(list.markOf("C", "f"), MARK_REVIEWED);
  EXPECT_EQ(list.markOf("c", "f"), MARK_NONE);
  EXPECT_FALSE(mr.rewritten);
  EXPECT_EQ(readFile(m), QByteArray("C,e\r\nD,g\n"));

  // A list that adds and removes one element: nothing left, one capsule, the file written again empty.
  ElementList fresh;
  const QString x = writeFile(dir, QStringLiteral("x.lst"), "K,e\n-K,e\n");
  const ListFileResult xr = mc_read_list(x, MARK_REVIEWED, fresh);
  EXPECT_EQ(xr.entries, 0);
  EXPECT_EQ(xr.capsulesAdded, 1);
  EXPECT_TRUE(xr.rewritten);
  EXPECT_EQ(readFile(x), QByteArray());
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 3);  // no temporary left

  // Written again: every entry of this file's mark (an earlier reviewed list's too, not the
  // modified ones), most recent capsule and entry first.
  const QString y = writeFile(dir, QStringLiteral("y.lst"), "C,h\nC,i\n-C,f\n");
  EXPECT_EQ(mc_read_list(y, MARK_REVIEWED, list).entries, 1);
  EXPECT_EQ(readFile(y), QByteArray("C,i\nC,h\nC,e\n"));
  EXPECT_FALSE(mc_read_list(dir.filePath(QStringLiteral("none.lst")), MARK_REVIEWED, list).opened);
}

TEST(ModelColours, AShortFileReplacesTheFirstComponentsOnly) {
  QTemporaryDir dir;
  ColourTable table;
  ASSERT_TRUE(mc_read_colours(writeFile(dir, QStringLiteral("c.txt"), " 10\n 20\n 30\n"), table));
  EXPECT_EQ(table.components[0], QByteArray("10"));
  EXPECT_EQ(table.components[2], QByteArray("30"));
  EXPECT_EQ(table.components[3], QByteArray("200"));
  EXPECT_EQ(table.components[23], QByteArray("255"));
  EXPECT_FALSE(mc_read_colours(writeFile(dir, QStringLiteral("e.txt"), " 1\n\n"), table));
  EXPECT_EQ(table.components[0], QByteArray("10"));
}

// "capsule/element" -> the (mark, id) branches the engine finds covered after loading `traces`.
std::map<QString, std::set<std::pair<int, uint32_t>>> reached(const QString& dir, const QStringList& traces,
                                                               std::map<QString, std::set<std::pair<int, uint32_t>>>* all) {
  RikContext* c = ApiRikNewContext();
  for (const QString& f : QDir(dir).entryList({QStringLiteral("*.fdc")}))
    EXPECT_EQ(ApiRikLoadFile(c, (dir + u'/' + f).toLocal8Bit()), RIK_LOADED_FDC);
  for (const QString& t : traces) EXPECT_EQ(ApiRikLoadFile(c, t.toLocal8Bit()), RIK_LOADED_TIO) << qPrintable(t);
  ApiRikBuild(c);
  RikView* view = ApiRikNewView(c);
  std::map<QString, std::set<std::pair<int, uint32_t>>> hit;
  for (RikNode* top = ApiRikGetNodeFirstChild(ApiRikGetRootNode(c)); top; top = ApiRikGetNodeNext(top))
    for (RikNode* el = ApiRikGetNodeFirstChild(top); el; el = ApiRikGetNodeNext(el)) {
      const QString name = ApiRikGetNodeName(top) + u'/' + ApiRikGetNodeName(el);
      int mark = 0;
      uint32_t id = 0;
      for (unsigned n = 0; ApiRikGetNodeBranch(el, n, &mark, &id); ++n) (*all)[name].insert({mark, id});
      uint32_t covered = 0, total = 0, sum = 0;
      for (RikSelecter* k = ApiRikGetFirstCoverage(c, view, el); k; k = ApiRikGetNextCoverage(c, k, view, el)) {
        ApiRikGetCoverageCounts(k, el, &covered, &total);
        sum += covered;
        if (covered) EXPECT_EQ(covered, total) << qPrintable(name);  // a listed element is reached whole
      }
      if (sum) hit[name] = (*all)[name];
    }
  ApiRikFreeContext(c);
  return hit;
}

TEST(ModelTraces, ReloadedTheyReachExactlyTheListedElements) {
  QTemporaryDir work;
  const QString code = work.filePath(QStringLiteral("code")), model = work.filePath(QStringLiteral("model"));
  QDir().mkpath(code);
  QDir().mkpath(model);
  for (const char* f : {"Capsule1.fdc", "Support.fdc"})
    ASSERT_TRUE(QFile::copy(QStringLiteral(TVC_FIXTURES "/") + QLatin1String(f), code + u'/' + QLatin1String(f)));
  for (const char* f : {"run.tio", "reviewed.lst", "modified-first.lst", "modified-later.lst"})
    ASSERT_TRUE(QFile::copy(QStringLiteral(MC_FIXTURES "/") + QLatin1String(f), work.filePath(QLatin1String(f))));
  ASSERT_EQ(tvc_run(code, model, QStringLiteral("6.5.341.0")), 2);
  const QString home = QDir::currentPath();
  QDir::setCurrent(work.path());
  const int status = mc_run({model, QStringLiteral("run.tio"), QStringLiteral("colours.txt"), QStringLiteral("-m"),
                             QStringLiteral("modified-first.lst"), QStringLiteral("-r"), QStringLiteral("reviewed.lst"),
                             QStringLiteral("-m"), QStringLiteral("modified-later.lst")});
  std::fflush(stdout);
  QDir::setCurrent(home);
  ASSERT_EQ(status, 0);

  std::map<QString, std::set<std::pair<int, uint32_t>>> all;
  const auto reviewed = reached(model, {work.filePath(QStringLiteral("reviewed.tio"))}, &all);
  const auto modified = reached(model, {work.filePath(QStringLiteral("modified.tio"))}, &all);
  auto names = [](const std::map<QString, std::set<std::pair<int, uint32_t>>>& m) {
    QStringList out;
    for (const auto& [name, branches] : m) out << name;
    return out;
  };
  // Reviewed: listed and not covered; the covered choice point and the later-modified transition are not.
  EXPECT_EQ(names(reviewed), (QStringList{QStringLiteral("Capsule1/:TOP:Busy"), QStringLiteral("Capsule1/:TOP:Busy:J2:stop"),
                                          QStringLiteral("Capsule2/:TOP:Running")}));
  EXPECT_EQ(names(modified), (QStringList{QStringLiteral("Capsule1/:TOP:Busy:J5:timeout"),
                                          QStringLiteral("Capsule1/Exit of :TOP:Idle")}));
  // Exactly their branches: the trace lines are the union of the listed elements' branches.
  auto traceBranches = [&](const QString& file) {
    std::set<std::pair<int, uint32_t>> out;
    const QList<QByteArray> lines = readFile(work.filePath(file)).split('\n');
    for (const QByteArray& l : lines)
      if (l.startsWith("TB ")) {
        bool ok = false;
        QByteArray digits = l.mid(3);
        std::reverse(digits.begin(), digits.end());
        out.insert({2, digits.toUInt(&ok, 16)});
      }
    return out;
  };
  std::set<std::pair<int, uint32_t>> want;
  for (const auto& [name, branches] : reviewed) want.insert(branches.begin(), branches.end());
  EXPECT_EQ(traceBranches(QStringLiteral("reviewed.tio")), want);
  want.clear();
  for (const auto& [name, branches] : modified) want.insert(branches.begin(), branches.end());
  EXPECT_EQ(traceBranches(QStringLiteral("modified.tio")), want);
}

}  // namespace
