// The run of a checked supervisor script: agents, statements, rendezvous,
// time-outs and the orderly end.
#include "systest/supervisor/supervisor.h"
#include "systest/supervisor/testers.h"

#include "foundation/messages.h"
#include "systest/common/auth.h"
#include "systest/common/expand.h"
#include "systest/common/lines.h"
#include "systest/common/net.h"
#include "systest/common/transfer.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <initializer_list>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

namespace spv {
namespace {

bool g_print_echo = true;

// Waits of the engine, in seconds.
constexpr int kWaitShort = 1;
constexpr int kWait = 3;
constexpr int kHelloSeconds = 120;
// A peer that takes part in a transfer and stays silent this long fails it.
constexpr int kTransferIdleMs = 30000;
// The orderly end gives up on processes that are not reported ended within this time.
constexpr int kDrainSeconds = 30;

std::string at_expanded(const std::string& text) { return dvs::expand_environment(text, '@'); }
std::string fully_expanded(const std::string& text) {
  return dvs::expand_environment(dvs::expand_environment(text, '@'), '$');
}

// The n-th (1-based) number of a reply: the decimal value after its n-th percent sign.
long percent_number(const std::string& line, int n) {
  std::size_t pos = 0;
  for (int k = 0; k < n; ++k) {
    pos = line.find('%', pos);
    if (pos == std::string::npos) return 0;
    ++pos;
  }
  return std::strtol(line.c_str() + pos, nullptr, 10);
}

int reply_code(const std::string& line) {
  if (line.empty() || !std::isdigit(static_cast<unsigned char>(line[0]))) return 0;
  return std::atoi(line.c_str());
}

// A text from a peer as it may appear in a message: control characters as "?".
std::string printable(const std::string& text) {
  std::string out = text;
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  return out;
}

bool has_control(const std::string& text) { return printable(text) != text; }

long long now_seconds() { return static_cast<long long>(std::time(nullptr)); }

struct Instance {
  int number;
  Symbol* process;  // null for a start without context
  bool ended = false;
};

struct Agent {
  int number = 0;
  Symbol* host = nullptr;
  int fd = -1;
  dvs::LineReader reader;
  std::vector<Instance> instances;
  int running = 0;
  bool hello = false;
  bool alive = true;
  std::string address;  // numeric address the command connection reached
  std::string token;    // session token presented on trace and data connections
};

struct Rendezvous {
  std::string name;
  int members = 1;
  int state = 0;  // 0 open, 1 met, 2 failed
  int arrivals = 0;
  std::vector<int> waiting;  // agent numbers, 0 the supervisor itself
  long long deadline = 0;
  long long order = 0;       // position on the deadline list among equal deadlines
};

class Engine {
public:
  Engine(Symbols& symbols, const StudioSettings& studio)
      : m_symbols(symbols),
        m_studio(studio),
        m_testers([this](int agent, const std::string& line) { send_agent(agent, line); },
                  [this](const std::string& line) {
                    if (m_studio_fd >= 0) dvs::net_send_all(m_studio_fd, line);
                  }) {}

  void run(const Program& program) {
    if (const char* p = std::getenv("DVS_PORT"); p && *p) m_default_port = std::atoi(p);
    m_testers.set_studio_port_given(m_studio.wanted);
    if (m_studio.wanted) {
      m_studio_fd = dvs::net_connect(m_studio.machine, m_studio.port, 10000);
      if (m_studio_fd < 0) fatal_after_shutdown("CANTREACH", "studio");
      err_info("STDOREACH", "studio", "");
      m_testers.start_stream(m_studio.channel, true);
    }
    statements(program.root->first);
    while (m_running > 0) serve_event(kWait, nullptr);
    shutdown();
  }

private:
  // ---- messages ----

  [[noreturn]] void fatal_after_shutdown(const char* code, const MsgArg& a, const MsgArg& b = MsgArg("")) {
    shutdown();
    err_fatal(code, a, b);
  }

  [[noreturn]] void located_fatal_after_shutdown(const char* code, const Node* at, const std::string& arg) {
    shutdown();
    err_display_positioned(MSG_FATAL, code, arg, at->file ? at->file->c_str() : nullptr, at->line);
    std::abort();
  }

