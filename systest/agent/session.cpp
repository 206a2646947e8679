// One session of the agent: the commands of one supervisor, the programs it
// starts, file transfers, and the relay of the virtual testers' rendezvous
// requests and reports.
#include "systest/agent/access.h"
#include "systest/agent/agent.h"
#include "systest/common/auth.h"
#include "systest/agent/command_words.h"
#include "systest/common/expand.h"
#include "systest/common/lines.h"
#include "systest/common/net.h"
#include "systest/common/transfer.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <netinet/in.h>
#include <poll.h>
#include <pwd.h>
#include <sstream>
#include <linux/close_range.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace dvs {
namespace {

// Wakes the session's poll when a started program ends.
int g_child_pipe[2] = {-1, -1};
// Set when the session is told to stop; its programs are then stopped too.
volatile sig_atomic_t g_stop = 0;

void on_stop(int) { g_stop = 1; }

void on_child(int) {
  const int saved = errno;
  if (g_child_pipe[1] >= 0) {
    const char c = 0;
    [[maybe_unused]] ssize_t n = ::write(g_child_pipe[1], &c, 1);
  }
  errno = saved;
}

struct Process {
  pid_t pid = -1;
  bool ended = false;
  bool reported = false;
  int code = -1;
};

// A connection of a virtual tester (rendezvous or tester port).
struct TesterLink {
  int fd = -1;
  int number = 0;
  LineReader reader;
  bool token_ok = false;
  bool booted = false;
  long long deadline = 0;  // handshake deadline; 0 once done
  long long quiet_since = 0;  // when the last bytes of an unfinished name came
};

// Tester connections a session keeps at once, on each of its two ports.
constexpr std::size_t kMaxLinks = 1024;

struct Rendezvous {
  std::string name;
  std::vector<int> waiters;
};

const char* const kCommandWords[] = {"CWD",  "DELF", "DENV", "EXEC", "FTPA", "FTPB", "GENV", "GETF", "HELO",
                                     "HELP", "MKD",  "PDYN", "ISND", "TOUT", "AVAI", "PFTP", "PORT", "PRDV",
                                     "PUTF", "PWD",  "QUIT", "RMD",  "RVKO", "RVOK", "DFKO", "DFOK", "SENV",
                                     "STAT", "STOP", "TRON", "TROF", "TRWA", kGreetingWord};

struct HelpLine {
  const char* word;
  const char* text;
};
const HelpLine kHelpLines[] = {
    {"CWD", "210 change working directory : CWD directory-name"},
    {"DELF", "210 delete a file : DELF filename"},
    {"DENV", "210 delete an environement variable : DENV varname"},
    {"EXEC", "210 execute command : EXEC filename"},
    {"FTPA", "210 set ASCII transfer mode"},
    {"FTPB", "210 set BINARY transfer mode"},
    {"GENV", "210 get environment variable : GENV varname"},
    {"GETF", "210 get file : GETF filename"},
    {"HELO", "210 no help."},
    {"HELP", "210 help : HELP [command]"},
    {"MKD", "210 create a directory : MKD directory-name"},
    {"PDYN", "210 return dynfollow port"},
    {"ISND", "210 lower INTERSEND instruction"},
    {"TOUT", "210 lower timeout value"},
    {"AVAI", "210 lower studio link availibility"},
    {"PFTP", "210 return ftp port"},
    {"PORT", "210 return trace port"},
    {"PRDV", "210 return rendezvous port"},
    {"PUTF", "210 put a file : PUTF file-name"},
    {"PWD", "210 print working directory"},
    {"QUIT", "210 no help."},
    {"RMD", "210 remove directory : RMD directory-name"},
    {"RVKO", "210 refuse rendezvous: RVKO rendezvous-name"},
    {"RVOK", "210 accept rendezvous : RVOK rendezvous-name"},
    {"DFKO", "210 reject dynflw : DFKO tester_id"},
    {"DFOK", "210 accept dynflw : DFOK tester_id"},
    {"SENV", "210 set environment variable : SENV varname=value"},
    {"STAT", "210 return process status : STAT process-id"},
    {"STOP", "210 stop process : STOP process-id"},
    {"TRON", "210 turn trace on"},
    {"TROF", "210 turn trace off"},
    {"TRWA", "210 wait for connexion on PORT"},
};

// The relay code of a tester line, by its first characters.
const char* relay_text(const std::string& line) {
  static const HelpLine table[] = {
      {"End_of", "702 end dynfollow : "},
      {"TSF_notify", "703 tsf notify dynfollow : "},
      {"TSF_declare_ni", "704 tsf declareinstance dynfollow : "},
      {"TSF_synchro", "705 tsf synchro dynfollow : "},
      {"TSF_send", "706 tsf send_message dynfollow : "},
      {"TSF_waittil", "707 tsf waittil_message dynfollow : "},
      {"TSF_begin_waittil", "711 tsf begin_waittil dynfollow : "},
      {"TSF_end_waittil", "712 tsf end_waittil dynfollow : "},
      {"TSF_inittermexcept", "713 tsf inittermexcept_block dynfollow : "},
      {"TSF_intersend", "708 tsf intersend_message dynfollow : "},
      {"TSF_interrecv", "709 tsf interrecv_message dynfollow : "},
      {"TSF_", "701 line dynfollow : "},
      {"INTERSEND", "720 INTERSEND : "},
      {"INTERRECV", "721 INTERRECV : "},
      {"TIMEOUTRQST", "722 timeout request : "},
      {"STDIOLKAVAIL", "800 tester asks for studio availability : "},
  };
  for (const HelpLine& h : table)
    if (line.compare(0, std::strlen(h.word), h.word) == 0) return h.text;
  return "701 line dynfollow : ";
}

bool has_control_character(const std::string& text) {
  return std::any_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
}

// A process number: decimal digits only.
bool read_number(const std::string& text, long& value) {
  if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos) return false;
  value = std::strtol(text.c_str(), nullptr, 10);
  return true;
}

