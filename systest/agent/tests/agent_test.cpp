// Unit tests of the agent's pieces: EXEC word splitting, access rules, the
// challenge's HMAC and the key file checks.
#include "systest/agent/access.h"
#include "systest/common/auth.h"
#include "systest/agent/command_words.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct SplitCase {
  const char* line;
  std::vector<std::string> words;
};

TEST(CommandWords, SplitFollowsTheQuotingRules) {
  const SplitCase cases[] = {
      {"prog a b", {"prog", "a", "b"}},
      {"  prog\t a  ", {"prog", "a"}},
      {"prog a;b `x` $(y) |&<>*?", {"prog", "a;b", "`x`", "$(y)", "|&<>*?"}},
      {"prog 'single \\ \" quoted'", {"prog", "single \\ \" quoted"}},
      {"prog \"double \\\" \\\\ \\n\"", {"prog", "double \" \\ \\n"}},
      {"prog a\\ b \\'c", {"prog", "a b", "'c"}},
      {"prog \"\" ''", {"prog", "", ""}},
      {"prog pre'mid'\"post\"", {"prog", "premidpost"}},
      {"", {}},
  };
  for (const SplitCase& c : cases) {
    std::vector<std::string> words;
    std::string error;
    EXPECT_TRUE(dvs::split_command_words(c.line, words, error)) << c.line;
    EXPECT_EQ(words, c.words) << c.line;
  }
}

TEST(CommandWords, AnUnclosedQuoteIsAnError) {
  for (const char* line : {"prog 'open", "prog \"open", "prog \"open\\\""}) {
    std::vector<std::string> words;
    std::string error;
    EXPECT_FALSE(dvs::split_command_words(line, words, error)) << line;
    EXPECT_FALSE(error.empty());
  }
}

TEST(AccessRules, HostsMatchNumericAddressesOnly) {
  EXPECT_TRUE(dvs::access_host_matches("+", "10.0.0.1"));
  EXPECT_TRUE(dvs::access_host_matches("10.0.0.1", "10.0.0.1"));
  EXPECT_FALSE(dvs::access_host_matches("10.0.0.1", "10.0.0.2"));
  EXPECT_TRUE(dvs::access_host_matches("10.1.0.0/16", "10.1.200.3"));
  EXPECT_FALSE(dvs::access_host_matches("10.1.0.0/16", "10.2.0.3"));
  EXPECT_TRUE(dvs::access_host_matches("localhost", "127.0.0.1"));
  EXPECT_FALSE(dvs::access_host_matches("localhost", "10.0.0.1"));
  // A name is never looked up.
  EXPECT_FALSE(dvs::access_host_matches("some.host.example", "10.0.0.1"));
  EXPECT_FALSE(dvs::access_host_matches("10.0.0.0/40", "10.0.0.1"));
}

TEST(AccessRules, TheFirstRuleNamingTheUserDecides) {
  std::vector<int> bad;
  const auto rules = dvs::parse_access_rules("# comment\n+ -\n\n+ +alice  # alice from anywhere\n"
                                             "10.0.0.5 bob\n10.0.0.0/8 -bob\nlonely\n",
                                             &bad);
  ASSERT_EQ(rules.size(), 4u);
  EXPECT_EQ(bad, std::vector<int>{7});
  EXPECT_TRUE(dvs::decide_access(rules, "192.168.1.1", false, "agent", "alice"));
  EXPECT_FALSE(dvs::decide_access(rules, "192.168.1.1", false, "agent", "carol"));
  EXPECT_TRUE(dvs::decide_access(rules, "10.0.0.5", false, "agent", "bob"));
  EXPECT_FALSE(dvs::decide_access(rules, "10.0.0.6", false, "agent", "bob"));
  // The user who runs the agent, from its own machine only.
  EXPECT_TRUE(dvs::decide_access(rules, "127.0.0.1", true, "agent", "agent"));
  EXPECT_FALSE(dvs::decide_access(rules, "10.0.0.7", false, "agent", "agent"));
  EXPECT_FALSE(dvs::decide_access({}, "10.0.0.7", false, "agent", "agent"));
}

TEST(Challenge, HmacMatchesTheStandardVector) {
  EXPECT_EQ(dvs::hmac_sha256_hex("Jefe", "what do ya want for nothing?"),
            "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
  EXPECT_EQ(dvs::random_hex(32).size(), 64u);
  EXPECT_NE(dvs::random_hex(8), dvs::random_hex(8));
  // Agent and supervisor proofs differ, so one cannot be replayed as the other.
  EXPECT_NE(dvs::agent_proof("k", "a", "b"), dvs::supervisor_proof("k", "b", "a"));
}

TEST(Challenge, KeyFileMustBePrivateAndLongEnough) {
  char dir[] = "/tmp/dvsagt-key-XXXXXX";
  ASSERT_TRUE(mkdtemp(dir));
  const std::string path = std::string(dir) + "/key";
  std::ofstream(path) << "a secret of enough length\nsecond line\n";
  std::string secret, error;
  ::chmod(path.c_str(), 0644);
  EXPECT_FALSE(dvs::read_key_file(path, secret, error));
  EXPECT_NE(error.find("chmod 600"), std::string::npos);
  ::chmod(path.c_str(), 0600);
  EXPECT_TRUE(dvs::read_key_file(path, secret, error)) << error;
  EXPECT_EQ(secret, "a secret of enough length");
  std::ofstream(path) << "short\n";
  EXPECT_FALSE(dvs::read_key_file(path, secret, error));
  EXPECT_FALSE(dvs::read_key_file(std::string(dir) + "/none", secret, error));
  std::remove(path.c_str());
  ::rmdir(dir);
}

}  // namespace