  // A failure at the error mode's level: fatal in mode 1, a warning in mode 3.
  void failure(const char* code, const Node* at, const std::string& arg) {
    err_display_positioned(m_error_mode == 1 ? MSG_FATAL : MSG_WARNING, code, arg,
                           at && at->file ? at->file->c_str() : nullptr, at ? at->line : 0);
  }

  // ---- agents ----

  Agent* agent_by_number(int n) {
    return n >= 1 && n <= static_cast<int>(m_agents.size()) ? m_agents[n - 1].get() : nullptr;
  }

  Agent& agent_of(const Symbol* host) {
    Agent* a = host ? agent_by_number(host->agent) : nullptr;
    if (!a) err_fatal("NODVSAGTD", host ? host->name : std::string(), "");
    return *a;
  }

  void send_agent(int number, const std::string& line) {
    Agent* a = agent_by_number(number);
    if (a && a->alive) dvs::net_send_all(a->fd, line);
  }

  void send(Agent& a, const std::string& line) { dvs::net_send_all(a.fd, line + "\r\n"); }

  // Reads one line of agent `a` alone, waiting at most `ms`: false on time-out; a
  // closed connection is reported with `closed_code`.
  bool read_agent_line(Agent& a, int ms, std::string& line, const char* closed_code) {
    const long long end = dvs::net_now_ms() + ms;
    for (;;) {
      if (a.reader.next(line)) return true;
      if (a.reader.overflowed()) fatal_after_shutdown(closed_code, a.host->name);
      const long long left = end - dvs::net_now_ms();
      if (left <= 0) return false;
      char buf[4096];
      const long n = dvs::net_receive(a.fd, buf, sizeof buf, static_cast<int>(left));
      if (n == -2) return false;
      if (n <= 0) {
        a.alive = false;
        fatal_after_shutdown(closed_code, a.host->name);
      }
      a.reader.feed(buf, static_cast<std::size_t>(n));
    }
  }

  // Reads lines of `a` until one of `codes` arrives within `ms`; its code, or -1.
  int read_until(Agent& a, std::initializer_list<int> codes, int ms, std::string& line, const char* closed_code) {
    const long long end = dvs::net_now_ms() + ms;
    for (;;) {
      const long long left = end - dvs::net_now_ms();
      if (left <= 0 || !read_agent_line(a, static_cast<int>(left), line, closed_code)) return -1;
      const int code = reply_code(line);
      if (std::find(codes.begin(), codes.end(), code) != codes.end()) return code;
    }
  }

  void connect_host(Symbol& host) {
    if (host.port_expr) host.port = evaluate(host.port_expr);
    const int port = host.port > 0 ? host.port : m_default_port;
    const int fd = dvs::net_connect(host.machine, port, 10000);
    if (fd < 0) fatal_after_shutdown("CANTREACH", host.name);
    auto agent = std::make_unique<Agent>();
    agent->number = static_cast<int>(m_agents.size()) + 1;
    agent->host = &host;
    agent->fd = fd;
    agent->address = dvs::net_peer_address(fd);
    host.agent = agent->number;
    Agent& a = *agent;
    m_agents.push_back(std::move(agent));
    err_info("AGTDREACH", host.name, "");

    std::string line;
    if (read_until(a, {110, 210}, kHelloSeconds * 1000, line, "NOTDVSAGT") < 0)
      fatal_after_shutdown("NOTDVSAGT", host.name);
    a.hello = true;
    authenticate(a);

    const passwd* pw = ::getpwuid(::getuid());
    if (!pw || !pw->pw_name) fatal_after_shutdown("GETUIDERR", std::strerror(errno));
    send(a, std::string(dvs::kGreetingWord) + " " + pw->pw_name);
    for (;;) {
      if (!read_agent_line(a, 3000, line, "NOTAUTHOR")) break;
      const int code = reply_code(line);
      if (code == 533) fatal_after_shutdown("NOTAUTHOR", host.name);
      if (code == 310) break;
    }

    send(a, "PORT\r\nPFTP");
    int trace_port = 0;
    if (read_until(a, {222, 500, 501, 522}, kWait * 10000, line, "NODVSAGTD") == 222)
      trace_port = static_cast<int>(percent_number(line, 1));
    if (read_until(a, {226, 500, 501, 526}, kWait * 10000, line, "NODVSAGTD") == 226)
      m_data_ports[a.number] = static_cast<int>(percent_number(line, 1));
    send(a, "TRWA");
    const int trace = trace_port > 0 ? dvs::net_connect(host.machine, trace_port, 10000) : -1;
    if (trace >= 0) {
      dvs::net_send_all(trace, a.token + "\r\n");
      m_traces.push_back(trace);
    }
    read_until(a, {225, 500, 501, 525}, 60000, line, "NODVSAGTD");
  }