int exit_code_of(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

std::string local_address(int fd) {
  sockaddr_in a{};
  socklen_t len = sizeof a;
  if (::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) != 0) return {};
  char text[INET_ADDRSTRLEN] = "";
  ::inet_ntop(AF_INET, &a.sin_addr, text, sizeof text);
  return text;
}

std::string user_name() {
  if (const passwd* pw = ::getpwuid(::geteuid())) return pw->pw_name;
  return {};
}

class Session {
public:
  Session(const AgentOptions& options, const std::string& secret, int fd)
      : m_options(options), m_secret(secret), m_cmd(fd) {}
  int run();

private:
  enum class Stage { Challenge, Response, Greeting, Admitted };

  void send_line(const std::string& line) {
    if (m_cmd >= 0 && !net_send_all(m_cmd, line + "\r\n")) m_end = true;
  }
  void handle_command_data();
  void handle_line(const std::string& raw);
  void execute(const std::string& word, const std::string& arg);
  bool open_side_ports();
  void report_ended();
  void mark_ended(Process& p, int status);
  void command_exec(const std::string& arg);
  void command_stop(const std::string& arg);
  void command_stat(const std::string& arg);
  void command_trwa();
  void command_transfer(bool put, const std::string& arg);
  void command_help(const std::string& arg);
  void command_greeting(const std::string& arg);
  void answer_rendezvous(const std::string& name, bool met);
  void answer_tester(const std::string& arg, const char* what);
  TesterLink* tester(int number);
  int accept_side(int listener, const std::string& token, bool from_supervisor);
  void accept_link(int listener, std::vector<TesterLink>& links, const char* failure);
  void read_unnamed(std::size_t i);
  void name_rendezvous(std::size_t i, const std::string& name);
  void read_waiter(std::size_t r, std::size_t w);
  void read_tester(std::size_t i);
  void close_tester(std::size_t i);
  void check_deadlines();
  void finish();

  const AgentOptions& m_options;
  const std::string& m_secret;
  int m_cmd;
  std::string m_peer;
  LineReader m_reader;
  long long m_line_started = 0;  // when the unfinished part of a line began (0: none)
  long long m_start = 0;
  Stage m_stage = Stage::Challenge;
  bool m_end = false;
  std::string m_na, m_ns, m_token, m_tester_token;

  std::vector<Process> m_processes;
  int m_unreported = 0;
  pid_t m_session_pid = 0;
  long long m_last_report = 0;
  bool m_tracing = true;
  bool m_trwa_ran = false;
  int m_trace_listen = -1, m_trace = -1, m_trace_port = -1;
  int m_data_listen = -1, m_data_port = -1;
  bool m_text_mode = true;
  int m_rdv_listen = -1, m_rdv_port = -1;
  std::vector<TesterLink> m_unnamed;
  std::vector<Rendezvous> m_rendezvous;
  int m_tst_listen = -1, m_tst_port = -1;
  std::vector<TesterLink> m_testers;
  int m_next_tester = 1;
};

