// The phone model: its call states, its two display lines, its menu, and the
// talk with the base station (one blocking request and answer at a time).
#pragma once

#include "samples/common/phonenumber.h"
#include "samples/common/umtsmsg.h"

#include <QString>

#include <functional>
#include <memory>
#include <netinet/in.h>
#include <string>

class Menu;

class MobilePhone {
 public:
  enum class State { Off = 0, Idle = 1, Menu = 2, Dialing = 3, InCall = 4, Busy = 5 };

  // A phone that will call the station at host:port; it starts Off.
  MobilePhone(const char* host, int port);
  // Sends "SHUTDOWN" (see shutdown) and frees the menus.
  ~MobilePhone();
  MobilePhone(const MobilePhone&) = delete;
  MobilePhone& operator=(const MobilePhone&) = delete;

  // Handles one key: 'O', 'C', 'U', 'D' or a digit.
  void handleKey(char key);
  // Tells the station that the phone ends; a failed send is fatal.
  void shutdown();
  const QString& line1() const { return m_line1; }
  const QString& line2() const { return m_line2; }
  State state() const { return m_state; }

  // The display refresh the model asks for while it works.
  void setRefresh(std::function<void()> refresh) { m_refresh = std::move(refresh); }
  // Serves the user interface's events for a number of milliseconds.
  void setServeEvents(std::function<void(int)> serve) { m_serve = std::move(serve); }
  // Writes an error line (default: standard error).
  void setErrorLine(std::function<void(const std::string&)> write) { m_error = std::move(write); }
  // After the error line of a failed socket call (default: the program ends with status 1).
  void setFatal(std::function<void()> fatal) { m_fatal = std::move(fatal); }
  // The clock shown when idle (default: the local time as "%H:%M").
  void setClock(std::function<QString()> clock) { m_clock = std::move(clock); }

 private:
  void connect();
  void call();
  void hangUp();
  void dialKey(char key);
  // Sends the message and, unless `answer` is null, waits for the station's answer.
  void exchange(UmtsMsg* answer);
  // Checks a socket call: on -1, the error line, then the fatal end.
  void check(int result);
  void fail(const std::string& text);
  void refresh();
  void serveEvents(int milliseconds);
  void toIdle();

  State m_state = State::Off;
  QString m_line1, m_line2;
  std::unique_ptr<Menu> m_menu;
  PhoneNumber m_number{10};
  int m_socket = -1;
  struct sockaddr_in* m_address = nullptr;
  UmtsMsg m_message;
  std::string m_received;  // bytes of an answer not complete yet
  bool m_shut_down = false;
  std::function<void()> m_refresh;
  std::function<void(int)> m_serve;
  std::function<void(const std::string&)> m_error;
  std::function<void()> m_fatal;
  std::function<QString()> m_clock;
};
