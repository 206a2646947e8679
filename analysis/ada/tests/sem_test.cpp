// Type natures and the predefined-type cache; record and array aggregates
// with variant selection. Each test loads the predefined environment and
// one package written to a temporary folder.
#include "analysis/ada/fe.h"
#include "analysis/ada/messages.h"
#include "analysis/ada/sem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

struct Reported {
  std::string code;
  int line;
};

std::vector<Reported>& reported() {
  static std::vector<Reported> r;
  return r;
}

void capture(int severity, int number, const fe_name*, int line, int, const FeArgs&) {
  if (severity == FE_Erreur || severity == FE_Fatale) reported().push_back({fe_message_code(number), line});
}

// A declaration of a package's scope, by name.
fe_node* find_declared(fe_node* package, const char* name) {
  std::string upper = name;
  for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
  return scope_lookup_name(package->V.pkg_spec.scope, fe_name_intern(upper), nullptr);
}

class AdaSem : public ::testing::Test {
 protected:
  fs::path dir;

  void SetUp() override {
    dir = fs::temp_directory_path() / ("adafe_sem_" + std::to_string(::getpid()));
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  void write(const std::string& name, const std::string& text) { std::ofstream(dir / name) << text; }

  // Loads the environment of a link file (the predefined one by default)
  // and analyses a source; the package it declares.
  fe_node* load(const std::string& text, const std::string& link = ADA95_ALK) {
    write("p.ads", text);
    link_file_add(link.c_str(), 4);
    fe_init(2, 0);
    fe_set_message_handler(capture);
    fe_node* unit = fe_parse_file((dir / "p.ads").string(), false);
    while (unit && unit->nature != N_PKG_SPEC && unit->nature != N_GEN_PKG) unit = unit->next;
    return unit;
  }

  static fe_node* find(fe_node* package, const char* name) { return find_declared(package, name); }
};

TEST_F(AdaSem, TypeNatures) {
  fe_node* p = load(R"(package P is
   type E is (A, B, C);
   type D is new E;
   subtype S1 is D;
   subtype S2 is S1;
   type Arr is array (1 .. 10) of Integer;
   type Open is array (Positive range <>) of Integer;
   type Acc is access Integer;
   type Rec is record I : Integer; end record;
   type Inc;
   type Inc_Access is access Inc;
   type Inc is record Next : Inc_Access; end record;
   X : Arr;
   Y : Integer := X (1 .. 5) (2 .. 3)'Length;
   type Priv is private;
   type Lim is limited private;
   task type Tk;
   protected type Pr is
      procedure Op;
   end Pr;
   generic
      type F1 is (<>);
      type F2 is range <>;
      type F3 is mod <>;
      type F4 is digits <>;
      type F5 is delta <>;
      type F6 is delta <> digits <>;
      type F7 is array (Integer range <>) of F1;
      type F8 is access F1;
      type F9 is access procedure;
      type F10 is private;
   package G is
   end G;
private
   type Priv is record I : Integer; end record;
   type Lim is null record;
end P;
)");
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(reported().empty());
  struct Row {
    const char* name;
    int nature;
  };
  for (const Row& row : {Row{"E", TN_ENUMERED}, Row{"S2", TN_ENUMERED}, Row{"S1", TN_ENUMERED}, Row{"Arr", TN_CONSTR_ARRAY},
                         Row{"Open", TN_UNCONSTR_ARRAY}, Row{"Acc", TN_ACCESS}, Row{"Rec", TN_RECORD},
                         Row{"Tk", TN_PRIVATE}, Row{"Pr", TN_PRIVATE}, Row{"Priv", TN_PRIVATE},
                         Row{"Lim", TN_PRIVATE}}) {
    fe_node* d = find(p, row.name);
    ASSERT_NE(d, nullptr) << row.name;
    EXPECT_EQ(get_type_nature(d), row.nature) << row.name;
  }
  EXPECT_EQ(get_type_nature(nullptr), TN_PRIVATE);
  // The incomplete declaration completed by a record: the designated type
  // of the access type is the record.
  fe_node* inc_access = find(p, "Inc_Access");
  ASSERT_NE(inc_access, nullptr);
  EXPECT_EQ(get_type_nature(fe_access_designated(inc_access)), TN_RECORD);
  // A slice of a slice of a constrained array object.
  fe_node* y = find(p, "Y");
  ASSERT_NE(y, nullptr);
  fe_node* attribute = y->V.object.expression;
  while (attribute && attribute->nature == N_PARENT) attribute = attribute->V.parent_.expr;
  ASSERT_NE(attribute, nullptr);
  ASSERT_EQ(attribute->nature, N_ATTRIBUTE);
  fe_node* slice = attribute->V.attrib.left;
  ASSERT_NE(slice, nullptr);
  EXPECT_EQ(slice->nature, N_ARRAY_SLICE);
  EXPECT_EQ(get_type_nature(slice), TN_CONSTR_ARRAY);
  fe_node* g = find(p, "G");
  ASSERT_NE(g, nullptr);
  for (const Row& row : {Row{"F1", TN_ENUMERED}, Row{"F2", TN_INTEGER}, Row{"F3", TN_MODULAR}, Row{"F4", TN_FLOAT},
                         Row{"F5", TN_FIXED}, Row{"F6", TN_FIXED_DIGIT}, Row{"F7", TN_UNCONSTR_ARRAY},
                         Row{"F8", TN_ACCESS}, Row{"F9", TN_ACCESS_SUBPRG}, Row{"F10", TN_PRIVATE}}) {
    fe_node* d = find(g, row.name);
    ASSERT_NE(d, nullptr) << row.name;
    EXPECT_EQ(get_type_nature(d), row.nature) << row.name;
  }
}

TEST_F(AdaSem, PredefinedTypeCache) {
  ASSERT_NE(load("package P is end P;\n"), nullptr);
  EXPECT_EQ(standard_type_of_universal(internal_integer_type()), std_integer_type());
  EXPECT_EQ(standard_type_of_universal(std_integer_type()), std_integer_type());
  bool available = false;
  fe_node* wide = std_wide_string_type(&available);
  EXPECT_TRUE(available);
  ASSERT_NE(wide, nullptr);
  EXPECT_EQ(std_wide_string_type(&available), wide);
  // The character types: WIDE_CHARACTER's last position and literals for
  // the positions 0 and 32 .. 255.
  fe_node* wide_character = internal_type(fe_name_intern("WIDE_CHARACTER"));
  ASSERT_NE(wide_character, nullptr);
  EXPECT_EQ(wide_character->V.type.p14.num, 65535);
  int literals = 0;
  for (fe_node* l = wide_character->V.type.p15.node; l; l = l->next) literals++;
  EXPECT_EQ(literals, 225);
  for (const auto& [name, count] : {std::pair<const char*, int>{"CHARACTER_7", 97}, {"CHARACTER_8", 225}}) {
    fe_node* t = internal_type(fe_name_intern(name));
    ASSERT_NE(t, nullptr) << name;
    int n = 0;
    for (fe_node* l = t->V.type.p15.node; l; l = l->next) n++;
    EXPECT_EQ(n, count) << name;
  }
}

TEST_F(AdaSem, WideStringMissing) {
  // A STANDARD without WIDE_STRING: the cache says so, again and again,
  // without a node.
  std::ifstream in(fs::path(ADA95_ALK).parent_path() / "ada" / "standard.ads");
  std::string line, text;
  while (std::getline(in, line))
    if (line.find("WIDE_STRING") == std::string::npos) text += line + "\n";
  write("standard.ads", text);
  write("env.alk", "\"standard.ads\" STANDARD SPEC\n");
  ASSERT_NE(load("package P is end P;\n", (dir / "env.alk").string()), nullptr);
  bool available = true;
  EXPECT_EQ(std_wide_string_type(&available), nullptr);
  EXPECT_FALSE(available);
  available = true;
  EXPECT_EQ(std_wide_string_type(&available), nullptr);
  EXPECT_FALSE(available);
}

TEST_F(AdaSem, Aggregates) {
  fe_node* p = load(R"(package P is
   type R (K : Boolean := True) is record
      case K is
         when True => A : Integer;
         when False => B : Float;
      end case;
   end record;
   type Two is record X, Y : Integer; end record;
   type Mixed is record I : Integer; F : Float; end record;
   type M2 is array (1 .. 2, 1 .. 2) of Integer;
   type S2 is array (1 .. 2, 1 .. 3) of Character;
   type Color is (Red, Green, Blue);
   type V (C : Color) is record
      case C is
         when Red => X : Integer;
         when Green => Y : Integer;
      end case;
   end record;
   R1 : R := (True, 1);
   R2 : R := (K => False, B => 2.0);
   T1 : Two := (others => 0);
   M : M2 := ((1, 2), (3, 4));
   S : S2 := ("abc", "def");
   X1 : Mixed := (others => 0);
   T2 : Two := (1, Y => 2, 3);
   V1 : V := (C => Blue);
   R3 : R := (K => False, A => 1);
end P;
)");
  ASSERT_NE(p, nullptr);
  std::vector<std::string> got;
  for (const Reported& r : reported()) got.push_back(r.code + ":" + std::to_string(r.line));
  EXPECT_EQ(got, (std::vector<std::string>{"INCAGGR:24", "POSFOLNAM:25", "INCAGGR:26", "INCAGGR:27"}));
  // The last aggregate named a component its variant does not have.
  ASSERT_NE(unknown_component_name(), nullptr);
  EXPECT_STREQ(fe_name_text(unknown_component_name()), "A");
  // What the fitting ones recorded: the aggregate of R1 selected the
  // variant with A.
  fe_node* r1 = find(p, "R1");
  ASSERT_NE(r1, nullptr);
  EXPECT_EQ(r1->V.object.expression->nature, N_AGGREGATE);
}

}  // namespace