int Session::run() {
  m_peer = net_peer_address(m_cmd);
  m_start = net_now_ms();
  if (::pipe2(g_child_pipe, O_CLOEXEC | O_NONBLOCK) == 0) {
    struct sigaction sa {};
    sa.sa_handler = on_child;
    sa.sa_flags = SA_RESTART | SA_NOCLDSTOP;
    ::sigaction(SIGCHLD, &sa, nullptr);
  }
  struct sigaction stop {};
  stop.sa_handler = on_stop;
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) ::sigaction(sig, &stop, nullptr);
  m_session_pid = ::getpid();
  send_line("210 hello, please to meet you.");
  while (!m_end && !g_stop) {
    report_ended();
    std::vector<pollfd> fds;
    fds.push_back({m_cmd, POLLIN, 0});
    if (g_child_pipe[0] >= 0) fds.push_back({g_child_pipe[0], POLLIN, 0});
    if (m_rdv_listen >= 0) fds.push_back({m_rdv_listen, POLLIN, 0});
    for (const TesterLink& t : m_unnamed) fds.push_back({t.fd, POLLIN, 0});
    for (const Rendezvous& r : m_rendezvous)
      for (int w : r.waiters) fds.push_back({w, POLLIN, 0});
    if (m_tst_listen >= 0) fds.push_back({m_tst_listen, POLLIN, 0});
    for (const TesterLink& t : m_testers) fds.push_back({t.fd, POLLIN, 0});
    int n;
    do n = ::poll(fds.data(), fds.size(), 200);
    while (n < 0 && errno == EINTR);
    auto ready = [&](int fd) {
      for (const pollfd& p : fds)
        if (p.fd == fd) return (p.revents & (POLLIN | POLLHUP | POLLERR)) != 0;
      return false;
    };
    if (g_stop) break;
    if (ready(m_cmd)) handle_command_data();
    if (m_end) break;
    if (g_child_pipe[0] >= 0 && ready(g_child_pipe[0])) {
      char drain[64];
      while (::read(g_child_pipe[0], drain, sizeof drain) > 0) {
      }
    }
    if (m_rdv_listen >= 0 && ready(m_rdv_listen))
      accept_link(m_rdv_listen, m_unnamed, "580 INTERNAL ERROR : RDV accept failed!");
    for (std::size_t i = m_unnamed.size(); i-- > 0;)
      if (ready(m_unnamed[i].fd)) read_unnamed(i);
    for (std::size_t r = m_rendezvous.size(); r-- > 0;)
      for (std::size_t w = m_rendezvous[r].waiters.size(); w-- > 0;)
        if (r < m_rendezvous.size() && w < m_rendezvous[r].waiters.size() && ready(m_rendezvous[r].waiters[w]))
          read_waiter(r, w);
    if (m_tst_listen >= 0 && ready(m_tst_listen))
      accept_link(m_tst_listen, m_testers, "590 INTERNAL ERROR : DYNF accept failed!");
    for (std::size_t i = m_testers.size(); i-- > 0;)
      if (ready(m_testers[i].fd)) read_tester(i);
    check_deadlines();
  }
  finish();
  return 0;
}

void Session::handle_command_data() {
  char buffer[4096];
  const ssize_t n = ::recv(m_cmd, buffer, sizeof buffer, 0);
  if (n <= 0) {
    if (n < 0 && errno == EINTR) return;
    m_end = true;
    return;
  }
  m_reader.feed(buffer, static_cast<std::size_t>(n));
  std::string line;
  while (!m_end && m_reader.next(line)) handle_line(line);
  if (m_reader.overflowed()) {
    std::fprintf(stderr, "dvsagtd: %s sent a line longer than %zu bytes; session closed\n", m_peer.c_str(), kMaxLine);
    m_end = true;
  }
  m_line_started = m_reader.pending().empty() ? 0 : (m_line_started ? m_line_started : net_now_ms());
}

void Session::handle_line(const std::string& raw) {
  // Until the challenge has passed, only its two lines are taken, as they come.
  if (m_stage == Stage::Challenge) {
    if (raw.compare(0, 5, "CHAL ") != 0 || raw.size() != 5 + 64 || raw.find_first_not_of("0123456789abcdef", 5) != std::string::npos) {
      m_end = true;
      return;
    }
    m_ns = raw.substr(5);
    m_na = random_hex(32);
    if (m_na.empty()) {
      m_end = true;
      return;
    }
    send_line("215 challenge : " + m_na + " " + agent_proof(m_secret, m_ns, m_na));
    m_stage = Stage::Response;
    return;
  }
  if (m_stage == Stage::Response) {
    if (raw.compare(0, 5, "RESP ") != 0 || !same_secret_text(raw.substr(5), supervisor_proof(m_secret, m_na, m_ns))) {
      std::fprintf(stderr, "dvsagtd: %s failed the challenge; session closed\n", m_peer.c_str());
      m_end = true;
      return;
    }
    m_token = session_token(m_secret, m_na, m_ns);
    send_line("216 challenge passed");
    m_stage = Stage::Greeting;
    return;
  }
  const std::string line = expand_environment(raw, '$');
  const std::string greeting = std::string(kGreetingWord) + " ";
  if (m_stage == Stage::Greeting && line.compare(0, greeting.size(), greeting) != 0) {
    m_end = true;
    return;
  }
  for (const char* word : kCommandWords) {
    const std::size_t len = std::strlen(word);
    if (line.compare(0, len, word) != 0) continue;
    if (line.size() > len && line[len] != ' ' && line[len] != '\t') continue;
    std::size_t at = len;
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
    execute(word, line.substr(at));
    return;
  }
  send_line("500 command unknown : " + line);
}

