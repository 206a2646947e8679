// Tester registry, answers to tester reports and the trace stream.
#include "systest/supervisor/testers.h"

#include "foundation/messages.h"

#include <cstdlib>
#include <sys/time.h>

namespace spv {
namespace {

constexpr long kWorld = 77777777;

long number(const std::string& text) { return std::strtol(text.c_str(), nullptr, 10); }

long long wall_ms() {
  timeval tv;
  gettimeofday(&tv, nullptr);
  return static_cast<long long>(tv.tv_sec) * 1000 + tv.tv_usec / 1000;
}

// The fields of a tester's TSF line, separated by single blanks (field 0 is the keyword).
std::vector<std::string> blank_fields(const std::string& line) {
  std::vector<std::string> out;
  std::size_t start = 0;
  for (;;) {
    const std::size_t blank = line.find(' ', start);
    out.push_back(line.substr(start, blank == std::string::npos ? std::string::npos : blank - start));
    if (blank == std::string::npos) break;
    start = blank + 1;
  }
  return out;
}

std::string field(const std::vector<std::string>& f, std::size_t i) { return i < f.size() ? f[i] : std::string(); }

// The instance name between the first two double quotes of `text`.
std::string quoted_name(const std::string& text) {
  const std::size_t a = text.find('"');
  if (a == std::string::npos) return std::string();
  const std::size_t b = text.find('"', a + 1);
  return text.substr(a + 1, b == std::string::npos ? std::string::npos : b - a - 1);
}

// A text as a quoted field of a trace record: a double quote the text holds
// (not already escaped) gets a backslash, so the record stays one record.
std::string quoted(const std::string& text) {
  std::string out = "\"";
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '"' && (i == 0 || text[i - 1] != '\\')) out += '\\';
    out += text[i];
  }
  return out + "\"";
}

// A field the tester wrote in double quotes, without them.
std::string unquoted(const std::string& text) {
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"') return text.substr(1, text.size() - 2);
  return text;
}

}  // namespace

uint32_t TraceIdentifiers::next(uint32_t& counter) {
  // The fixed identifiers of the supervisor's own records are never handed out.
  if (counter == kWorld) ++counter;
  if (counter == UINT32_MAX) err_fatal("ALLOCFAILD", "", "");
  return counter++;
}

uint32_t TraceIdentifiers::block(int agent, int tester, long block) {
  auto [it, fresh] = m_blocks.try_emplace(std::make_tuple(agent, tester, block), 0);
  if (fresh) it->second = next(m_next_block);
  return it->second;
}

uint32_t TraceIdentifiers::instance(int agent, int tester) {
  auto [it, fresh] = m_instances.try_emplace(std::make_pair(agent, tester), 0);
  if (fresh) it->second = next(m_next_instance);
  return it->second;
}

std::vector<std::string> read_fields(const std::string& text, std::size_t count) {
  std::vector<std::string> out;
  std::size_t pos = 0;
  const std::size_t n = text.size();
  for (std::size_t k = 0; k < count; ++k) {
    std::string value;
    int depth = 0;
    bool quoted = false;   // a double quote was seen in this field
    bool started = false;  // a character other than a double quote was seen
    while (pos < n && (text[pos] == ' ' || text[pos] == ',') && !quoted) ++pos;
    while (pos < n) {
      const char c = text[pos];
      if (c == '\\' && pos + 1 < n && text[pos + 1] == '"') {
        value += "\\\"";
        pos += 2;
        started = true;
        continue;
      }
      if (c == '"') {
        depth += started ? -1 : 1;
        quoted = true;
        ++pos;
        continue;
      }
      if (c == ',' && depth <= 0) {
        ++pos;
        break;
      }
      if (c == '?' && depth <= 0) {
        value += c;
        ++pos;
        break;
      }
      if (c == ' ' && !quoted) {
        ++pos;
        continue;
      }
      value += c;
      started = true;
      ++pos;
    }
    out.push_back(value);
  }
  return out;
}

