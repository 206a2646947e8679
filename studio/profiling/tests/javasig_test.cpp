// Java method signatures made readable.
#include "javasig.h"

#include "testkit.h"

namespace {

TEST(JavaSignature, MethodTextsBecomeDeclarations) {
  const char* const cases[][2] = {
    {"main ([Ljava/lang/String;)V", "void main(java.lang.String[])"},
    {"get (IJ)[[I", "integer[][] get(integer,long)"},
    {"run ()V", "void run()"},
    {"foo (I)", " foo(integer)"},
    {"no/parenthesis", "no/parenthesis"},
    {"open (I", "open (I"},
    {"(I)V", "void (integer)"},
  };
  for (const auto& c : cases) EXPECT_EQ(javaMethodText(QString::fromLatin1(c[0])), QString::fromLatin1(c[1])) << c[0];
}

TEST(JavaSignature, TypeListsKeepSlashesAndStopAtAnUnfinishedClass) {
  const char* const cases[][2] = {
    {"[II", "integer[],integer"},
    {"Ljava/util/Map;Z", "java/util/Map,boolean"},
    {"ILfoo", "integer,"},
    {"[[Ljava/lang/Object;", "java/lang/Object[][]"},
    {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(javaTypeListText(QString::fromLatin1(c[0])), QString::fromLatin1(c[1])) << c[0];
}

}  // namespace