void Session::execute(const std::string& word, const std::string& arg) {
  auto path_command = [&](const char* missing, const char* ok, const char* failed, auto action) {
    if (arg.empty())
      send_line(missing);
    else
      send_line(action(arg.c_str()) == 0 ? ok : failed);
  };
  if (word == kGreetingWord) return command_greeting(arg);
  if (word == "HELO") return send_line("210 hello, please to meet you.");
  if (word == "HELP") return command_help(arg);
  if (word == "QUIT") {
    send_line("221 bye.");
    m_end = true;
    return;
  }
  if (word == "EXEC") return command_exec(arg);
  if (word == "STOP") return command_stop(arg);
  if (word == "STAT") return command_stat(arg);
  if (word == "TRON") {
    m_tracing = true;
    return send_line("224 trace on");
  }
  if (word == "TROF") {
    m_tracing = false;
    return send_line("223 trace off");
  }
  if (word == "FTPA") {
    m_text_mode = true;
    return send_line("227 transfer mode set to ASCII");
  }
  if (word == "FTPB") {
    m_text_mode = false;
    return send_line("228 transfer mode set to BINARY");
  }
  if (word == "PUTF") return command_transfer(true, arg);
  if (word == "GETF") return command_transfer(false, arg);
  if (word == "DELF")
    return path_command("432 DELF wait filename as parameter", "232 file deleted", "532 delete file failed", ::unlink);
  if (word == "MKD")
    return path_command("452 MDK wait a directory name as parameter", "252 directory created", "552 MKD failed",
                        [](const char* p) { return ::mkdir(p, 0777); });
  if (word == "RMD")
    return path_command("454 RMD wait a directory name as parameter", "254 directory removed", "554 RMD failed", ::rmdir);
  if (word == "CWD")
    return path_command("451 CWK wait a directory name as parameter", "251 directory changed", "551 CWD failed", ::chdir);
  if (word == "PWD") {
    char dir[PATH_MAX];
    return send_line(::getcwd(dir, sizeof dir) ? std::string("253 the current directory is :") + dir : "553 PWD failed");
  }
  if (word == "SENV") {
    if (arg.empty()) return send_line("412 SENV need a parameter \"variable_name=value\"");
    const std::size_t eq = arg.find('=');
    if (eq == std::string::npos) return send_line("413 SENV need a value for the variable");
    const std::string name = arg.substr(0, eq);
    if (name.empty() || ::setenv(name.c_str(), arg.c_str() + eq + 1, 1) != 0) return send_line("512 setenv failed");
    return send_line("212 setenv succeeded");
  }
  if (word == "DENV") {
    if (arg.empty()) return send_line("414 DENV need a parameter \"variable_name\"");
    return send_line(arg.find('=') == std::string::npos && ::unsetenv(arg.c_str()) == 0 ? "213 unsetenv succeeded"
                                                                                         : "513 unsetenv failed");
  }
  if (word == "GENV") {
    if (arg.empty()) return send_line("411 GENV need a variable name as parameter");
    const std::optional<std::string> value = environment_value(arg);
    return send_line(value ? "211 getenv result : " + arg + "=" + *value : "511 getenv failed");
  }
  if (word == "PORT")
    return send_line(m_trace_port > 0 ? "222 TRACE port : %" + std::to_string(m_trace_port)
                                      : "522 INTERNAL ERROR: No trace port");
  if (word == "PFTP")
    return send_line(m_data_port > 0 ? "226 FTP port : %" + std::to_string(m_data_port)
                                     : "526 INTERNAL ERROR : No ftp port");
  if (word == "PRDV")
    return send_line(m_rdv_port > 0 ? "240 RDV port : %" + std::to_string(m_rdv_port)
                                    : "540 INTERNAL ERROR : No rdv port");
  if (word == "PDYN")
    return send_line(m_tst_port > 0 ? "241 DYNF port : %" + std::to_string(m_tst_port)
                                    : "541 INTERNAL ERROR : No dynf port");
  if (word == "TRWA") return command_trwa();
  if (word == "RVOK" || word == "RVKO") return answer_rendezvous(arg, word == "RVOK");
  if (word == "DFOK" || word == "DFKO") {
    long s;
    if (read_number(arg, s))
      if (TesterLink* t = tester(static_cast<int>(s))) net_send_all(t->fd, word == "DFOK" ? "Ok" : "Ko");
    return;
  }
  if (word == "TOUT" || word == "AVAI" || word == "ISND") return answer_tester(arg, word.c_str());
}

void Session::command_greeting(const std::string& arg) {
  const std::string user = arg.substr(0, arg.find_first_of(" \t"));
  const std::string path = access_file_path(m_options.access_file);
  bool granted = false;
  if (!path.empty()) {
    std::ifstream in(path);
    std::vector<AccessRule> rules;
    if (!in) {
      static bool told = false;
      if (!told) std::printf("dvsagtd: authorization file %s not found. Use current machine:user\n", path.c_str());
      told = true;
    } else {
      std::stringstream text;
      text << in.rdbuf();
      std::vector<int> bad;
      rules = parse_access_rules(text.str(), &bad);
      for (std::size_t i = 0; i < bad.size(); ++i) std::printf("dvsagtd: authorization file format error\n");
    }
    const bool same_machine =
        access_host_matches("localhost", m_peer) || (!m_peer.empty() && m_peer == local_address(m_cmd));
    granted = !user.empty() && decide_access(rules, m_peer, same_machine, user_name(), user);
  }
  std::printf(granted ? "%s %s #access granted\n" : "%s %s #access denied\n", m_peer.c_str(), user.c_str());
  std::fflush(stdout);
  if (!granted) {
    send_line("533 user is not allowed to connect");
    m_end = true;
    return;
  }
  if (m_stage != Stage::Admitted) {
    if (!open_side_ports()) {
      std::fprintf(stderr, "dvsagtd: cannot open the ports of the session: %s\n", std::strerror(errno));
      m_end = true;
      return;
    }
    m_stage = Stage::Admitted;
  }
  send_line("310 access authorized.");
}

