// The base station: a listening socket and the connections of the phones,
// served one a turn in a polling loop.
#pragma once

#include "samples/common/list.h"
#include "samples/common/phonenumber.h"

#include <csignal>
#include <netinet/in.h>
#include <string>

// A station of the station table.
struct Station {
  std::string name;
  std::string address;  // IPv4, dotted decimal
};

// Raised by UmtsServer::handle after its error line: the station cannot go on.
struct ServerFailure {
  int code;
};

// One phone's connection: its socket, the number it called and the bytes of
// a request not fully received yet.
class UmtsConnection {
 public:
  // What one turn of the connection did.
  enum Served { Nothing, Answered, Ended };

  explicit UmtsConnection(int socket);
  ~UmtsConnection();
  UmtsConnection(const UmtsConnection&) = delete;
  UmtsConnection& operator=(const UmtsConnection&) = delete;

  // Serves one pending request; Ended when the phone closed the connection
  // or sent what is no message. A failed receive or send raises LostConnection.
  Served processMessages();
  // Checks a socket call: on -1, writes the error line and raises LostConnection.
  void handle(int result);

 private:
  int m_socket;
  PhoneNumber m_number{10};
  std::string m_pending;
};

// The station: a List of UmtsConnection pointers.
class UmtsServer : public List {
 public:
  // Listens on the address and port; a failure writes its error line and raises ServerFailure.
  UmtsServer(int capacity, const char* host, int port);
  ~UmtsServer();
  UmtsServer(const UmtsServer&) = delete;
  UmtsServer& operator=(const UmtsServer&) = delete;

  // The serving loop, until `stop` is set; 0 then.
  int exec(const volatile sig_atomic_t* stop);
  // Checks a socket call of the station: on -1, writes the error line and raises ServerFailure.
  void handle(int result);
  // The pauses of each turn.
  void checkHardware();
  void checkPowerSupply();
  void checkUmtsNetworkConnection();
  // Makes each pause last `pause_ms` and the wait for a new phone `accept_ms`.
  void setTurn(int pause_ms, int accept_ms);

 private:
  void pause();
  int m_socket = -1;
  struct sockaddr_in* m_address = nullptr;
  List m_stations{4};
  int m_pause_ms = -1;  // -1: the platform's pause of one second
  int m_accept_ms = 2000;
};