void Testers::start_stream(int channel, bool studio_port_given) {
  m_channel = channel;
  m_studio_port = studio_port_given;
  m_streaming = true;
  m_start_ms = wall_ms();
  record("TU \"ms\"");
  record("SF 9999 1 1");
  record("NI 1 " + std::to_string(kWorld));
  m_studio("ID DVSSPV\r\n");
  m_studio("TDFBEGIN " + std::to_string(channel) + "\r\n");
}

void Testers::end_stream() {
  if (!m_streaming) return;
  m_studio("TDFEND " + std::to_string(m_channel) + "\r\n");
  m_streaming = false;
}

void Testers::record(const std::string& text) {
  if (m_streaming) m_studio("TDF " + std::to_string(m_channel) + " " + text + "\r\n");
}

void Testers::time() { record("TM " + std::to_string(wall_ms() - m_start_ms)); }

void Testers::answer(int agent, const char* word, int tester) {
  m_agent(agent, std::string(word) + " " + std::to_string(tester) + "\r\n");
}

Testers::Entry* Testers::find_active_by_name(const std::string& name) {
  for (Entry& e : m_entries)
    if (e.state == 0 && e.name == name) return &e;
  return nullptr;
}

Testers::Entry* Testers::find_by_numbers(int agent, int tester, bool active_only) {
  for (Entry& e : m_entries)
    if (e.state != 2 && e.agent == agent && e.tester == tester && (!active_only || e.state == 0)) return &e;
  return nullptr;
}

void Testers::store(const Entry& e) {
  for (Entry& slot : m_entries)
    if (slot.state == 2) {
      slot = e;
      return;
    }
  m_entries.push_back(e);
}