bool Session::open_side_ports() {
  // Trace and data connections come from the supervisor, so they listen on
  // the interface the supervisor reached; testers are local.
  const std::string here = local_address(m_cmd);
  m_trace_listen = net_listen(here, 0, &m_trace_port);
  m_data_listen = net_listen(here, 0, &m_data_port);
  m_rdv_listen = net_listen("127.0.0.1", 0, &m_rdv_port);
  m_tst_listen = net_listen("127.0.0.1", 0, &m_tst_port);
  m_tester_token = random_hex(32);
  if (m_trace_listen < 0 || m_data_listen < 0 || m_rdv_listen < 0 || m_tst_listen < 0 || m_tester_token.empty())
    return false;
  char dir[PATH_MAX];
  if (::getcwd(dir, sizeof dir)) ::setenv("DVS_AGT_BASEPWD", dir, 1);
  ::setenv("DVS_PORT_RDV", std::to_string(m_rdv_port).c_str(), 1);
  ::setenv("DVS_PORT_TSTAGT", std::to_string(m_tst_port).c_str(), 1);
  ::setenv("DVS_AGT_TOKEN", m_tester_token.c_str(), 1);
  return true;
}

void Session::command_help(const std::string& arg) {
  if (arg.empty()) {
    send_line("110 the known commands are :");
    const std::size_t count = sizeof kCommandWords / sizeof kCommandWords[0];
    for (std::size_t i = 0; i < count; i += 8) {
      std::string line = i + 8 >= count ? "210" : "110";
      for (std::size_t j = i; j < i + 8 && j < count; ++j) line += std::string("\t") + kCommandWords[j];
      send_line(line);
    }
    return;
  }
  for (const HelpLine& h : kHelpLines)
    if (std::strncmp(h.word, arg.c_str(), arg.size()) == 0) return send_line(h.text);
  if (std::strncmp(kGreetingWord, arg.c_str(), arg.size()) == 0)
    return send_line(std::string("210 ") + kGreetingWord + " <user>");
  send_line("410 I can't give you help. This command is unknown.");
}

void Session::command_exec(const std::string& arg) {
  if (arg.empty()) return send_line("461 EXEC wait a command as parameter");
  std::vector<std::string> words;
  std::string error;
  if (!split_command_words(arg, words, error) || words.empty()) return send_line("561 EXEC process failed");
  // With tracing on, programs write to the trace connection; one that
  // could not be established fails the start.
  if (m_tracing && m_trwa_ran && m_trace < 0) return send_line("561 EXEC process failed");
  const std::string program = find_program(words[0]);
  if (program.empty()) return send_line("561 EXEC process failed");
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  int status_pipe[2];
  if (::pipe2(status_pipe, O_CLOEXEC) != 0) return send_line("561 EXEC process failed");
  const int trace = m_tracing ? m_trace : -1;
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::setpgid(0, 0);
    struct sigaction sa {};
    sa.sa_handler = SIG_DFL;
    for (int sig : {SIGPIPE, SIGCHLD, SIGTERM, SIGINT, SIGHUP}) ::sigaction(sig, &sa, nullptr);
    // A session killed outright takes its programs with it.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != m_session_pid) ::_exit(127);
    const int in = trace >= 0 ? trace : ::open("/dev/null", O_RDWR);
    if (in >= 0) {
      ::dup2(in, 0);
      ::dup2(in, 1);
      ::dup2(in, 2);
    }
    // Nothing beyond the standard handles goes to the program, not even
    // what the agent itself inherited.
    ::close_range(3, ~0U, CLOSE_RANGE_CLOEXEC);
    ::execv(program.c_str(), argv.data());
    const int e = errno;
    [[maybe_unused]] ssize_t n = ::write(status_pipe[1], &e, sizeof e);
    ::_exit(127);
  }
  ::close(status_pipe[1]);
  if (pid < 0) {
    ::close(status_pipe[0]);
    return send_line("561 EXEC process failed");
  }
  ::setpgid(pid, pid);
  int e = 0;
  ssize_t n;
  do n = ::read(status_pipe[0], &e, sizeof e);
  while (n < 0 && errno == EINTR);
  ::close(status_pipe[0]);
  if (n > 0) {
    int status;
    ::waitpid(pid, &status, 0);
    return send_line("561 EXEC process failed");
  }
  Process p;
  p.pid = pid;
  m_processes.push_back(p);
  ++m_unreported;
  send_line("261 child process launched : %" + std::to_string(m_processes.size()));
}

void Session::mark_ended(Process& p, int status) {
  p.ended = true;
  p.code = exit_code_of(status);
}

