// The agent's access file (dvsagtd.ini): which users a supervisor may claim
// from which addresses. Hosts are matched by numeric address only.
#pragma once

#include <string>
#include <vector>

namespace dvs {

// One rule: host "+" (every host), a dotted IPv4 address, an address with a
// prefix length ("10.1.0.0/16") or "localhost" (the loopback network);
// grant or refuse; a user name, or "" for every user.
struct AccessRule {
  std::string host;
  bool grant = false;
  std::string user;
};

// Reads the rules of an access file's text; the numbers of the lines with
// fewer than two words go to `bad_lines`.
std::vector<AccessRule> parse_access_rules(const std::string& text, std::vector<int>* bad_lines = nullptr);

// Whether a rule's host word covers the dotted address `peer`.
bool access_host_matches(const std::string& host, const std::string& peer);

// The decision for `user` coming from `peer`: rules whose host does not
// cover the peer are dropped; a rule for every user sets the decision and
// the walk goes on; the first rule naming the user decides. When
// `peer_is_this_machine`, a last rule grants `agent_user`.
bool decide_access(const std::vector<AccessRule>& rules, const std::string& peer, bool peer_is_this_machine,
                   const std::string& agent_user, const std::string& user);

// The access file to read: `option` when not empty, else dvsagtd.ini in
// $DVS_DIR, else in $KOLVANEDIR/bin; "" when none of them is set.
std::string access_file_path(const std::string& option);

}  // namespace dvs