  // The challenge on the shared secret: both ends prove they hold it.
  void authenticate(Agent& a) {
    if (m_secret.empty()) {
      const std::string path = dvs::key_file_path("");
      std::string error;
      if (!dvs::read_key_file(path, m_secret, error)) fatal_after_shutdown("FICNOTOPN", error.empty() ? path : error);
    }
    const std::string ns = dvs::random_hex(32);
    if (ns.empty()) fatal_after_shutdown("SOCKCREAT", "");
    send(a, "CHAL " + ns);
    std::string line;
    if (read_until(a, {215}, 30000, line, "NOTAUTHOR") != 215) fatal_after_shutdown("NOTAUTHOR", a.host->name);
    const std::size_t colon = line.find(": ");
    std::string na, pa;
    if (colon != std::string::npos) {
      const std::string rest = line.substr(colon + 2);
      const std::size_t sp = rest.find(' ');
      if (sp != std::string::npos) {
        na = rest.substr(0, sp);
        pa = rest.substr(sp + 1);
      }
    }
    if (na.empty() || !dvs::same_secret_text(pa, dvs::agent_proof(m_secret, ns, na)))
      fatal_after_shutdown("NOTAUTHOR", a.host->name);
    send(a, "RESP " + dvs::supervisor_proof(m_secret, na, ns));
    if (read_until(a, {216}, 30000, line, "NOTAUTHOR") != 216) fatal_after_shutdown("NOTAUTHOR", a.host->name);
    a.token = dvs::session_token(m_secret, na, ns);
  }

  // ---- serving events ----

  int serve_event(int wait_seconds, Symbol* context) {
    check_deadlines();
    std::string line;
    Agent* from = nullptr;
    bool from_studio = false;
    for (auto& a : m_agents)
      if (a->alive && a->reader.next(line)) {
        from = a.get();
        break;
      }
    if (!from && m_studio_fd >= 0 && m_studio_reader.next(line)) from_studio = true;
    if (!from && !from_studio) {
      std::vector<int> fds;
      for (int t : m_traces) fds.push_back(t);
      if (m_studio_fd >= 0) fds.push_back(m_studio_fd);
      for (auto& a : m_agents)
        if (a->alive) fds.push_back(a->fd);
      const std::vector<int> ready = dvs::net_wait_readable(fds, wait_seconds * 1000);
      for (int fd : ready) {
        if (std::find(m_traces.begin(), m_traces.end(), fd) != m_traces.end()) copy_trace(fd);
      }
      for (int fd : ready) {
        if (fd == m_studio_fd) {
          if (!receive(fd, m_studio_reader, "")) return -1;
          if (m_studio_reader.next(line)) {
            from_studio = true;
            break;
          }
          continue;
        }
        for (auto& a : m_agents)
          if (a->alive && a->fd == fd) {
            if (!receive(fd, a->reader, a->host->name, a.get())) return -1;
            if (a->reader.next(line)) from = a.get();
            break;
          }
        if (from) break;
      }
    }
    if (from_studio) return studio_line(line);
    if (!from) return -1;
    return agent_line(*from, line, context);
  }

  void copy_trace(int fd) {
    char buf[4096];
    const long n = dvs::net_receive(fd, buf, sizeof buf, 0);
    if (n > 0) {
      std::fwrite(buf, 1, static_cast<std::size_t>(n), stdout);
      std::fflush(stdout);
      return;
    }
    ::close(fd);
    m_traces.erase(std::remove(m_traces.begin(), m_traces.end(), fd), m_traces.end());
  }

  // Receives from a ready connection; a closed one ends the run (NODVSAGTD).
  bool receive(int fd, dvs::LineReader& reader, const std::string& name, Agent* agent = nullptr) {
    char buf[4096];
    const long n = dvs::net_receive(fd, buf, sizeof buf, 0);
    if (n > 0) reader.feed(buf, static_cast<std::size_t>(n));
    if (n > 0 && !reader.overflowed()) return true;
    if (n == -2) return true;
    if (agent) {
      agent->alive = false;
      ::close(agent->fd);
      agent->fd = -1;
      forget_instances(*agent);
    } else {
      ::close(m_studio_fd);
      m_studio_fd = -1;
      m_testers.end_stream();
    }
    if (m_shutting_down) return false;
    fatal_after_shutdown("NODVSAGTD", name);
  }