void Session::command_stop(const std::string& arg) {
  long n;
  if (!read_number(arg, n)) return send_line("464 STOP need process number as parameter");
  if (n < 1 || n > static_cast<long>(m_processes.size())) return send_line("564 STOP process failed");
  Process& p = m_processes[static_cast<std::size_t>(n - 1)];
  if (!p.ended) {
    // The whole group goes: a tester's own children must not outlive it.
    ::kill(-p.pid, SIGKILL);
    int status;
    pid_t r;
    do r = ::waitpid(p.pid, &status, 0);
    while (r < 0 && errno == EINTR);
    if (r == p.pid) mark_ended(p, status);
  }
  send_line("265 child process killed : %" + std::to_string(n) + " (%" + std::to_string(p.code) + ")");
}

void Session::command_stat(const std::string& arg) {
  long n;
  if (!read_number(arg, n)) return send_line("463 STAT need process number as parameter");
  if (n < 1 || n > static_cast<long>(m_processes.size())) return send_line("563 STAT failed");
  Process& p = m_processes[static_cast<std::size_t>(n - 1)];
  if (!p.ended) {
    int status;
    if (::waitpid(p.pid, &status, WNOHANG) == p.pid) mark_ended(p, status);
  }
  if (!p.ended) return send_line("264 process is running : " + std::to_string(n));
  if (!p.reported) {
    p.reported = true;
    --m_unreported;
  }
  send_line("263 process has ended : %" + std::to_string(n) + " (%" + std::to_string(p.code) + ")");
}

void Session::report_ended() {
  // Ended programs are reported together, at most once a second.
  if (m_unreported <= 0 || net_now_ms() - m_last_report < 1000) return;
  std::vector<std::size_t> found;
  for (std::size_t i = m_processes.size(); i-- > 0;) {
    Process& p = m_processes[i];
    if (p.reported) continue;
    int status;
    if (!p.ended && ::waitpid(p.pid, &status, WNOHANG) == p.pid) mark_ended(p, status);
    if (p.ended) found.push_back(i);
  }
  if (found.empty()) return;
  std::string line = "661 process stopped : %" + std::to_string(found.size()) + " => ";
  for (std::size_t k = 0; k < found.size(); ++k) {
    Process& p = m_processes[found[k]];
    p.reported = true;
    if (k) line += ", ";
    line += "%" + std::to_string(found[k] + 1) + " (%" + std::to_string(p.code) + ")";
  }
  m_unreported -= static_cast<int>(found.size());
  m_last_report = net_now_ms();
  send_line(line);
}

