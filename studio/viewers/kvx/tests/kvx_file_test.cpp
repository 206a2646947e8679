// The curve table reader, without a display: the format's edge cases, the
// values against an independent Perl reader doing the same single-precision
// steps, and the column extremes against datamash.
#include "qdkvxfile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>

namespace {

class KvxFileTest : public testing::Test {
protected:
  QString write(const QByteArray& bytes, const QString& name = QStringLiteral("t.kvx")) {
    const QString path = m_dir.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
  }
  static std::vector<float> values(const QDKVXColumn* column) {
    std::vector<float> list;
    for (const QDKVXValue* v = column->first(); v; v = v->next) list.push_back(v->value);
    return list;
  }
  QTemporaryDir m_dir;
};

TEST_F(KvxFileTest, EmptyFilesAndEmptyHeadersGiveNoColumns) {
  QDKVXFile file;
  for (const QByteArray& text : {QByteArray(), QByteArray("\n1\t2\n"), QByteArray("\r\n")}) {
    ASSERT_TRUE(file.read(write(text)));
    EXPECT_EQ(file.columnCount(), 0);
  }
}

TEST_F(KvxFileTest, AFileThatCannotBeOpenedLeavesAnEmptyTable) {
  QDKVXFile file;
  ASSERT_TRUE(file.read(write("a\n1\n")));
  EXPECT_EQ(file.columnCount(), 1);
  EXPECT_FALSE(file.read(m_dir.filePath(QStringLiteral("missing.kvx"))));
  EXPECT_EQ(file.columnCount(), 0);
}

TEST_F(KvxFileTest, HeaderCellsNameColumnsExactly) {
  const struct {
    QByteArray header;
    QStringList names;
  } cases[] = {
      {"a\t\tb", {"a", "", "b"}},
      // A header ending with a tab announces a last column with an empty name.
      {"a\tb\t", {"a", "b", ""}},
      {" spaced name ", {" spaced name "}},
      {"vitesse\xc3\xa9\t\xce\xb8", {QString::fromUtf8("vitesse\xc3\xa9"), QString::fromUtf8("\xce\xb8")}},
      {"a\tb\r", {"a", "b"}},
  };
  for (const auto& c : cases) {
    QDKVXFile file;
    ASSERT_TRUE(file.read(write(c.header + "\n1\t2\t3\n")));
    ASSERT_EQ(file.columnCount(), c.names.size()) << c.header.constData();
    for (int i = 0; i < file.columnCount(); ++i) {
      ASSERT_NE(file.column(i), nullptr);
      EXPECT_EQ(file.column(i)->name(), c.names[i]) << c.header.constData();
    }
  }
}

TEST_F(KvxFileTest, CellsGoToTheirColumnsAndEmptyCellsGiveNoValue) {
  QDKVXFile file;
  ASSERT_TRUE(file.read(write("a\tb\tc\n1\t2\t3\n4\t\t6\n\n7\t8\t9\t10\t11\n12\n\t13\n14\t15\t\n \n")));
  ASSERT_EQ(file.columnCount(), 3);
  EXPECT_EQ(values(file.column(0)), (std::vector<float>{1, 4, 7, 12, 14, 0}));
  EXPECT_EQ(values(file.column(1)), (std::vector<float>{2, 8, 13, 15}));
  EXPECT_EQ(values(file.column(2)), (std::vector<float>{3, 6, 9}));
  EXPECT_EQ(file.column(2)->count(), 3);
}

TEST_F(KvxFileTest, AHeaderWithoutTabsTakesTheTextBeforeTheFirstTab) {
  QDKVXFile file;
  ASSERT_TRUE(file.read(write("only\n1\t2\n3\n")));
  ASSERT_EQ(file.columnCount(), 1);
  EXPECT_EQ(values(file.column(0)), (std::vector<float>{1, 3}));
}

TEST_F(KvxFileTest, CellValuesFollowTheStepwiseRules) {
  const struct {
    const char* cell;
    float value;
  } cases[] = {
      {"3", 3.0f}, {"  -2,5  ", -2.5f}, {"1.5e3", 1500.0f}, {"7e-2", 7.0f * 0.1f * 0.1f}, {"12abc", 12.0f},
      {"abc", 0.0f}, {".5", 0.5f}, {"5.", 5.0f}, {"1e", 1.0f}, {"+4", 4.0f}, {"1,5", 1.5f}, {" ", 0.0f},
      {"\xd9\xa3", 3.0f}, {"1e39", INFINITY}, {"-1e39", -INFINITY},
  };
  for (const auto& c : cases) EXPECT_EQ(QDKVXFile::cellValue(QString::fromUtf8(c.cell)), c.value) << c.cell;
}

TEST_F(KvxFileTest, HugeExponentsEndAtZeroOrInfinity) {
  QElapsedTimer timer;
  timer.start();
  EXPECT_EQ(QDKVXFile::cellValue(QStringLiteral("1e999999999999")), INFINITY);
  EXPECT_EQ(QDKVXFile::cellValue(QStringLiteral("1e-999999999999")), 0.0f);
  EXPECT_EQ(QDKVXFile::cellValue(QStringLiteral("0e999999999")), 0.0f);
  EXPECT_LT(timer.elapsed(), 1000);
}

TEST_F(KvxFileTest, ExtremesSkipInvalidEntriesAndKeepTheEarliestOfTies) {
  QDKVXFile file;
  ASSERT_TRUE(file.read(write("a\n3\n1\n1\n5\n5\n")));
  QDKVXColumn* column = file.column(0);
  QDKVXValue* second = column->first()->next;
  QDKVXValue* fourth = second->next->next;
  EXPECT_EQ(column->minimum(), second);
  EXPECT_EQ(column->maximum(), fourth);
  second->invalid = true;
  second->next->invalid = true;
  column->update();
  EXPECT_EQ(column->minimum(), column->first());
  QDKVXColumn empty(QStringLiteral("e"));
  empty.update();
  EXPECT_EQ(empty.minimum(), nullptr);
}

TEST_F(KvxFileTest, TakenColumnsBelongToTheCaller) {
  QDKVXFile file;
  ASSERT_TRUE(file.read(write("a\tb\n1\t2\n")));
  std::unique_ptr<QDKVXColumn> taken(file.takeColumn(1));
  ASSERT_NE(taken, nullptr);
  EXPECT_EQ(taken->name(), QStringLiteral("b"));
  EXPECT_EQ(file.takeColumn(1), nullptr);
  EXPECT_EQ(file.takeColumn(-1), nullptr);
  EXPECT_EQ(file.takeColumn(2), nullptr);
  file.clear();
  EXPECT_EQ(file.columnCount(), 0);
  EXPECT_EQ(taken->count(), 1);
}

// Our values against the Perl reader's, column by column, printed alike.
TEST_F(KvxFileTest, ValuesMatchAnIndependentSinglePrecisionReader) {
  const QByteArray table =
      "x\tnom\xc3\xa9\t\tsurplus\t\n"
      "1,5\t1.5\t \t7e-2\t9\t10\t11\n"
      "\t0.1\t0,3333333\t-12.75e1\n"
      "1e39\t-1e39\t123456789\t3.4028235e38\r\n"
      "16777217\t2.5E-3\t\xd9\xa3\xd9\xa4\t+0.000001\n"
      "x\t-.5\t1e\t  42abc  \t\n"
      "0.1234567890123\n";
  const QString path = write(table);
  QProcess perl;
  perl.start(QStringLiteral("perl"), {QStringLiteral(KVX_TESTS "/kvxread.pl"), path});
  ASSERT_TRUE(perl.waitForFinished(20000));
  ASSERT_EQ(perl.exitCode(), 0) << perl.readAllStandardError().toStdString();
  const QString expected = QString::fromUtf8(perl.readAllStandardOutput());

  QDKVXFile file;
  ASSERT_TRUE(file.read(path));
  QString got;
  for (int i = 0; i < file.columnCount(); ++i) {
    QDKVXColumn* column = file.column(i);
    got += column->name() + u'\t' + QString::number(column->count());
    for (const QDKVXValue* v = column->first(); v; v = v->next) {
      char text[64];
      std::snprintf(text, sizeof text, "%.9g", double(v->value));
      got += u'\t' + QString::fromLatin1(text).toLower();
    }
    got += u'\n';
  }
  EXPECT_EQ(got, expected);
  EXPECT_EQ(file.columnCount(), 5);
}

// Integer cells are exact in single precision: the extremes equal datamash's.
TEST_F(KvxFileTest, ExtremesMatchDatamash) {
  QRandomGenerator random(73);
  for (int round = 0; round < 3; ++round) {
    const int columns = 2 + round * 3, rows = 50 + round * 400;
    QByteArray text;
    for (int c = 0; c < columns; ++c) text += (c ? "\tc" : "c") + QByteArray::number(c);
    text += '\n';
    for (int r = 0; r < rows; ++r) {
      for (int c = 0; c < columns; ++c)
        text += (c ? "\t" : "") + QByteArray::number(random.bounded(-1000000, 1000000) / (round + 1));
      text += '\n';
    }
    const QString path = write(text, QStringLiteral("r%1.kvx").arg(round));
    QStringList args{QStringLiteral("--header-in")};
    for (int c = 1; c <= columns; ++c) args << QStringLiteral("min") << QString::number(c) << QStringLiteral("max") << QString::number(c);
    QProcess datamash;
    datamash.setStandardInputFile(path);
    datamash.start(QStringLiteral("datamash"), args);
    ASSERT_TRUE(datamash.waitForFinished(20000)) << "datamash is needed (build-aux/install-deps)";
    ASSERT_EQ(datamash.exitCode(), 0) << datamash.readAllStandardError().toStdString();
    const QStringList fields = QString::fromLatin1(datamash.readAllStandardOutput()).trimmed().split(u'\t');
    ASSERT_EQ(fields.size(), 2 * columns);
    QDKVXFile file;
    ASSERT_TRUE(file.read(path));
    for (int c = 0; c < columns; ++c) {
      EXPECT_EQ(double(file.column(c)->minimum()->value), fields[2 * c].toDouble()) << round << ' ' << c;
      EXPECT_EQ(double(file.column(c)->maximum()->value), fields[2 * c + 1].toDouble()) << round << ' ' << c;
      EXPECT_EQ(file.column(c)->count(), rows);
    }
  }
}

}  // namespace
