// Line framing, variable references and file transfer of the system-test programs.
#include "systest/common/expand.h"
#include "systest/common/lines.h"
#include "systest/common/net.h"
#include "systest/common/transfer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

using namespace dvs;

TEST(LineReader, HandsOutLinesSplitAnywhereAcrossChunks) {
  const std::string wire = "PORT\r\nPFTP\r\n222 TRACE port : %4000\r\nrest";
  for (std::size_t cut = 0; cut <= wire.size(); ++cut) {
    LineReader r;
    r.feed(wire.data(), cut);
    std::vector<std::string> got;
    std::string line;
    while (r.next(line)) got.push_back(line);
    r.feed(wire.data() + cut, wire.size() - cut);
    while (r.next(line)) got.push_back(line);
    ASSERT_EQ(got, (std::vector<std::string>{"PORT", "PFTP", "222 TRACE port : %4000"})) << cut;
    EXPECT_EQ(r.pending().substr(r.pending().size() - 4), "rest");
  }
}

TEST(LineReader, ALineBeyondTheBoundIsAnOverflow) {
  LineReader r;
  const std::string chunk(4096, 'x');
  for (std::size_t sent = 0; sent <= kMaxLine + 4096; sent += chunk.size()) r.feed(chunk.data(), chunk.size());
  EXPECT_TRUE(r.overflowed());
  LineReader ok;
  const std::string line(kMaxLine, 'y');
  ok.feed(line.data(), line.size());
  ok.feed("\r\n", 2);
  std::string got;
  EXPECT_TRUE(ok.next(got));
  EXPECT_FALSE(ok.overflowed());
}

TEST(Expand, ReplacesKnownReferencesAndKeepsTheRest) {
  const std::map<std::string, std::string> vars{{"HOME", "/h"}, {"A_1", "x"}, {"E", ""}};
  const VariableLookup look = [&](const std::string& n) -> std::optional<std::string> {
    auto it = vars.find(n);
    if (it == vars.end()) return std::nullopt;
    return it->second;
  };
  const std::vector<std::pair<std::string, std::string>> table{
      {"$HOME/bin", "/h/bin"},      {"${A_1}y", "xy"},          {"$NOPE and ${NOPE}", "$NOPE and ${NOPE}"},
      {"a$ b$", "a$ b$"},          {"\\$HOME", "$HOME"},       {"\\\\$HOME", "\\$HOME"},
      {"${E}|$E|", "||"},           {"${HOME", "${HOME"},       {"@HOME", "@HOME"},
      {"$HOME$HOME", "/h/h"},
  };
  for (const auto& [in, want] : table) EXPECT_EQ(expand_references(in, '$', look), want) << in;
  EXPECT_EQ(expand_references("@HOME \\@HOME $HOME", '@', look), "/h @HOME $HOME");
}

TEST(Transfer, TextChunksCarryACarriageReturnSplitFromItsLineFeed) {
  bool carry = false;
  std::string out = transfer_text_chunk("a\r", 2, carry);
  out += transfer_text_chunk("\nb\r\n\r", 5, carry);
  out += transfer_text_chunk("c\r", 2, carry, true);
  EXPECT_EQ(out, "a\nb\n\rc\r");
}

namespace {
std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Sends `path` from a child process over loopback and receives it into `target`.
bool round_trip(const std::string& path, const std::string& target, bool text) {
  int port = 0;
  const int listener = net_listen("127.0.0.1", 0, &port);
  if (listener < 0) return false;
  const pid_t child = fork();
  if (child == 0) {
    const int s = net_connect("127.0.0.1", port, 2000);
    const int f = ::open(path.c_str(), O_RDONLY);
    const bool ok = s >= 0 && f >= 0 && transfer_send(s, f, text);
    _exit(ok ? 0 : 1);
  }
  const int c = net_accept_within(listener, 5000);
  const bool ok = c >= 0 && transfer_receive(c, target, text, 5000);
  int status = 0;
  waitpid(child, &status, 0);
  ::close(c);
  ::close(listener);
  return ok && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
}  // namespace

TEST(Transfer, BinaryAndTextFilesComeBackUnchangedOverLoopback) {
  char dir[] = "/tmp/dvscommonXXXXXX";
  ASSERT_TRUE(mkdtemp(dir));
  const std::string src = std::string(dir) + "/src";
  std::string data;
  for (int i = 0; i < 300000; ++i) data += static_cast<char>(i % 7 == 0 ? '\n' : (i % 11 == 0 ? '\r' : 'a' + i % 26));
  std::ofstream(src, std::ios::binary) << data;
  for (bool text : {false, true}) {
    const std::string dst = std::string(dir) + (text ? "/t" : "/b");
    ASSERT_TRUE(round_trip(src, dst, text));
    EXPECT_EQ(slurp(dst), data) << text;
  }
  // A silent peer fails the transfer and leaves the earlier file as it was.
  const std::string keep = std::string(dir) + "/keep";
  std::ofstream(keep) << "old";
  int port = 0;
  const int listener = net_listen("127.0.0.1", 0, &port);
  const int peer = net_connect("127.0.0.1", port, 2000);
  net_send_all(peer, "partial");
  const int c = net_accept_within(listener, 2000);
  EXPECT_FALSE(transfer_receive(c, keep, false, 200));
  EXPECT_EQ(slurp(keep), "old");
  ::close(c);
  ::close(peer);
  ::close(listener);
  std::string cmd = std::string("rm -rf ") + dir;
  EXPECT_EQ(std::system(cmd.c_str()), 0);
}
