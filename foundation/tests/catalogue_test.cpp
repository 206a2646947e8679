// Tests of the built-in catalogues: sizes, exact bytes, registration.
#include "foundation/catalogue_tables.h"
#include "foundation/messages.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

namespace {

TEST(Catalogues, HoldTheirEntriesWithUniqueCodes) {
  const struct {
    const char* name;
    std::size_t entries;
    std::size_t pass_through;
  } catalogues[] = {{"prepro", 12, 0}, {"modbas", 8, 1}, {"bibli", 238, 4}, {"anaccpp", 112, 0}};
  for (const auto& c : catalogues) {
    const auto entries = msg_catalogue_entries(c.name);
    EXPECT_EQ(entries.size(), c.entries) << c.name;
    std::set<std::string> codes;
    std::size_t pass = 0;
    for (const MsgCatalogueEntry& e : entries) {
      EXPECT_TRUE(codes.insert(e.code).second) << c.name << " " << e.code;
      pass += e.translated ? 0 : 1;
    }
    EXPECT_EQ(pass, c.pass_through) << c.name;
  }
  EXPECT_TRUE(msg_catalogue_entries("other").empty());
}

TEST(Catalogues, KeepLatin1BytesAndTrailingBlanks) {
  QString text;
  msg_load_bibli_catalogue();
  ASSERT_TRUE(msg_catalogue_lookup("REGINC186", text));
  EXPECT_EQ(text, QString::fromUtf8("%1Registre %2 non support\u00e9 par le 186"));
  ASSERT_TRUE(msg_catalogue_lookup("DEFMULTIP", text));
  EXPECT_EQ(text, QStringLiteral("%1Value %2 already defined "));
  ASSERT_TRUE(msg_catalogue_lookup("USAGE_CMD", text));
  EXPECT_EQ(text, QStringLiteral("%1 %2 "));
  for (const MsgCatalogueEntry& e : msg_catalogue_entries("bibli"))
    if (std::strcmp(e.code, "REGINC186") == 0) {
      EXPECT_NE(std::strchr(e.text, '\xe9'), nullptr);
    }
}

}  // namespace