  // The processes of an agent that is gone are stopped by its session's end.
  void forget_instances(Agent& a) {
    for (Instance& i : a.instances)
      if (!i.ended) {
        i.ended = true;
        if (i.process) {
          --i.process->running;
          --m_running;
        }
      }
    a.running = 0;
  }

  int studio_line(const std::string& line) {
    const int code = reply_code(line);
    if (code == 110 || code == 210 || code == 291) return -1;
    if (code == 801) fatal_after_shutdown("SPVSTOPED", "");
    err_info("STDIONOCT", line, "");
    return -1;
  }

  int agent_line(Agent& a, const std::string& line, Symbol* context) {
    const int code = reply_code(line);
    switch (code) {
      case 0: case 211: case 212: case 213: case 221: case 223: case 224: case 225: case 227: case 228:
      case 230: case 231: case 232: case 240: case 251: case 252: case 253: case 254: case 264: case 265:
      case 310: case 410: case 411: case 412: case 413: case 414: case 430: case 431: case 432: case 451:
      case 452: case 454: case 461: case 463: case 464: case 511: case 512: case 513: case 522: case 525:
      case 526: case 530: case 531: case 532: case 533: case 540: case 551: case 552: case 553: case 554:
      case 561: case 563: case 564: case 570: case 580: case 581: case 582: case 590: case 591: case 592:
      case 593: case 721:
        return code;
      case 110: case 210: a.hello = true; return code;
      case 222: return code;
      case 226: m_data_ports[a.number] = static_cast<int>(percent_number(line, 1)); return code;
      case 261: started(a, static_cast<int>(percent_number(line, 1)), context); return code;
      case 263: ended(a, static_cast<int>(percent_number(line, 1)), static_cast<int>(percent_number(line, 2))); return code;
      case 501: {
        const std::size_t colon = line.find(':');
        err_info("CMDAGTUNK", colon == std::string::npos ? std::string() : line.substr(colon + 1), "");
        return code;
      }
      case 601: request(a, line); return code;
      case 602: withdrawal(line); return code;
      case 661: {
        const long k = percent_number(line, 1);
        for (long i = 0; i < k; ++i)
          ended(a, static_cast<int>(percent_number(line, 2 + 2 * static_cast<int>(i))),
                static_cast<int>(percent_number(line, 3 + 2 * static_cast<int>(i))));
        return code;
      }
      case 700: case 701: case 702: case 703: case 704: case 705: case 706: case 707: case 708: case 709:
      case 710: case 711: case 712: case 713: case 720: case 722: case 800:
        m_testers.report(code, a.number, line, m_timeout);
        return code;
      default:
        fatal_after_shutdown("UNKNOWMSG", printable(line));
    }
  }

  void started(Agent& a, int number, Symbol* context) {
    a.instances.push_back(Instance{number, context});
    ++a.running;
    if (!context) return;
    ++context->running;
    ++m_running;
    if (context->name.empty() || context->name[0] != ' ') err_info("EXECUTING", context->name, "");
  }

  void ended(Agent& a, int number, int exit_code) {
    for (Instance& i : a.instances) {
      if (i.number != number || i.ended) continue;
      if (i.process) {
        --i.process->running;
        i.process->exit_status |= exit_code;
        --m_running;
        if (i.process->name.empty() || i.process->name[0] != ' ') err_info("ENDOFEXEC", i.process->name, "");
      }
      i.ended = true;
      --a.running;
      return;
    }
  }

  int wait_for(const std::vector<int>& codes, int wait_seconds, Symbol* context = nullptr) {
    for (;;) {
      const int code = serve_event(wait_seconds, context);
      if (std::find(codes.begin(), codes.end(), code) != codes.end()) return code;
    }
  }

  // ---- rendezvous ----

  Rendezvous* find_rendezvous(const std::string& name) {
    for (Rendezvous& r : m_rendezvous)
      if (r.name == name) return &r;
    return nullptr;
  }

