// Access rules of the agent.
#include "systest/agent/access.h"

#include <arpa/inet.h>
#include <cstdlib>
#include <sstream>

namespace dvs {
namespace {

bool parse_ipv4(const std::string& text, uint32_t& out) {
  in_addr a{};
  if (inet_pton(AF_INET, text.c_str(), &a) != 1) return false;
  out = ntohl(a.s_addr);
  return true;
}

}  // namespace

std::vector<AccessRule> parse_access_rules(const std::string& text, std::vector<int>* bad_lines) {
  std::vector<AccessRule> rules;
  std::istringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (const std::size_t hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    std::string host, user;
    if (!(words >> host)) continue;
    if (!(words >> user)) {
      if (bad_lines) bad_lines->push_back(number);
      continue;
    }
    AccessRule rule;
    rule.host = host;
    rule.grant = user[0] != '-';
    rule.user = user[0] == '+' || user[0] == '-' ? user.substr(1) : user;
    rules.push_back(rule);
  }
  return rules;
}

bool access_host_matches(const std::string& host, const std::string& peer) {
  if (host == "+") return true;
  uint32_t address;
  if (!parse_ipv4(peer, address)) return false;
  if (host == "localhost" || host == "loopback") return (address >> 24) == 127;
  const std::size_t slash = host.find('/');
  uint32_t network;
  if (!parse_ipv4(host.substr(0, slash), network)) return false;
  int bits = 32;
  if (slash != std::string::npos) {
    const std::string length = host.substr(slash + 1);
    if (length.empty() || length.size() > 2 || length.find_first_not_of("0123456789") != std::string::npos) return false;
    bits = std::atoi(length.c_str());
    if (bits > 32) return false;
  }
  const uint32_t mask = bits == 0 ? 0 : ~uint32_t(0) << (32 - bits);
  return (address & mask) == (network & mask);
}

bool decide_access(const std::vector<AccessRule>& rules, const std::string& peer, bool peer_is_this_machine,
                   const std::string& agent_user, const std::string& user) {
  std::vector<AccessRule> kept;
  for (const AccessRule& r : rules)
    if (access_host_matches(r.host, peer)) kept.push_back(r);
  if (peer_is_this_machine) kept.push_back({"+", true, agent_user});
  bool granted = false;
  for (const AccessRule& r : kept) {
    if (r.user.empty()) {
      granted = r.grant;
      continue;
    }
    if (r.user == user) return r.grant;
  }
  return granted;
}

std::string access_file_path(const std::string& option) {
  if (!option.empty()) return option;
  if (const char* dir = std::getenv("DVS_DIR"); dir && *dir) {
    std::string d = dir;
    if (d.back() != '/') d += '/';
    return d + "dvsagtd.ini";
  }
  if (const char* home = std::getenv("KOLVANEDIR"); home && *home) {
    std::string d = home;
    if (d.back() != '/') d += '/';
    return d + "bin/dvsagtd.ini";
  }
  return {};
}

}  // namespace dvs
