// The registry of virtual testers that report through the agents, and the
// trace stream their reports become for the studio's sequence diagram.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace spv {

// Numbers of the trace stream's identifiers: every (agent, tester, block)
// triple and every (agent, tester) pair gets its own, in order of first use,
// so two testers never share one however their numbers are written.
class TraceIdentifiers {
public:
  uint32_t block(int agent, int tester, long block);
  uint32_t instance(int agent, int tester);

private:
  uint32_t next(uint32_t& counter);
  std::map<std::tuple<int, int, long>, uint32_t> m_blocks;
  std::map<std::pair<int, int>, uint32_t> m_instances;
  uint32_t m_next_block = 10000;
  uint32_t m_next_instance = 10000;
};

// Reads the fields of "s" lines, INTERSEND and TSF_interrecv from `text`:
// quoted parts, commas and "?" as separators.
std::vector<std::string> read_fields(const std::string& text, std::size_t count);

// One relayed report and what the supervisor answers and streams.
class Testers {
public:
  // Writes one line to the agent of number `agent`.
  using AgentSender = std::function<void(int agent, const std::string& line)>;
  // Writes one line to the studio (only called while the stream is open).
  using StudioSender = std::function<void(const std::string& line)>;

  Testers(AgentSender agent, StudioSender studio) : m_agent(std::move(agent)), m_studio(std::move(studio)) {}

  // Starts the stream on `channel` (the studio connection is open).
  void start_stream(int channel, bool studio_port_given);
  // Ends the stream.
  void end_stream();
  bool streaming() const { return m_streaming; }
  // The studio link was asked for on the command line (answer to STDIOLKAVAIL).
  void set_studio_port_given(bool given) { m_studio_port = given; }

  // Handles one relayed report of code `code` from agent `agent`;
  // `timeout` is the current rendezvous timeout.
  void report(int code, int agent, const std::string& line, int timeout);

  TraceIdentifiers& identifiers() { return m_ids; }

private:
  struct Entry {
    int state = 0;  // 0 active, 1 duplicate, 2 free
    int agent = -1;
    int tester = -1;
    std::string name;
    int registration = -1;
  };

  Entry* find_active_by_name(const std::string& name);
  Entry* find_by_numbers(int agent, int tester, bool active_only);
  void store(const Entry& e);
  void record(const std::string& text);
  void time();
  void answer(int agent, const char* word, int tester);

  AgentSender m_agent;
  StudioSender m_studio;
  std::vector<Entry> m_entries;
  std::map<std::string, std::pair<int, int>> m_known;  // every registered name: agent, registration
  TraceIdentifiers m_ids;
  bool m_streaming = false;
  bool m_studio_port = false;
  int m_channel = 0;
  long long m_start_ms = 0;
};

}  // namespace spv