  void put_on_deadline_list(Rendezvous& r) {
    if (r.deadline != 0) return;
    r.deadline = now_seconds() + m_timeout + 1;
    r.order = ++m_deadline_order;
  }

  void check_deadlines() {
    Rendezvous* first = nullptr;
    for (Rendezvous& r : m_rendezvous)
      if (r.deadline != 0 && (!first || r.deadline < first->deadline ||
                              (r.deadline == first->deadline && r.order < first->order)))
        first = &r;
    if (first && now_seconds() > first->deadline + 1) {
      if (first->state == 0) first->state = 2;
      release(*first);
    }
  }

  static void reset(Rendezvous& r) {
    r.state = 0;
    r.arrivals = 0;
    r.waiting.clear();
  }

  void arrive(Rendezvous& r, int agent) {
    ++r.arrivals;
    if (std::find(r.waiting.begin(), r.waiting.end(), agent) == r.waiting.end()) r.waiting.push_back(agent);
    if (r.arrivals >= r.members) r.state = 1;
  }

  void request(Agent& a, const std::string& line) {
    const std::size_t colon = line.find(": ");
    if (colon == std::string::npos) return;
    const std::string name = line.substr(colon + 2);
    // A name with control characters could forge lines where it is relayed.
    if (has_control(name)) fatal_after_shutdown("UNKNOWMSG", printable(line));
    Rendezvous* r = find_rendezvous(name);
    if (!r) fatal_after_shutdown("RDVUNKNOW", name, a.host->name);
    if (r->state != 0) reset(*r);
    arrive(*r, a.number);
    err_info("WAITINGAT", name, a.host->name);
    if (r->state == 1)
      release(*r);
    else
      put_on_deadline_list(*r);
  }

  void withdrawal(const std::string& line) {
    const std::size_t colon = line.find(": ");
    Rendezvous* r = colon == std::string::npos ? nullptr : find_rendezvous(line.substr(colon + 2));
    if (!r) {
      m_error_mode = 1;
      fatal_after_shutdown("UNKNOWRDV", printable(line));
    }
    if (r->state == 0) r->state = 2;
    release(*r);
  }

  void local_arrival(const std::string& name) {
    Rendezvous* r = find_rendezvous(name);
    if (!r) fatal_after_shutdown("RDVUNKNOW", name, "local");
    if (r->state == 1) reset(*r);
    if (r->state == 0) {
      err_info("WAITINGAT", name, "local");
      arrive(*r, 0);
      put_on_deadline_list(*r);
      if (r->state == 0) {
        while (r->state == 0) serve_event(kWait, nullptr);
        return;
      }
    }
    release(*r);
  }

  void release(Rendezvous& r) {
    r.deadline = 0;
    const bool met = r.state == 1;
    for (auto it = r.waiting.rbegin(); it != r.waiting.rend(); ++it)
      if (*it != 0) send_agent(*it, std::string(met ? "RVOK " : "RVKO ") + r.name + "\r\n");
    if (met) {
      err_info("MEETINGAT", r.name, "");
    } else if (m_error_mode == 3) {
      err_warning("RDVTIMEOU", r.name, "");
    } else {
      fatal_after_shutdown("RDVTIMEOU", r.name);
    }
  }

  // ---- expressions ----

  int evaluate(const Node* e) {
    auto wrap = [](int64_t v) { return static_cast<int>(static_cast<uint32_t>(v)); };
    switch (e->kind) {
      case N_NUMBER: return wrap(std::strtoll(e->text.c_str(), nullptr, 10));
      case N_WORD: {
        const Symbol* s = m_symbols.lookup(e->text);
        return s ? s->value : 0;
      }
      case N_ENVREF: return std::atoi(fully_expanded(e->text).c_str());
      case N_PAREN: return evaluate(e->first);
      case N_NEG: return wrap(-static_cast<int64_t>(evaluate(e->first)));
      case N_NOT: return evaluate(e->first) == 0;
      case N_OR: return evaluate(e->first) != 0 || evaluate(e->second) != 0;
      case N_AND: return evaluate(e->first) != 0 && evaluate(e->second) != 0;
      case N_ENDOF: case N_STATUS: {
        Symbol* p = m_symbols.lookup(e->first->text);
        if (!p || p->kind != SYM_PROCESS) return 0;
        ask_status(*p);
        return e->kind == N_ENDOF ? p->running == 0 : p->exit_status;
      }
      default: break;
    }
    const int64_t a = evaluate(e->first);
    const int64_t b = evaluate(e->second);
    switch (e->kind) {
      case N_PLUS: return wrap(a + b);
      case N_MINUS: return wrap(a - b);
      case N_MUL: return wrap(a * b);
      case N_DIV: case N_MOD:
        if (b == 0) {
          failure("DIVBYZERO", e, "");
          return 0;
        }
        return wrap(e->kind == N_DIV ? a / b : a % b);
      case N_EQ: return a == b;
      case N_NE: return a != b;
      case N_GT: return a > b;
      case N_GE: return a >= b;
      case N_LT: return a < b;
      case N_LE: return a <= b;
      default: return 0;
    }
  }

