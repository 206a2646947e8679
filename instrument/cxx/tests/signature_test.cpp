// Names and parameter lists out of the signature texts of scripts.
#include <gtest/gtest.h>

#include "instrument/cxx/signature.h"

using namespace cxxi;

namespace {

TEST(SignatureNames, ClassSignaturesGiveTheirQualifiedName) {
  const struct {
    const char* text;
    const char* name;
  } cases[] = {
      {"Fifo", "Fifo"},
      {"class ns::Fifo", "ns::Fifo"},
      {"template <class T> Stack<T>\n  : public Container /* { */", "Stack"},
      {"struct [[nodiscard]] a::b<int, (1 > 2)>::C final : B", "a::b::C"},
      {"::Top", "Top"},
  };
  for (const auto& c : cases) EXPECT_EQ(joined_name(class_signature_name(c.text)), c.name) << c.text;
}

TEST(SignatureNames, FunctionSignaturesGiveNameParametersAndConstness) {
  const struct {
    const char* text;
    const char* name;
    const char* parameters;
    bool isConst;
  } cases[] = {
      {"bool Fifo::push(int value)", "Fifo::push", "int value", false},
      {"virtual int size() const", "size", "", true},
      {"template <class T> void Stack<T>::push(const T& item = T())", "Stack::push", "const T & item", false},
      {"Kettle::Kettle(int capacity)", "Kettle::Kettle", "int capacity", false},
      {"Kettle::~Kettle()", "Kettle::~Kettle", "", false},
      {"bool operator==(const A& a) const", "operator==", "const A & a", true},
      {"int operator()(int x)", "operator()", "int x", false},
      {"A::operator const char*() const", "A::operator const char*", "", true},
      {"void log(const char* format, ...)", "log", "const char * format", false},
      {"int f(void) throw(std::bad_alloc)", "f", "", false},
      {"void f(std::map<int, std::pair<int, int>> m, int (*g)(int))", "f",
       "std :: map < int , std :: pair < int , int > > m|int ( * g ) ( int )", false},
      {"__attribute__((noinline)) int /* comment ( */ g(int a)", "g", "int a", false},
  };
  for (const auto& c : cases) {
    FunctionSignature s;
    ASSERT_TRUE(function_signature(c.text, s)) << c.text;
    EXPECT_EQ(joined_name(s.name), c.name) << c.text;
    std::string parameters;
    for (const std::string& p : s.parameters) parameters += (parameters.empty() ? "" : "|") + p;
    EXPECT_EQ(parameters, c.parameters) << c.text;
    EXPECT_EQ(s.isConst, c.isConst) << c.text;
  }
  FunctionSignature s;
  ASSERT_TRUE(function_signature("void log(const char* format, ...)", s));
  EXPECT_TRUE(s.variadic);
  EXPECT_FALSE(function_signature("int no_parameters", s));
}

}  // namespace
