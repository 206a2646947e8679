// The field syntax of the result files: numbers least significant digit
// first, long numbers, decimals and quoted strings.
#include "profparse.h"

#include <gtest/gtest.h>

#include <QByteArray>

namespace {

struct NumberCase {
  const char* text;
  ProfCursor::NumberStatus status;
  uint64_t value;
  bool isLong;
};

TEST(ProfFields, NumbersReadLeastSignificantDigitFirst) {
  const NumberCase cases[] = {
    {"a1", ProfCursor::NumberOk, 0x1A, false},     {"0001", ProfCursor::NumberOk, 0x1000, false},
    {"", ProfCursor::NumberOk, 0, false},          {"ffffffff", ProfCursor::NumberOk, 0xFFFFFFFFu, false},
    {"123456789", ProfCursor::NumberOverflow, 0, false}, {"12x", ProfCursor::BadNumber, 0, false},
    {"5,1", ProfCursor::NumberOk, (5ull << 32) | 1, true}, {"1", ProfCursor::NumberOk, 1, true},
    {"1 2", ProfCursor::NumberOk, 1, true},        {"5,", ProfCursor::NumberOk, 5ull << 32, true},
    {"5,g", ProfCursor::BadNumber, 0, true},
  };
  for (const NumberCase& c : cases) {
    QByteArray text(c.text);
    ProfCursor cursor(text.constData(), text.constData() + text.size());
    uint64_t value = 0;
    uint32_t small = 0;
    ProfCursor::NumberStatus status = c.isLong ? cursor.readLongNumber(value) : cursor.readNumber(small);
    if (!c.isLong) value = small;
    EXPECT_EQ(status, c.status) << c.text;
    if (status == ProfCursor::NumberOk) {
      EXPECT_EQ(value, c.value) << c.text;
    }
  }
}

TEST(ProfFields, ANumberEndsAtACommaWithoutTakingIt) {
  QByteArray text("7,3");
  ProfCursor cursor(text.constData(), text.constData() + text.size());
  uint32_t v = 0;
  ASSERT_EQ(cursor.readNumber(v), ProfCursor::NumberOk);
  EXPECT_EQ(v, 7u);
  EXPECT_EQ(cursor.peek(), ',');
}

TEST(ProfFields, DecimalsRefuseSignsOverflowAndNothing) {
  const struct {
    const char* text;
    bool ok;
    uint32_t value;
  } cases[] = {{"0", true, 0}, {"4294967295", true, 4294967295u}, {"4294967296", false, 0},
               {"-1", false, 0}, {"12,3", false, 0}, {"", false, 0}, {"17 x", true, 17}};
  for (const auto& c : cases) {
    QByteArray text(c.text);
    ProfCursor cursor(text.constData(), text.constData() + text.size());
    uint32_t v = 0;
    EXPECT_EQ(cursor.readDecimal(v), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(v, c.value) << c.text;
    }
  }
}

TEST(ProfFields, StringsTakeBackslashesLiterallyAndTheSeparatorAfterThem) {
  QByteArray text("\"a\\\"b\\\\c\" x");
  ProfCursor cursor(text.constData(), text.constData() + text.size());
  EXPECT_EQ(cursor.readString(), QStringLiteral("a\"b\\c"));
  EXPECT_EQ(cursor.peek(), 'x');

  QByteArray empty("\"\"");
  ProfCursor e(empty.constData(), empty.constData() + empty.size());
  QString s = e.readString();
  EXPECT_FALSE(s.isNull());
  EXPECT_TRUE(s.isEmpty());

  QByteArray absent("abc");
  ProfCursor a(absent.constData(), absent.constData() + absent.size());
  EXPECT_TRUE(a.readString().isNull());
  EXPECT_EQ(a.peek(), 'a');

  QByteArray open("\"abc");
  ProfCursor o(open.constData(), open.constData() + open.size());
  bool unclosed = false;
  EXPECT_TRUE(o.readString(&unclosed).isNull());
  EXPECT_TRUE(unclosed);
  EXPECT_EQ(o.peek(), '"');
}

}  // namespace
