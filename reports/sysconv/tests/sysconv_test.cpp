// Tests of dvsuml's library: the record API over real files, the result
// model, report tags, the decoding and quoting of texts and the links to
// the test script.
#include "reports/sysconv/dvsuml.h"

#include "reports/xmlwriter/xmllevel1.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

// A file of the test's own with the given text.
std::string write_file(const std::string& name, const std::string& text) {
  const std::string path = testing::TempDir() + "/sysconv_" + name;
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

std::vector<std::string> fields_of(const std::string& line) {
  unsigned count = 0;
  const std::string split = rep_split_fields(line, count);
  std::vector<std::string> fields;
  const char* p = split.c_str();
  for (unsigned i = 0; i < count; ++i, p += std::strlen(p) + 1) fields.emplace_back(p);
  return fields;
}

const char* const kHeader = "DRAVO Gravenel \"v2.6a\" \"DVS_C\" \"RDD file\" \"Mon Dec 14 10:00:00 2026\" \n";

// One occurrence with its header records and a scenario result.
std::string occurrence(int id, const std::string& ie, const std::string& sy, const std::string& cf) {
  const std::string pair = "\"" + std::to_string(id) + "\" \"1\" \n";
  return "RE \"phone\" \"2.1\" \"plan\" " + pair + "SC \"C:\\tests\\phone.pts\" \"v2.6a\" \"7\" " + pair + "IE " + ie +
         " " + pair + "CF " + cf + " " + pair + "SY " + sy + " " + pair;
}

TEST(RecordApi, SplitsQuotedFieldsWithTheTrailingEmptyField) {
  EXPECT_EQ(fields_of("XX"), std::vector<std::string>{""});
  const auto sn = fields_of("SN \"a\" \"b\" \"c\" \"d\" \"e\" \"f\" \"7\" \"8\" ");
  ASSERT_EQ(sn.size(), 9u);
  EXPECT_EQ(sn[6], "7");
  EXPECT_EQ(sn[7], "8");
  EXPECT_EQ(sn[8], "");
  EXPECT_EQ(fields_of("CO \"say \"\"hi\"\"\" ")[0], "say \"hi\"");
}

TEST(RecordApi, IndexesEveryLineSkippingEmptyOnesAndReadsLongLines) {
  const std::string long_text(5000, 'x');
  const std::string path = write_file("index.rdd", std::string(kHeader) + "CO \"one\" \"1\" \"1\" \n\n\r\nCO \"" +
                                                       long_text + "\" \"1\" \"2\" \nCO \"no line feed\" ");
  std::unique_ptr<RddStream> stream = rep_open(path);
  ASSERT_TRUE(stream);
  EXPECT_EQ(stream->header[2], "v2.6a");
  EXPECT_EQ(stream->header[5], "Mon Dec 14 10:00:00 2026");
  ASSERT_EQ(stream->records.size(), 3u);
  EXPECT_EQ(rep_field(rep_next(stream.get()), 0), std::string("one"));
  RddRecord* second = rep_next(stream.get());
  EXPECT_EQ(rep_line_index(second), 2);
  EXPECT_EQ(rep_field(second, 0), long_text);
  EXPECT_STREQ(rep_get_num(second), "2");
  EXPECT_EQ(rep_next(stream.get()), nullptr);
  rep_close(stream);
}

TEST(RecordApi, FindsEveryRecordOfATagOnceAndNamesFieldsByTheirTag) {
  const std::string path =
      write_file("find.rdd", std::string(kHeader) + "IE \"1\" \"a.rio \" \"A\" \"1\" \"\" \"1\" \"7\" \nCO \"x\" \"1\" \"8\" \n" +
                                 "IE \"1\" \"b.rio \" \"\" \"2\" \"\" \"2\" \"7\" \nSN \"m\" \"net\" \"OK\" \"1\" \"2\" \"3\" \"2\" \"9\" \n" +
                                 "IC \"a_0\" \"60\" \"OK\" \"1\" \"2\" \"3\" \"4\" \"2\" \"10\" \n");
  std::unique_ptr<RddStream> stream = rep_open(path);
  ASSERT_TRUE(stream);
  std::vector<std::string> names;
  while (const RddRecord* ie = rep_find(stream.get(), "IE")) names.push_back(rep_get(ie, "rio_name"));
  EXPECT_EQ(names, (std::vector<std::string>{"a.rio ", "b.rio "}));
  rep_rewind(stream.get());
  const RddRecord* sn = rep_find(stream.get(), "SN");
  EXPECT_STREQ(rep_field_by_name(sn, "xyz"), "m");
  EXPECT_EQ(rep_get(sn, "xyz"), nullptr);
  EXPECT_EQ(rep_extra_count(sn), 2);
  const RddRecord* ic = rep_find(stream.get(), "IC");
  EXPECT_STREQ(rep_get(ic, "instance_from"), "a_0");
  EXPECT_STREQ(rep_get(ic, "msg_content"), "60");
  const std::vector<RddInstanceEntry> table = rep_instance_table(stream.get());
  EXPECT_EQ(*rep_instance_lookup(table, "2"), "b.rio ");
  EXPECT_EQ(*rep_instance_lookup(table, "5"), "__NOT_FOUND__");
  EXPECT_EQ(*rep_instance_lookup(table, nullptr), "__EMPTY_INST__");
  EXPECT_EQ(*rep_instance_lookup({}, "1"), "__EMPTY_LIST__");
  rep_close(stream);
}

class ResultModel : public testing::Test {
 protected:
  void SetUp() override {
    const std::string text =
        std::string(kHeader) +
        occurrence(1, "\"1\" \"vt1.rio \" \"\" \"\" \"\"", "\"host\" \"a\" \"b\" \"c\" \" 1000\" \" xs\"",
                   "\"a.pts\" \"\" \"/w\" \"1\" \"1\" \"1\" \"0\" \nCF \"b.rod\" \"t\" \"/t1\" \"1\" \"1\" \"1\" \"0\" \n"
                   "CF \"c.rod\" \"t\" \"/t2\" \"1\" \"1\"") +
        occurrence(2, "\"1\" \"vt2.rio \" \"VT 3\" \"1\" \"\"", "\"host\" \"a\" \"b\" \"c\" \"7\" \" xs\"",
                   "\"d.rod\" \"t\" \"/t3\" \"1\" \"1\"") +
        "DW \"KO\" \"e\" \"1\" \"2\" \"3\" \"1\" \"20\" \nDS \"s\" \"\" \"p\" \"\" \"5\" \"1\" \"21\" \"2\" \"21\" \n"
        "DB \"1\" \"30\" \nBC \"s\" \"1\" \"OK\" \"1\" \"31\" \nBF \"1\" \"1\" \"0\" \"0\" \"5\" \"1\" \"32\" \n";
    stream = rep_open(write_file("model.rdd", text));
    ASSERT_TRUE(stream);
    headers = hrep_load_headers(stream.get());
    ASSERT_EQ(headers.size(), 2u);
  }
  std::unique_ptr<RddStream> stream;
  HrepList headers;
};

TEST_F(ResultModel, FallsBackToTheResultFileNameAndConvertsUnits) {
  const HrepHeader* first = headers[0].get();
  EXPECT_STREQ(hrep_instance_name(first), "vt1.rio ");
  EXPECT_EQ(first->occ_id, 0);
  EXPECT_EQ(hrep_unit(first), "ms");
  EXPECT_EQ(hrep_unit(headers[1].get()), "xs");
  EXPECT_EQ(first->bc.size(), 1u);
  EXPECT_TRUE(hrep_all_bc_ok(first));
  EXPECT_FALSE(hrep_all_bc_ok(headers[1].get()));
}

TEST_F(ResultModel, FindsFilesAndOccurrencesByName) {
  const HrepHeader* first = headers[0].get();
  EXPECT_STREQ(hrep_cf_by_pattern(first, ".rod", false), "b.rod");
  EXPECT_STREQ(hrep_cf_from_end(first, "1", false), "c.rod");
  EXPECT_EQ(hrep_cf_from_end(first, "??", false), nullptr);
  EXPECT_EQ(GetFullLinkName(first), "/t1/b.rod");
  EXPECT_EQ(hrep_id_from_name(headers, "\"VT_1\""), 2);
  EXPECT_EQ(hrep_id_from_name(headers, "VT 3_1"), 0);
  // A receiver named with another occurrence count is found when its name is unique.
  EXPECT_EQ(hrep_id_from_name(headers, "VT_0"), 2);
  EXPECT_EQ(hrep_id_from_name(headers, "XX_0"), 0);
  // The search leaves the names as they were.
  EXPECT_STREQ(hrep_instance_name(headers[1].get()), "VT 3");
}

TEST_F(ResultModel, TellsFailuresAndInvolvedOccurrences) {
  rep_rewind(stream.get());
  const RddRecord* dw = rep_find(stream.get(), "DW");
  const RddRecord* ds = rep_find(stream.get(), "DS");
  EXPECT_TRUE(rep_is_failure(dw));
  EXPECT_FALSE(rep_is_failure(ds));
  EXPECT_EQ(GetExtraIdInvolved(ds), (std::vector<int>{1, 2}));
  EXPECT_EQ(GetExtraNumLineInvolved(ds), (std::vector<unsigned long>{21, 21}));
  EXPECT_TRUE(rep_involves_id(ds, 2));
  EXPECT_FALSE(rep_involves_id(dw, 2));
}

TEST_F(ResultModel, BuildsTagsFromTheOccurrences) {
  XrdTagSetHeaders(&headers);
  const std::pair<std::string, std::string> cases[] = {
      {XrdTagFrom("12", "0"), "inst12line0"},
      {XrdTagFrom(nullptr, "3"), "TAG"},
      {XrdTagSectionFrom("2"), "vt2rio"},
      {XrdTagSectionFrom("9"), "INSTANCE"},
      {XrdTagSectionFrom(nullptr), "INSTANCE"},
      {XrdTagDoc().value_or("none"), "phonepts"},
      {XrdFullTagFrom(2, 17), "inst2line17:vt2rio:phonepts"},
      {XrdFullTagFrom(9, 1), "inst9line1:INSTANCE:phonepts"},
      {xrd_tag_clean("my vt.1:a"), "myvt1a"},
      {xrd_tag_clean("main.pts"), "mainpts"},
      {xrd_tag_clean("a\x01\"#&/\\\x7f" "b\xc3\xa9"), "ab\xc3\xa9"},
      {xrd_tag_from_text(" in ner "), "inner"},
  };
  for (const auto& [got, want] : cases) EXPECT_EQ(got, want);
  rep_rewind(stream.get());
  EXPECT_EQ(XrdFullTag(rep_find(stream.get(), "DW")), "inst1line20:vt1rio:phonepts");
  XrdTagSetHeaders(nullptr);
  EXPECT_EQ(XrdTagSection(rep_current(stream.get())), "INSTANCE");
  EXPECT_EQ(XrdTagDoc(), std::optional<std::string>("DOCUMENT"));
}

TEST(Matching, JoinsTheExpectedEventsThatMatch) {
  MatchingList pending;
  const auto entry = [](const char* ident, const char* value) {
    return MatchingDatas{"w", ident, 1, {{"x", value}}};
  };
  pending = {entry("A", "1"), entry("NOT B", "2"), entry("C", "3")};
  EXPECT_EQ(AllMatch({{"x", "1"}}, pending, 1), std::optional<std::string>("A && NOT B"));
  EXPECT_EQ(AllMatch({{"x", "1"}}, pending, 2), std::nullopt);
  matching_remove("w", 1, pending);
  EXPECT_TRUE(pending.empty());
}

TEST(Texts, DecodesOnlyPrintableOctalEscapes) {
  const std::pair<const char*, const char*> cases[] = {
      {"a\\101b", "aAb"},      {"\\009", "\\009"}, {"\\777", "\\777"}, {"\\037", "\\037"},
      {"\\176", "~"},          {"\\177", "\\177"}, {"\\200", "\\200"}, {"\\10", "\\10"},
      {"\\\\101", "\\A"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(xrd_decode_octal(in), out) << in;
  EXPECT_EQ(xrd_decode_octal(nullptr), "");
}

TEST(Texts, KeepsDocumentsAndTracesReadable) {
  EXPECT_EQ(dvs_utf8("T\xc3\xa9l\x01\x7f\t<\""), "T\xc3\xa9l\\001\\177\t<\"");
  EXPECT_EQ(xml_clean_text(QString(QChar(0xfffe))), "\xef\xbf\xbd");
  EXPECT_EQ(tdf_quote("say \"hi\" \\o/"), "\"say \\\"hi\\\" \\\\o/\"");
}

TEST(Driver, ExchangesTheExtensionOfResultDescriptionsOnly) {
  EXPECT_EQ(ExchangeExtension("/d/run.RDD", "xrd"), std::optional<std::string>("/d/run.xrd"));
  EXPECT_EQ(ExchangeExtension("run.rdd", "tdf"), std::optional<std::string>("run.tdf"));
  EXPECT_EQ(ExchangeExtension("run.txt", "xrd"), std::nullopt);
  EXPECT_EQ(ExchangeExtension("run.rdd", "xr"), std::nullopt);
}

TEST(Links, PointAtTheScriptLineOrTheScriptAlone) {
  const std::string text = std::string(kHeader) + "RE \"m\" \"1\" \"p\" \nSC \"a.pts\" \"v\" \"7\" \n"
                           "CF \"a.pts\" \"\" \"/work\" \"1\" \"1\" \nCF \"/abs/b.pts\" \"\" \"/x\" \"1\" \"1\" \n"
                           "DS \"s\" \"\" \"a.pts\" \"\" \"5\" \"2\" \"40\" \nEV \"e\" \"?\" \"1\" \"0\" \"2\" \"n\" \"??\" \"??\" \n"
                           "PP \"0\" \"v\" \"1\" \"7\" \n";
  std::unique_ptr<RddStream> stream = rep_open(write_file("links.rod", text));
  ASSERT_TRUE(stream);
  const HrepList headers = hrep_load_headers(stream.get());
  xrd_set_link_headers(&headers);
  rep_rewind(stream.get());
  EXPECT_EQ(xrd_build_pts_link(rep_find(stream.get(), "DS")), std::optional<std::string>("/work/a.pts line 40"));
  EXPECT_EQ(xrd_build_pts_link(rep_find(stream.get(), "EV")), std::optional<std::string>("/work/a.pts"));
  EXPECT_EQ(xrd_build_pts_link(rep_find(stream.get(), "PP")), std::optional<std::string>("/abs/b.pts line 7"));
  xrd_set_link_headers(nullptr);
  rep_close(stream);
}

}  // namespace