  void ask_status(Symbol& p) {
    Agent& a = agent_of(p.host);
    std::vector<int> numbers;
    for (const Instance& i : a.instances)
      if (i.process == &p && !i.ended) numbers.push_back(i.number);
    for (int n : numbers) {
      send(a, "STAT " + std::to_string(n));
      wait_for({263, 264, 463, 563}, kWait);
    }
  }

  // ---- statements ----

  void statements(const Node* list) {
    if (!list) {
      serve_event(0, nullptr);
      return;
    }
    for (const Node* cell = list; cell; cell = cell->second) {
      serve_event(0, nullptr);
      statement(cell->first);
    }
  }

  Symbol* host_of(const Node* id) { return id ? m_symbols.lookup(id->text) : nullptr; }

  // Sends a command to a host's agent and waits for one of `codes`.
  int command(const Symbol* host, const std::string& text, const std::vector<int>& codes,
              Symbol* context = nullptr) {
    send(agent_of(host), text);
    return wait_for(codes, kWait, context);
  }

  void start(const Node* n) {
    Symbol* p = m_symbols.lookup(n->text);
    const int code = command(p->host, "EXEC " + at_expanded(p->command), {261, 461, 561}, p);
    if (code != 261) {
      p->exit_status = 127;
      if (m_error_mode == 1) fatal_after_shutdown("EXEFAILED", p->name);
      err_warning("EXEFAILED", p->name, "");
      return;
    }
    if (n->kind == N_DO)
      while (p->running > 0) serve_event(kWaitShort, nullptr);
  }

  int data_connection(Agent& a) {
    auto it = m_data_ports.find(a.number);
    if (it == m_data_ports.end()) return -1;
    const int fd = dvs::net_connect(a.host->machine, it->second, 10000);
    if (fd >= 0) {
      // An agent that stops reading fails the transfer instead of holding the run.
      const timeval idle{kTransferIdleMs / 1000, 0};
      ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &idle, sizeof idle);
    }
    if (fd >= 0 && !dvs::net_send_all(fd, a.token + "\r\n")) {
      ::close(fd);
      return -1;
    }
    return fd;
  }

  void copy(const Node* n) {
    const bool to_host = n->kind == N_COPY_TO || n->kind == N_COPY_TO_TEXT;
    const bool text = n->kind == N_COPY_TO_TEXT || n->kind == N_COPY_FROM_TEXT;
    const Node* host_id = to_host ? n->second : n->first;
    const std::string local = fully_expanded(to_host ? n->first->text : n->third->text);
    const std::string remote = at_expanded(to_host ? n->third->text : n->second->text);
    Symbol* host = host_of(host_id);
    Agent& a = agent_of(host);
    command(host, text ? "FTPA" : "FTPB", {227, 228, 500, 501});
    // The local end is made sure of before the agent is asked to transfer.
    int file = -1;
    if (to_host) {
      file = ::open(local.c_str(), O_RDONLY | O_CLOEXEC);
      if (file < 0) return failure("FTPFAILED", n, host->name);
    } else {
      const std::size_t slash = local.rfind('/');
      const std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : local.substr(0, slash));
      struct stat st;
      if (::access(dir.c_str(), W_OK) != 0 || (::stat(local.c_str(), &st) == 0 && S_ISDIR(st.st_mode)))
        return failure("FTPFAILED", n, host->name);
    }
    send(a, (to_host ? "PUTF " : "GETF ") + remote);
    bool ok = false;
    const int data = data_connection(a);
    if (data >= 0) {
      ok = to_host ? dvs::transfer_send(data, file, text) : dvs::transfer_receive(data, local, text, kTransferIdleMs);
      ::close(data);
    }
    if (file >= 0) ::close(file);
    const int code = wait_for({230, 231, 430, 431, 501, 530, 531}, kWait);
    if (!ok || (code != 230 && code != 231)) failure("FTPFAILED", n, host->name);
  }

