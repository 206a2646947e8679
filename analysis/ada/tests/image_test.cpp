// The Ada source image of values and declarations, the tool pragmas and
// the signature texts. Each test loads the predefined environment and one
// package written to a temporary folder (each test runs in its own process).
#include "analysis/ada/fe.h"
#include "analysis/ada/image.h"
#include "analysis/ada/messages.h"
#include "analysis/ada/sem.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

std::vector<std::string>& reported() {
  static std::vector<std::string> r;
  return r;
}

void capture(int severity, int number, const fe_name*, int, int, const FeArgs&) {
  if (severity == FE_Erreur || severity == FE_Fatale) reported().push_back(fe_message_code(number));
}

class AdaImage : public ::testing::Test {
 protected:
  fs::path dir;

  void SetUp() override {
    dir = fs::temp_directory_path() / ("adafe_image_" + std::to_string(::getpid()));
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  fe_node* load(const std::string& text) {
    std::ofstream(dir / "p.ads") << text;
    link_file_add(ADA95_ALK, 4);
    fe_init(2, 0);
    fe_set_message_handler(capture);
    fe_node* unit = fe_parse_file((dir / "p.ads").string(), false);
    while (unit && unit->nature != N_PKG_SPEC && unit->nature != N_GEN_PKG) unit = unit->next;
    return unit;
  }

  static fe_node* find(fe_node* package, const char* name) {
    std::string upper = name;
    for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
    return scope_lookup_name(package->V.pkg_spec.scope, fe_name_intern(upper), nullptr);
  }

  // The mode 5 (or 7) image of an object's initial value for the object.
  static std::string value_image(fe_node* object, int mode = 5, const char* prefix = nullptr) {
    return fe_image_text(object->V.object.expression, mode, object, prefix);
  }
};

const char* kValues = R"(package P is
   subtype S5 is String (1 .. 5);
   type Inner is record A, B : Integer; end record;
   type Outer is record
      X : Integer;
      Y : Inner;
      Z : Integer range 3 .. 9;
      W : String (1 .. 2);
   end record;
   type Vec is array (1 .. 3) of Integer;
   type Root is tagged record N : Integer; end record;
   type Child is new Root with record M : Integer; end record;
   S : S5 := "AB";
   T : S5 := "O'K";
   O : Outer := (X => 1, others => <>);
   V : Vec := (1, 2, 3);
   R : Root'Class := Child'(N => 1, M => 2);
   C : Child := (N => 1, M => 2);
   function "+" (L, R : Inner) return Inner;
   Q : Inner := (1, 2);
   Sum : Inner := Q + Q;
   N : Integer := Integer'(10);
end P;
)";

TEST_F(AdaImage, ValuesTakeTheShapeOfTheVariableThatReceivesThem) {
  fe_node* p = load(kValues);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(value_image(find(p, "S")), "('A',others=>'B')");
  EXPECT_EQ(value_image(find(p, "T")), "('O',character'val(39),others=>'K')");
  EXPECT_EQ(value_image(find(p, "V")), "(1,2,Others=>3)");
  // Without a context the qualifying subtype is named from the library level.
  EXPECT_EQ(value_image(find(p, "C")), "P.CHILD'(N=>1,M=>2)");
  EXPECT_EQ(value_image(find(p, "C"), 7), "Dravo_Constraint'(N=>1,M=>2)");
  EXPECT_EQ(value_image(find(p, "V"), 0), "(1,2,3)");
}

TEST_F(AdaImage, ComponentsWithoutValueGetADefaultOfTheirSubtype) {
  fe_node* p = load(R"(package P is
   type Inner is record A, B : Integer; end record;
   type Outer is record
      X : Integer;
      Y : Inner;
      Z : Integer range 3 .. 9;
      W : String (1 .. 2);
      F : Boolean;
   end record;
   O : Outer := (X => 1, Y => (1, 2), Z => 4, W => "AB", F => True);
end P;
)");
  ASSERT_NE(p, nullptr);
  fe_node* o = find(p, "O");
  // Only X is given: the others take a default value of their subtype.
  fe_node* only_x = o->V.object.expression;
  fe_node* first = only_x->V.aggregate.assoc_list;
  first->next = nullptr;
  EXPECT_EQ(value_image(o, 5, "Pkg"), "(X=>1,Y=>Pkg.Dravo_Default,Z=>3,W=>(Others=>CHARACTER'First),F=>BOOLEAN'First)");
  EXPECT_TRUE(fe_needs_default(fe_base_type_of(find(p, "Inner"))));
}

TEST_F(AdaImage, AnEmptyStringForAConstrainedArrayOfAnotherLengthIsAnError) {
  fe_node* p = load(R"(package P is
   subtype S3 is String (1 .. 3);
   E : String := "";
   F : S3 := "ABC";
end P;
)");
  ASSERT_NE(p, nullptr);
  fe_node* f = find(p, "F");
  fe_node* empty = find(p, "E")->V.object.expression;
  int errors = fe_message_count(FE_Erreur);
  fe_image_text(empty, 5, f);
  EXPECT_TRUE(fe_image_failed());
  EXPECT_EQ(fe_message_count(FE_Erreur), errors + 1);
  EXPECT_EQ(value_image(f), "\"ABC\"");
  EXPECT_FALSE(fe_image_failed());
}

