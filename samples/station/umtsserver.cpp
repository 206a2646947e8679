// The base station: connection requests get a session, calls get ACCEPTED
// for 5550001 and BUSY for any other number, every other request an empty
// answer. Each turn pauses, takes a new phone if one waits, and serves one
// request of the current connection.
#include "samples/station/umtsserver.h"

#include "samples/common/tcpsck.h"
#include "samples/common/umtsmsg.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <unistd.h>

namespace {

[[maybe_unused]] const char ident[] = "@(#) Kolvane sample base station 7.0.0.1";

const int kSessionId = 6796;

// Writes "BaseStation:" and a text on standard error.
void error_line(const char* text) {
  std::fflush(stdout);
  std::fprintf(stderr, "BaseStation:%s\n", text);
}

struct FreeMessage {
  void operator()(UmtsMsg* m) const { std::free(m); }
};

}  // namespace

UmtsConnection::UmtsConnection(int socket) : m_socket(socket) {}

UmtsConnection::~UmtsConnection() {
  tcpsck_close(m_socket);
}

void UmtsConnection::handle(int result) {
  if (result != -1) return;
  int code = tcpsck_get_last_error();
  error_line(tcpsck_get_error_message(code));
  throw LostConnection{code};
}

UmtsConnection::Served UmtsConnection::processMessages() {
  UmtsMsg answer;
  std::memset(&answer, 0, sizeof answer);

  // A request may come in pieces, or behind another in one receive: the
  // bytes wait here until a whole message is there.
  UmtsMsg* decoded = nullptr;
  std::size_t used = 0;
  int status = UmtsMsg_decode(&decoded, m_pending.data(), m_pending.size(), &used);
  if (status == UMTS_PARTIAL) {
    if (!tcpsck_data_ready(m_socket, 0)) return Nothing;
    char buffer[UMTS_TEXT_SIZE];
    int received = tcpsck_recv(m_socket, buffer, sizeof buffer);
    handle(received);
    if (received == 0) return Ended;
    m_pending.append(buffer, std::size_t(received));
    status = UmtsMsg_decode(&decoded, m_pending.data(), m_pending.size(), &used);
    if (status == UMTS_PARTIAL) return Nothing;
  }
  std::unique_ptr<UmtsMsg, FreeMessage> request(decoded);
  if (status != UMTS_DECODED) {
    error_line("Message rejected, connection closed");
    return Ended;
  }
  m_pending.erase(0, used);

  if (std::strcmp(request->command, "CNX RQ") == 0) {
    std::strcpy(answer.command, "CNX OK");
    answer.sessionId = kSessionId;
  } else if (std::strcmp(request->command, "CALL") == 0) {
    answer.phoneId = request->phoneId;
    answer.sessionId = request->sessionId;
    m_number.clearNumber();
    m_number = request->argument;
    std::strcpy(answer.command, std::strcmp(request->argument, "5550001") == 0 ? "ACCEPTED" : "BUSY");
    std::snprintf(answer.argument, sizeof answer.argument, "%s", m_number.text());
  }
  char text[UMTS_TEXT_SIZE];
  UmtsMsg_code(&answer, text);
  int sent = tcpsck_send(m_socket, text, int(std::strlen(text)));
  request.reset();
  handle(sent);
  return Answered;
}

UmtsServer::UmtsServer(int capacity, const char* host, int port) : List(capacity) {
  static const Station kStations[] = {{"Kolvane North", "192.0.2.10"},
                                      {"Kolvane South", "192.0.2.20"},
                                      {"Kolvane East", "192.0.2.30"},
                                      {"Kolvane West", "192.0.2.40"}};
  for (const Station& s : kStations) m_stations.addItem(new Station(s));
  tcpsck_init();
  m_socket = tcpsck_new_socket();
  handle(m_socket);
  handle(tcpsck_set_addr(&m_address, host, port));
  handle(tcpsck_bind_and_listen(m_socket, m_address));
}

UmtsServer::~UmtsServer() {
  for (int i = 0; i < count(); ++i) delete static_cast<UmtsConnection*>(item(i));
  for (int i = 0; i < m_stations.count(); ++i) delete static_cast<Station*>(m_stations.item(i));
  if (m_socket >= 0) tcpsck_close(m_socket);
  tcpsck_end();
}

void UmtsServer::handle(int result) {
  if (result != -1) return;
  int code = tcpsck_get_last_error();
  error_line(tcpsck_get_error_message(code));
  throw ServerFailure{code};
}

void UmtsServer::setTurn(int pause_ms, int accept_ms) {
  m_pause_ms = pause_ms;
  m_accept_ms = accept_ms;
}

void UmtsServer::pause() {
  if (m_pause_ms < 0) {
#ifdef STATION_SOLARIS
    ::sleep(1);
#else
    struct timespec second = {1, 0};
    while (::nanosleep(&second, &second) != 0 && errno == EINTR) {
    }
#endif
    return;
  }
  struct timespec wait = {m_pause_ms / 1000, long(m_pause_ms % 1000) * 1000000L};
  ::nanosleep(&wait, nullptr);
}

void UmtsServer::checkPowerSupply() {
  pause();
}

void UmtsServer::checkUmtsNetworkConnection() {
  pause();
}

void UmtsServer::checkHardware() {
  checkPowerSupply();
  checkUmtsNetworkConnection();
}

int UmtsServer::exec(const volatile sig_atomic_t* stop) {
  while (!*stop) {
    checkHardware();
    if (tcpsck_data_ready_ms(m_socket, m_accept_ms)) {
      struct sockaddr_in peer;
      int socket = tcpsck_accept(m_socket, &peer);
      // A phone that gave up before it was accepted is no failure of the station.
      if (socket == -1 && (errno == ECONNABORTED || errno == EAGAIN)) continue;
      handle(socket);
      // Ten phones at most: a further one is refused rather than stored past the list.
      auto* connection = new UmtsConnection(socket);
      if (!addItem(connection)) {
        delete connection;
        error_line("Too many connections, one refused");
      }
    }
    if (count() == 0) continue;
    auto* connection = static_cast<UmtsConnection*>(getCurrent());
    UmtsConnection::Served served = UmtsConnection::Nothing;
    try {
      served = connection->processMessages();
    } catch (const LostConnection&) {
      std::printf("connection lost\n");
      std::fflush(stdout);
      served = UmtsConnection::Ended;
    }
    // A connection that ended leaves the list; the others go on being served.
    if (served == UmtsConnection::Ended) {
      removeCurrent();
      delete connection;
    } else {
      goNext();
    }
  }
  return 0;
}