  // MKDIR, RMDIR, CHDIR, DELETE: on a host through its agent, or here.
  void file_operation(const Node* n) {
    struct Op {
      const char* command;
      int success;
      std::vector<int> codes;
      const char* failure;
    };
    static const std::map<int, Op> ops{
        {N_MKDIR, {"MKD ", 252, {252, 452, 501, 552}, "MKDVFAILD"}},
        {N_RMDIR, {"RMD ", 254, {254, 454, 501, 554}, "RMDVFAILD"}},
        {N_CHDIR, {"CWD ", 251, {251, 451, 501, 551}, "CWDVFAILD"}},
        {N_DELETE, {"DELF ", 232, {232, 432, 501, 532}, "DELFAILED"}},
    };
    const Op& op = ops.at(n->kind);
    const std::string& path = n->second->text;
    if (n->first) {
      if (command(host_of(n->first), op.command + at_expanded(path), op.codes) != op.success)
        failure(op.failure, n, path);
      return;
    }
    const std::string local = fully_expanded(path);
    int rc = 0;
    switch (n->kind) {
      case N_MKDIR: rc = ::mkdir(local.c_str(), 0777); break;
      case N_RMDIR: rc = ::rmdir(local.c_str()); break;
      case N_CHDIR: rc = ::chdir(local.c_str()); break;
      default: rc = ::unlink(local.c_str()); break;
    }
    if (rc != 0) failure(op.failure, n, path);
  }

  void set(const Node* n) {
    const std::string& var = n->second->text;
    const bool text = n->third->kind == N_REST;
    const std::string value = text ? at_expanded(n->third->text) : std::to_string(evaluate(n->third));
    if (n->first) {
      if (command(host_of(n->first), "SENV " + var + "=" + value, {212, 412, 413, 501, 512}) != 212)
        failure("SEVFAILED", n, var);
      return;
    }
    const std::string local = text ? dvs::expand_environment(value, '$') : value;
    if (::setenv(var.c_str(), local.c_str(), 1) != 0) failure("SEVFAILED", n, var);
  }

  void unset(const Node* n) {
    const std::string& var = n->second->text;
    if (n->first) {
      if (command(host_of(n->first), "DENV " + var, {213, 414, 501, 513}) != 213) failure("DEVFAILED", n, var);
      return;
    }
    if (::unsetenv(var.c_str()) != 0) failure("DEVFAILED", n, var);
  }

  void trace(const Node* n) {
    const char* word = n->kind == N_TRACE_ON ? "TRON" : "TROF";
    if (n->first) {
      command(host_of(n->first), word, {223, 224});
      return;
    }
    for (Symbol* h : m_symbols.hosts())
      if (h->agent) command(h, word, {223, 224});
  }

  void print(const Node* n) {
    std::string text;
    if (n->first) text = n->first->kind == N_STRING ? fully_expanded(n->first->text) : std::to_string(evaluate(n->first));
    if (n->kind == N_PRINTLN) text += '\n';
    print_text(text);
  }