TEST_F(AdaImage, QualifiedAndCompactModes) {
  fe_node* p = load(R"(package P is
   type T is range 0 .. 100;
   function "+" (L, R : T) return T;
   A, B : T := 1;
   C : T := A + B;
   type Arr is array (1 .. 10) of T;
end P;
)");
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(fe_image_text(find(p, "C")->V.object.expression, 0), "A + B");
  EXPECT_EQ(fe_image_text(find(p, "C")->V.object.expression, 3), "P.\"+\"(P.A,P.B)");
  fe_node* arr = fe_base_type_of(find(p, "Arr"));
  EXPECT_EQ(fe_image_text(fe_own_array_index_definition(arr), 4), "1.10");
  EXPECT_EQ(fe_image_text(find(p, "C"), 2), "C:T:=A + B;");
  EXPECT_EQ(fe_image_text(find(p, "C"), 6), "C:P.T:=P.\"+\"(P.A,P.B);");
}

TEST_F(AdaImage, RangePragmaIsFoundAlongTheTypeAndItsParents) {
  fe_node* p = load(R"(package P is
   type Level is range 0 .. 100;
   pragma DRAVO_RANGE (Level (0, 50, 100));
   type Sub_Level is new Level;
   type Other is range 0 .. 9;
   pragma DRAVO_RANGE (Other);
   type Color is (Red, Green);
   pragma DRAVO_NOPOS (Color);
   pragma DRAVO_NOPOS (Other);
   pragma Pack (Level);
end P;
)");
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(reported().empty());
  fe_node* level = fe_base_type_of(find(p, "Level"));
  fe_node* values = fe_range_pragma_value(level);
  ASSERT_NE(values, nullptr);
  EXPECT_EQ(fe_range_pragma_value(fe_base_type_of(find(p, "Sub_Level"))), values);
  EXPECT_EQ(fe_range_pragma_value(fe_base_type_of(find(p, "Other"))), nullptr);
  // DRAVO_RANGE leaves the declarations; PACK stays.
  int pragmas = 0;
  for (fe_node* d = p->V.pkg_spec.public_part; d; d = d->next)
    if (d->nature == N_PRAGMA) pragmas++;
  EXPECT_EQ(pragmas, 1);
  EXPECT_TRUE(fe_base_type_of(find(p, "Color"))->V.type.p12.num & 2);
  EXPECT_FALSE(fe_base_type_of(find(p, "Other"))->V.type.p12.num & 2);
}

TEST_F(AdaImage, FullNamePragmaMakesEveryVisibleNameAFullName) {
  fe_node* p = load(R"(pragma DRAVO_FQN;
package P is
   type T is range 0 .. 9;
   package Inner is
      X : T;
      type E is (Left, Right);
   end Inner;
end P;
)");
  ASSERT_NE(p, nullptr);
  ASSERT_TRUE(fe_fqn_switch());
  fe_node* inner = find(p, "Inner");
  struct Row {
    fe_node* entity;
    fe_node* context;
    const char* name;
  } rows[] = {
      {find(p, "T"), p, "P.T"},
      {scope_lookup_name(get_sub_scope(inner), fe_name_intern("X"), nullptr), inner, "P.INNER.X"},
      {scope_lookup_name(get_sub_scope(inner), fe_name_intern("LEFT"), nullptr), p, "P.INNER.LEFT"},
      {std_integer_type(), p, "STANDARD.INTEGER"},
  };
  for (const Row& r : rows) {
    std::string out;
    ASSERT_NE(r.entity, nullptr) << r.name;
    fe_visible_name(r.entity, r.context, out, nullptr);
    EXPECT_EQ(out, r.name);
  }
}

TEST_F(AdaImage, SignatureTextsTellHomographsApartAndMatchBodyToSpecification) {
  fe_node* p = load(R"(package P is
   procedure Put (X : Integer);
   procedure Put (X : Float; Y : in out Integer);
   function Get (X : Integer) return Boolean;
   function Now return Boolean;
   procedure Stop;
   procedure Take (A : access Integer);
end P;
)");
  ASSERT_NE(p, nullptr);
  std::vector<std::string> texts;
  for (fe_node* d = p->V.pkg_spec.public_part; d; d = d->next)
    if (d->nature == N_SPGM_SPEC) texts.push_back(fe_name_text(d->V.spgm_spec.signature->name));
  ASSERT_EQ(texts.size(), 6u);
  EXPECT_EQ(texts[0], "!PUT(INTEGER)");
  EXPECT_EQ(texts[1], "!PUT(FLOAT,INTEGER)");
  EXPECT_EQ(texts[2], "!GET(INTEGER)BOOLEAN");
  EXPECT_EQ(texts[3], "!NOW BOOLEAN");
  EXPECT_EQ(texts[4], "!STOP");
  EXPECT_EQ(texts[5], "!TAKE(ACCESS INTEGER)");
  fe_node* second = p->V.pkg_spec.public_part->next;
  fe_node* target = node_new_at(N_LEXICAL, nullptr, second);
  EXPECT_EQ(std::string(fe_name_text(make_signature(target, second, 1)->name)), "#PUT(IN FLOAT,IN OUT INTEGER)");
  fe_node* take = second;
  while (take && take->name != fe_name_intern("TAKE")) take = take->next;
  ASSERT_NE(take, nullptr);
  EXPECT_EQ(std::string(fe_name_text(make_signature(target, take, 1)->name)), "#TAKE(ACCESS ACCESS INTEGER)");
  // A profile of any length has its whole text.
  std::string many = "package Q is\n   procedure Long (";
  for (int i = 0; i < 400; ++i) many += (i ? "; " : "") + std::string("A") + std::to_string(i) + " : Integer";
  many += ");\nend Q;\n";
  std::ofstream(dir / "q.ads") << many;
  fe_node* q = fe_parse_file((dir / "q.ads").string(), false);
  while (q && q->nature != N_PKG_SPEC) q = q->next;
  ASSERT_NE(q, nullptr);
  std::string text = fe_name_text(q->V.pkg_spec.public_part->V.spgm_spec.signature->name);
  EXPECT_EQ(text.size(), std::string("!LONG()").size() + 400 * std::string("INTEGER").size() + 399);
}

}  // namespace