namespace {

std::vector<std::string> type_names(const Cell* list) {
  std::vector<std::string> names;
  for (const Cell* c = list; c; c = c->next) names.push_back(fe_name_text(c->node->name));
  std::sort(names.begin(), names.end());
  return names;
}

const char* const private_types_source = R"(package P is
   type V is range 1 .. 10;
   generic
   package G is
      type GV is range 1 .. 3;
   private
      type GP is range 1 .. 4;
   end G;
   type Hidden is private;
   package N is
      type NV is range 1 .. 2;
   private
      type NP is range 1 .. 2;
   end N;
private
   type Hidden is range 1 .. 5;
   type Other is range 1 .. 6;
end P;
)";

}  // namespace

// The types declared in a private part are listed on their package; a
// generic package lists the types of its whole specification unless
// DRAVO_INSTTYPE is set (each case in a process of its own, as the front end
// analyses one program per run).
void check_private_types_lists(fe_node* p, bool insttype) {
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(reported().empty());
  EXPECT_EQ(type_names(p->V.pkg_spec.private_types), (std::vector<std::string>{"HIDDEN", "OTHER"}));
  fe_node* g = find_declared(p, "G");
  fe_node* n = find_declared(p, "N");
  ASSERT_NE(g, nullptr);
  ASSERT_NE(n, nullptr);
  EXPECT_EQ(type_names(n->V.pkg_spec.private_types), (std::vector<std::string>{"NP"}));
  std::vector<std::string> generic = insttype ? std::vector<std::string>{"GP"} : std::vector<std::string>{"GP", "GV"};
  EXPECT_EQ(type_names(g->V.pkg_spec.private_types), generic);
}