  void statement(const Node* n) {
    switch (n->kind) {
      case N_HOST: connect_host(*m_symbols.lookup(n->first->text)); return;
      case N_EXECUTE: case N_DO: start(n); return;
      case N_STOP: {
        Symbol* p = m_symbols.lookup(n->first->text);
        Agent& a = agent_of(p->host);
        std::vector<int> numbers;
        for (const Instance& i : a.instances)
          if (i.process == p && !i.ended) numbers.push_back(i.number);
        for (int number : numbers) command(p->host, "STOP " + std::to_string(number), {265, 464, 564});
        return;
      }
      case N_COPY_TO: case N_COPY_TO_TEXT: case N_COPY_FROM: case N_COPY_FROM_TEXT: copy(n); return;
      case N_DELETE: case N_MKDIR: case N_RMDIR: case N_CHDIR: file_operation(n); return;
      case N_SET: set(n); return;
      case N_UNSET: unset(n); return;
      case N_SHELL: {
        const int rc = std::system(fully_expanded(n->first->text).c_str());
        (void)rc;
        return;
      }
      case N_PRINT: case N_PRINTLN: print(n); return;
      case N_TRACE_ON: case N_TRACE_OFF: trace(n); return;
      case N_ERROR_ON: m_error_mode = 1; return;
      case N_ERROR_OFF: m_error_mode = 3; return;
      case N_EXIT:
        if (n->first) located_fatal_after_shutdown("USEREXITS", n, n->first->text);
        located_fatal_after_shutdown("USEREXITN", n, "");
      case N_MEMBERS: {
        const int members = n->second->kind == N_NUMBER ? std::atoi(n->second->text.c_str()) : evaluate(n->second);
        if (members <= 0) located_fatal_after_shutdown("POSVALEXP", n, std::to_string(members));
        if (Rendezvous* r = find_rendezvous(n->first->text)) {
          r->members = members;
          return;
        }
        Rendezvous r;
        r.name = n->first->text;
        r.members = members;
        m_rendezvous.push_back(r);
        return;
      }
      case N_TIMEOUT: m_timeout = std::atoi(n->first->text.c_str()); return;
      case N_RENDEZVOUS: local_arrival(n->first->text); return;
      case N_PAUSE: {
        int seconds = evaluate(n->first);
        if (seconds < 0) {
          failure("POSVALEXP", n, std::to_string(seconds));
          seconds = 0;
        }
        const long long end = dvs::net_now_ms() + seconds * 1000LL;
        while (dvs::net_now_ms() < end) {
          const long long left = end - dvs::net_now_ms();
          serve_event(left >= 1000 ? kWaitShort : 0, nullptr);
          if (left < 1000) ::usleep(static_cast<useconds_t>(left * 1000));
        }
        return;
      }
      case N_ASSIGN: m_symbols.lookup(n->first->text)->value = evaluate(n->second); return;
      case N_IF:
        if (evaluate(n->first) != 0)
          statements(n->second);
        else if (n->third)
          statements(n->third);
        return;
      case N_WHILE:
        while (evaluate(n->first) != 0) statements(n->second);
        return;
      default: return;
    }
  }

  // ---- the orderly end ----

  void shutdown() {
    if (m_shutting_down) return;
    m_shutting_down = true;
    for (auto& a : m_agents) {
      if (!a->alive) continue;
      std::vector<int> numbers;
      for (const Instance& i : a->instances)
        if (!i.ended) numbers.push_back(i.number);
      for (int number : numbers) {
        if (!a->alive) break;
        send(*a, "STOP " + std::to_string(number));
        const long long end = now_seconds() + kDrainSeconds;
        for (;;) {
          const int code = serve_event(kWait, nullptr);
          if (code == 265 || code == 464 || code == 564 || !a->alive || now_seconds() > end) break;
        }
      }
    }
    const long long end = now_seconds() + kDrainSeconds;
    while (m_running > 0 && now_seconds() <= end) serve_event(kWait, nullptr);
    for (auto& a : m_agents)
      if (a->alive) {
        send(*a, "QUIT");
        ::close(a->fd);
        a->alive = false;
      }
    for (int t : m_traces) ::close(t);
    m_traces.clear();
    if (m_studio_fd >= 0) {
      m_testers.end_stream();
      ::close(m_studio_fd);
      m_studio_fd = -1;
    }
  }

  Symbols& m_symbols;
  StudioSettings m_studio;
  Testers m_testers;
  std::vector<std::unique_ptr<Agent>> m_agents;
  std::map<int, int> m_data_ports;
  std::vector<int> m_traces;
  int m_studio_fd = -1;
  dvs::LineReader m_studio_reader;
  std::vector<Rendezvous> m_rendezvous;
  long long m_deadline_order = 0;
  int m_running = 0;
  int m_timeout = 300;
  int m_error_mode = 1;
  int m_default_port = 10000;
  std::string m_secret;
  bool m_shutting_down = false;
};

}  // namespace

void set_print_echo(bool echo) { g_print_echo = echo; }

void print_text(const std::string& text) {
  err_write_log(text.c_str());
  if (g_print_echo) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
  }
}

void run_supervision(const Program& program, Symbols& symbols, const StudioSettings& studio) {
  Engine engine(symbols, studio);
  engine.run(program);
}

}  // namespace spv