// Accepts one side connection within the deadline: from the supervisor's
// address when `from_supervisor`, and only after it presented `token`.
// Strangers are closed; several may be pending at once, so a silent one
// cannot hold up the right one.
int Session::accept_side(int listener, const std::string& token, bool from_supervisor) {
  const long long deadline = net_now_ms() + m_options.wait_ms;
  const std::string want = token + "\r\n";
  std::vector<std::pair<int, std::string>> pending;
  auto refuse = [&](int fd, const std::string& peer, const char* why) {
    std::fprintf(stderr, "dvsagtd: side connection from %s refused (%s)\n", peer.c_str(), why);
    ::close(fd);
  };
  int chosen = -1;
  while (chosen < 0) {
    const long long left = deadline - net_now_ms();
    if (left <= 0) break;
    std::vector<pollfd> fds{{listener, POLLIN, 0}};
    for (const auto& p : pending) fds.push_back({p.first, POLLIN, 0});
    if (::poll(fds.data(), fds.size(), static_cast<int>(left)) < 0 && errno != EINTR) break;
    if (fds[0].revents & POLLIN) {
      std::string peer;
      const int fd = net_accept_within(listener, 0, &peer);
      if (fd >= 0 && from_supervisor && peer != m_peer)
        refuse(fd, peer, "not the supervisor's address");
      else if (fd >= 0)
        pending.emplace_back(fd, std::string());
    }
    for (std::size_t i = pending.size(); i-- > 0;) {
      if (i + 1 >= fds.size() || !(fds[i + 1].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      auto& [fd, got] = pending[i];
      // Exactly the token line is read, so that what follows stays in the socket.
      char buffer[128];
      const long n = net_receive(fd, buffer, want.size() - got.size(), 0);
      if (n == -2) continue;
      if (n > 0) got.append(buffer, static_cast<std::size_t>(n));
      if (n > 0 && got.size() < want.size()) continue;
      if (n > 0 && same_secret_text(got, want) && chosen < 0) {
        chosen = fd;
      } else {
        refuse(fd, net_peer_address(fd), "no session token");
      }
      pending.erase(pending.begin() + static_cast<long>(i));
    }
  }
  for (const auto& p : pending) refuse(p.first, net_peer_address(p.first), "no session token in time");
  return chosen;
}

void Session::command_trwa() {
  m_trwa_ran = true;
  const int fd = accept_side(m_trace_listen, m_token, true);
  if (fd < 0) return send_line("525 establish trace port failed");
  if (m_trace >= 0) ::close(m_trace);
  m_trace = fd;
  send_line("225 trace port established");
}

void Session::command_transfer(bool put, const std::string& arg) {
  if (arg.empty()) return send_line(put ? "431 PUTF wait filename as parameter" : "430 GETF wait filename as parameter");
  const char* failed = put ? "531 receive file failed" : "530 send file failed";
  // The local file is looked at first; the one data connection is still
  // taken and dropped on failure, so that it cannot feed the next transfer.
  bool ready;
  int file = -1;
  if (put) {
    struct stat st {};
    const std::size_t slash = arg.rfind('/');
    const std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : arg.substr(0, slash);
    ready = ::access(dir.c_str(), W_OK | X_OK) == 0 && (::stat(arg.c_str(), &st) != 0 || S_ISREG(st.st_mode));
  } else {
    file = ::open(arg.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st {};
    ready = file >= 0 && ::fstat(file, &st) == 0 && S_ISREG(st.st_mode);
  }
  const int fd = accept_side(m_data_listen, m_token, true);
  bool ok = false;
  if (fd >= 0 && ready)
    ok = put ? transfer_receive(fd, arg, m_text_mode, m_options.wait_ms) : transfer_send(fd, file, m_text_mode);
  if (fd >= 0) ::close(fd);
  if (file >= 0) ::close(file);
  send_line(ok ? (put ? "231 (end of transfered) file received" : "230 (end of transfered) file sent") : failed);
}

void Session::answer_rendezvous(const std::string& name, bool met) {
  for (std::size_t r = 0; r < m_rendezvous.size(); ++r) {
    if (m_rendezvous[r].name != name) continue;
    for (int w : m_rendezvous[r].waiters) {
      net_send_all(w, met ? "Ok" : "Ko");
      ::close(w);
    }
    m_rendezvous.erase(m_rendezvous.begin() + static_cast<long>(r));
    return;
  }
}

TesterLink* Session::tester(int number) {
  for (TesterLink& t : m_testers)
    if (t.number == number && t.booted) return &t;
  return nullptr;
}

void Session::answer_tester(const std::string& arg, const char*) {
  std::size_t digits = 0;
  while (digits < arg.size() && digits < 9 && std::isdigit(static_cast<unsigned char>(arg[digits]))) ++digits;
  if (digits == 0) return;
  TesterLink* t = tester(std::atoi(arg.substr(0, digits).c_str()));
  if (!t) return;
  const std::string text = digits < arg.size() ? arg.substr(digits + 1) : std::string();
  net_send_all(t->fd, text + "\r\n");
}

// Takes a tester's connection on `listener` into `links`; it has until the
// deadline to present its token.
void Session::accept_link(int listener, std::vector<TesterLink>& links, const char* failure) {
  const int fd = net_accept_within(listener, 0);
  if (fd < 0) return send_line(failure);
  if (links.size() >= kMaxLinks) {
    std::fprintf(stderr, "dvsagtd: more than %zu tester connections; one more refused\n", kMaxLinks);
    ::close(fd);
    return;
  }
  TesterLink t;
  t.fd = fd;
  t.deadline = net_now_ms() + m_options.wait_ms;
  links.push_back(std::move(t));
}

void Session::read_unnamed(std::size_t i) {
  TesterLink& t = m_unnamed[i];
  char buffer[4096];
  const long n = net_receive(t.fd, buffer, sizeof buffer, 0);
  auto drop = [&](bool tell, bool ko) {
    if (ko) net_send_all(t.fd, "Ko");
    ::close(t.fd);
    m_unnamed.erase(m_unnamed.begin() + static_cast<long>(i));
    if (tell) send_line("581 INTERNAL ERROR : RDV recv failed!");
  };
  if (n == -2) return;
  if (n <= 0) return drop(t.token_ok, false);
  t.reader.feed(buffer, static_cast<std::size_t>(n));
  std::string line;
  if (!t.token_ok) {
    if (!t.reader.next(line)) return t.reader.overflowed() ? drop(false, false) : void();
    if (!same_secret_text(line, m_tester_token)) return drop(false, false);
    t.token_ok = true;
  }
  // The name: a whole line; a name sent without a line end is taken once
  // the tester has been quiet for a moment (check_deadlines).
  if (!t.reader.next(line)) {
    t.quiet_since = net_now_ms();
    return t.reader.overflowed() ? drop(true, true) : void();
  }
  name_rendezvous(i, line);
}

void Session::name_rendezvous(std::size_t i, const std::string& name) {
  TesterLink& t = m_unnamed[i];
  auto drop = [&]() {
    net_send_all(t.fd, "Ko");
    ::close(t.fd);
    m_unnamed.erase(m_unnamed.begin() + static_cast<long>(i));
    send_line("581 INTERNAL ERROR : RDV recv failed!");
  };
  if (name.empty() || has_control_character(name)) return drop();
  const int fd = t.fd;
  m_unnamed.erase(m_unnamed.begin() + static_cast<long>(i));
  auto it = std::find_if(m_rendezvous.begin(), m_rendezvous.end(), [&](const Rendezvous& r) { return r.name == name; });
  if (it == m_rendezvous.end()) {
    m_rendezvous.push_back({name, {}});
    it = m_rendezvous.end() - 1;
  }
  it->waiters.push_back(fd);
  send_line("601 wait rendezvous : " + name);
}

void Session::read_waiter(std::size_t r, std::size_t w) {
  const int fd = m_rendezvous[r].waiters[w];
  char buffer[256];
  const long n = net_receive(fd, buffer, sizeof buffer, 0);
  if (n == -2) return;
  const std::string name = m_rendezvous[r].name;
  if (n <= 0) {
    ::close(fd);
    m_rendezvous[r].waiters.erase(m_rendezvous[r].waiters.begin() + static_cast<long>(w));
    send_line("602 quit rendezvous : " + name);
  } else {
    send_line("603 error on rendezvous : " + name);
  }
}

void Session::close_tester(std::size_t i) {
  ::close(m_testers[i].fd);
  m_testers.erase(m_testers.begin() + static_cast<long>(i));
}

void Session::read_tester(std::size_t i) {
  TesterLink& t = m_testers[i];
  char buffer[4096];
  const long n = net_receive(t.fd, buffer, sizeof buffer, 0);
  if (n == -2) return;
  if (n <= 0) {
    if (!t.token_ok) return close_tester(i);
    if (!t.booted) {
      net_send_all(t.fd, "Ko");
      send_line("591 INTERNAL ERROR : DYNF boot recv failed!");
      return close_tester(i);
    }
    const std::string number = std::to_string(t.number);
    if (n < 0) send_line("592 INTERNAL ERROR : DYNF line recv failed!");
    else send_line("710 tester disconnected dynfollow : " + number + " ");
    return close_tester(i);
  }
  t.reader.feed(buffer, static_cast<std::size_t>(n));
  std::string line;
  while (t.reader.next(line)) {
    if (!t.token_ok) {
      if (!same_secret_text(line, m_tester_token)) return close_tester(i);
      t.token_ok = true;
      continue;
    }
    if (!t.booted) {
      // A boot text is relayed on one line: a line end inside it would let
      // the tester write lines of the agent's own.
      if (line.empty() || has_control_character(line)) {
        net_send_all(t.fd, "Ko");
        send_line("591 INTERNAL ERROR : DYNF boot recv failed!");
        return close_tester(i);
      }
      t.booted = true;
      t.deadline = 0;
      t.number = m_next_tester++;
      send_line("700 boot dynfollow : " + std::to_string(t.number) + " " + line);
      continue;
    }
    send_line(relay_text(line) + std::to_string(t.number) + " " + line);
    if (line.compare(0, 6, "End_of") == 0) return close_tester(i);
  }
  if (t.reader.overflowed()) {
    if (t.booted) send_line("592 INTERNAL ERROR : DYNF line recv failed!");
    close_tester(i);
  }
}

void Session::check_deadlines() {
  const long long now = net_now_ms();
  if (m_stage != Stage::Admitted && now - m_start > m_options.idle_ms) {
    std::fprintf(stderr, "dvsagtd: %s did not pass the challenge in time; session closed\n", m_peer.c_str());
    m_end = true;
  }
  if (m_line_started && now - m_line_started > m_options.idle_ms) {
    std::fprintf(stderr, "dvsagtd: %s left a line unfinished; session closed\n", m_peer.c_str());
    m_end = true;
  }
  for (std::size_t i = m_unnamed.size(); i-- > 0;) {
    TesterLink& t = m_unnamed[i];
    if (t.token_ok && !t.reader.pending().empty() && now - t.quiet_since >= 100) {
      // What follows the token line: the reader may still hold that line.
      const std::string& held = t.reader.pending();
      const std::size_t end = held.rfind("\r\n");
      std::string name = end == std::string::npos ? held : held.substr(end + 2);
      if (!name.empty() && name.back() == '\r') name.pop_back();
      name_rendezvous(i, name);
      continue;
    }
    if (now > t.deadline) {
      ::close(t.fd);
      m_unnamed.erase(m_unnamed.begin() + static_cast<long>(i));
    }
  }
  for (std::size_t i = m_testers.size(); i-- > 0;)
    if (m_testers[i].deadline && now > m_testers[i].deadline) close_tester(i);
}

void Session::finish() {
  if (m_cmd >= 0) ::close(m_cmd);
  m_cmd = -1;
  for (Rendezvous& r : m_rendezvous)
    for (int w : r.waiters) {
      net_send_all(w, "Ko");
      ::close(w);
    }
  m_rendezvous.clear();
  for (TesterLink& t : m_unnamed) ::close(t.fd);
  for (TesterLink& t : m_testers) ::close(t.fd);
  for (Process& p : m_processes)
    if (!p.ended) {
      ::kill(-p.pid, SIGKILL);
      int status;
      while (::waitpid(p.pid, &status, 0) < 0 && errno == EINTR) {
      }
      p.ended = true;
    }
  for (int fd : {m_trace, m_trace_listen, m_data_listen, m_rdv_listen, m_tst_listen})
    if (fd >= 0) ::close(fd);
}

}  // namespace

int run_agent_session(const AgentOptions& options, const std::string& secret, int fd) {
  Session session(options, secret, fd);
  return session.run();
}

}  // namespace dvs