void Testers::report(int code, int agent, const std::string& line, int timeout) {
  // The relayed line: fixed text up to ": ", the tester number, a blank, the tester's line.
  const std::size_t colon = line.find(": ");
  const std::string after = colon == std::string::npos ? std::string() : line.substr(colon + 2);
  const int s = static_cast<int>(number(after));
  const std::size_t blank = after.find(' ');
  const std::string text = blank == std::string::npos ? std::string() : after.substr(blank + 1);
  const std::vector<std::string> f = blank_fields(text);
  auto block = [&](const std::string& x) { return std::to_string(m_ids.block(agent, s, number(x))); };
  const std::string me = std::to_string(m_ids.instance(agent, s));

  switch (code) {
    case 700: {
      const std::string name = quoted_name(text);
      Entry e{0, agent, s, name, s};
      if (find_active_by_name(name)) {
        err_info("CITDUPLIT", name, "");
        e.state = 1;
        store(e);
        answer(agent, "DFKO", s);
      } else {
        store(e);
        m_known[name] = {agent, s};
        answer(agent, "DFOK", s);
      }
      return;
    }
    case 703:
      record("SF " + block(field(f, 1)) + " " + std::to_string(number(field(f, 2))) + " " +
             std::to_string(number(field(f, 3))));
      break;
    case 704:
      record("CS " + block(field(f, 3)));
      time();
      record("NI " + std::to_string(number(field(f, 2)) + 1) + " " + me + " " + quoted(field(f, 1)));
      break;
    case 705:
      record("CS " + block(field(f, 4)));
      if (number(field(f, 2)) != 0) record("ST 312");
      time();
      record("SY " + std::to_string(number(field(f, 3))) + " " + me);
      break;
    case 706:
      record("CS " + block(field(f, 3)));
      record("CI " + me);
      time();
      record("ME " + std::to_string(number(field(f, 2))) + " " + std::to_string(kWorld));
      break;
    case 707:
      record("CS " + block(field(f, 4)));
      record("CI " + std::to_string(kWorld));
      time();
      record("ME " + std::to_string(number(field(f, 3))) + " " + me + " " + quoted("(type " + unquoted(field(f, 1)) + ")"));
      break;
    case 711:
    case 712:
    case 713:
      record("CS " + block(field(f, 3)));
      if (code == 712 && number(field(f, 4)) == 1) record("ST 435");
      if (code == 712 && number(field(f, 4)) == 2) record("ST 436");
      if (code == 713) record("CI " + std::to_string(kWorld));
      time();
      record("AC " + std::to_string(number(field(f, 2))) + " " + me);
      break;
    case 708:
      break;
    case 709: {
      const std::string sender_name = field(f, 4);
      // The message follows the fifth blank (after the keyword and four fields).
      std::size_t rest = std::string::npos;
      for (int k = 0; k < 5; ++k) {
        rest = text.find(' ', rest == std::string::npos ? 0 : rest + 1);
        if (rest == std::string::npos) break;
      }
      const std::string message =
          read_fields(rest == std::string::npos ? std::string() : text.substr(rest + 1), 1)[0];
      // The sender may have ended before the receiver reports its message:
      // every tester registered during the run is known by its name.
      auto sender = m_known.find(sender_name);
      if (sender == m_known.end()) {
        err_info("CITUNKWNT", sender_name, "");
        answer(agent, "DFKO", s);
        return;
      }
      record("CS " + block(field(f, 3)));
      record("CI " + std::to_string(m_ids.instance(sender->second.first, sender->second.second)));
      time();
      record("ME " + std::to_string(number(field(f, 2))) + " " + me + " " + quoted(message));
      break;
    }
    case 701: {
      Entry* e = find_by_numbers(agent, s, false);
      if (!e) {
        err_info("CITUNKWNT", "sender id=" + std::to_string(s), "");
        return;
      }
      if (e->state != 0) return;
      if (text.size() < 2 || text[0] != 's' || !std::isdigit(static_cast<unsigned char>(text[1]))) return;
      const std::size_t sp = text.find(' ');
      const std::vector<std::string> v =
          read_fields(sp == std::string::npos ? std::string() : text.substr(sp + 1), 7);
      if (v[6].empty()) return;
      record("CS " + block(v[5]));
      if (!(v[1].size() > 0 && v[1][0] == '?') && !(v[0].size() > 0 && v[0][0] == '0')) record("ST 393");
      time();
      record("AC " + std::to_string(number(v[4])) + " " + me);
      return;
    }
    case 702: {
      const std::string name = quoted_name(text);
      Entry* found = nullptr;
      for (Entry& e : m_entries)
        if (e.state != 2 && e.agent == agent && e.tester == s && e.name == name) found = &e;
      if (found) {
        *found = Entry{2, -1, -1, std::string(), -1};
        answer(agent, "DFOK", s);
      } else {
        err_info("CITUNKWNT", name, "");
        answer(agent, "DFKO", s);
      }
      time();
      record("DI " + me);
      return;
    }
    case 710: {
      if (Entry* e = find_by_numbers(agent, s, false))
        *e = Entry{2, -1, -1, std::string(), -1};
      else
        err_info("CITUNKWNT", "", "");
      time();
      record("DI " + me);
      return;
    }
    case 720: {
      const std::size_t sp = text.find(' ');
      const std::vector<std::string> v = read_fields(sp == std::string::npos ? std::string() : text.substr(sp + 1), 2);
      Entry* sender = find_by_numbers(agent, s, true);
      Entry* to = find_active_by_name(v[1]);
      if (!sender)
        err_info("CITUNKWNT", "sender id=(" + std::to_string(agent) + "," + std::to_string(s) + ")", "");
      else if (!to)
        err_info("CITUNKWNT", v[1], "");
      if (!sender || !to) {
        answer(agent, "DFKO", s);
        return;
      }
      answer(agent, "DFOK", s);
      m_agent(to->agent, "ISND " + std::to_string(to->tester) + " " + v[0] + "\"\"\"" + sender->name + "\r\n");
      return;
    }
    case 722:
      m_agent(agent, "TOUT " + std::to_string(s) + " " + std::to_string(timeout) + "\r\n");
      return;
    case 800:
      m_agent(agent, "AVAI " + std::to_string(s) + " " + (m_studio_port ? "1" : "0") + "\r\n");
      return;
    default:
      return;
  }
  answer(agent, "DFOK", s);
}

}  // namespace spv