TEST_F(AdaSem, PrivateTypesLists) {
  ::unsetenv("DRAVO_INSTTYPE");
  check_private_types_lists(load(private_types_source), false);
}

TEST_F(AdaSem, PrivateTypesListsWithInstType) {
  ::setenv("DRAVO_INSTTYPE", "1", 1);
  check_private_types_lists(load(private_types_source), true);
  ::unsetenv("DRAVO_INSTTYPE");
}

// Lists the grammar builds one element at a time (declarations, literals,
// statements) grow by their tail: the appends step over a bounded number of
// nodes per element, where a walk from the head made it N*N/2.
TEST_F(AdaSem, LongListsGrowByTheirTail) {
  const int n = 3000;
  std::string text = "package P is\n   type E is (";
  for (int i = 0; i < n; ++i) text += (i ? ", L" : "L") + std::to_string(i);
  text += ");\n";
  for (int i = 0; i < n; ++i) text += "   X" + std::to_string(i) + " : Integer := " + std::to_string(i) + ";\n";
  text += "end P;\n";
  long before = fe_list_append_steps();
  ASSERT_NE(load(text), nullptr);
  long steps = fe_list_append_steps() - before;
  std::printf("append steps for %d declarations and literals: %ld\n", n, steps);
  EXPECT_LT(steps, 200L * n);
  EXPECT_TRUE(reported().empty());
}
