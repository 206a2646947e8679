// The phone model: keys by state, the menu, connecting, calling and hanging up.
#include "samples/phone/mobilephone.h"

#include "samples/common/tcpsck.h"
#include "samples/phone/menu.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

[[maybe_unused]] const char ident[] = "@(#) Kolvane sample phone model 7.0.0.1";

const int32_t kPhoneId = 20001018;

struct FreeMessage {
  void operator()(UmtsMsg* m) const { std::free(m); }
};

QString local_clock() {
  std::time_t now = std::time(nullptr);
  std::tm parts{};
  localtime_r(&now, &parts);
  char text[16];
  std::strftime(text, sizeof text, "%H:%M", &parts);
  return QString::fromLatin1(text);
}

bool is_digit(char key) {
  return key >= '0' && key <= '9';
}

}  // namespace

MobilePhone::MobilePhone(const char* host, int port) {
  m_error = [](const std::string& line) {
    std::fflush(stdout);
    std::fputs(line.c_str(), stderr);
  };
  m_fatal = [] { std::exit(1); };
  m_clock = local_clock;
  m_serve = [](int milliseconds) {
    // The display shows meanwhile; clicks wait until the model is done.
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
  };
  umts_set_zero_form(UMTS_ZERO_NO_DIGIT);
  std::memset(&m_message, 0, sizeof m_message);
  m_message.phoneId = kPhoneId;

  tcpsck_init();
  m_socket = tcpsck_new_socket();
  check(tcpsck_set_addr(&m_address, host, port));

  m_menu = std::make_unique<Menu>(3);
  auto* directory = new Menu(5);
  directory->addLeaf(QStringLiteral("Dial"), 5);
  directory->addLeaf(QStringLiteral("Add"), 2);
  directory->addLeaf(QStringLiteral("Remove"), 3);
  directory->addLeaf(QStringLiteral("Modify"), 4);
  directory->addLeaf(QStringLiteral("SendTo"), 4);
  auto* controls = new Menu(3);
  controls->addLeaf(QStringLiteral("None"), 0);
  m_menu->addSubMenu(QStringLiteral("Directory"), directory);
  m_menu->addSubMenu(QStringLiteral("Controls"), controls);
  m_menu->addLeaf(QStringLiteral("Power Off"), 6);
}

MobilePhone::~MobilePhone() {
  // A destructor must not let the fatal end's exception out.
  try {
    shutdown();
  } catch (...) {
  }
  tcpsck_close(m_socket);
  tcpsck_end();
}

void MobilePhone::shutdown() {
  if (m_shut_down) return;
  m_shut_down = true;
  std::strcpy(m_message.command, "SHUTDOWN");
  exchange(nullptr);
}

void MobilePhone::refresh() {
  if (m_refresh) m_refresh();
}

void MobilePhone::serveEvents(int milliseconds) {
  if (m_serve) m_serve(milliseconds);
}

void MobilePhone::fail(const std::string& text) {
  m_error("MobilePhone:" + text + "\n");
  m_fatal();
}

void MobilePhone::check(int result) {
  if (result == -1) fail(tcpsck_get_error_message(tcpsck_get_last_error()));
}

void MobilePhone::exchange(UmtsMsg* answer) {
  char text[UMTS_TEXT_SIZE];
  UmtsMsg_code(&m_message, text);
  check(tcpsck_send(m_socket, text, int(std::strlen(text))));
  if (!answer) return;
  // An answer may arrive in pieces: read until one whole message is there.
  while (true) {
    UmtsMsg* decoded = nullptr;
    std::size_t used = 0;
    int status = UmtsMsg_decode(&decoded, m_received.data(), m_received.size(), &used);
    std::unique_ptr<UmtsMsg, FreeMessage> got(decoded);
    if (status == UMTS_DECODED) {
      m_received.erase(0, used);
      *answer = *got;
      return;
    }
    if (status == UMTS_REJECTED) {
      m_received.clear();
      return fail("The station's answer is no message");
    }
    char buffer[UMTS_TEXT_SIZE];
    int received = tcpsck_recv(m_socket, buffer, sizeof buffer);
    check(received);
    if (received <= 0) return fail("The station closed the connection");
    m_received.append(buffer, std::size_t(received));
  }
}

void MobilePhone::toIdle() {
  m_state = State::Idle;
  m_line1 = m_clock();
  m_line2.clear();
}

void MobilePhone::connect() {
  m_line1 = QStringLiteral("Connecting ...");
  m_line2.clear();
  refresh();
  serveEvents(100);
  // After Power Off the connection is still up: that is no failure.
  if (tcpsck_connect(m_socket, m_address) == -1 && tcpsck_get_last_error() != EISCONN) {
    int code = tcpsck_get_last_error();
    m_line1 = QStringLiteral("Network Busy");
    m_line2.clear();
    refresh();
    serveEvents(1000);
    m_error(std::string("MobilePhone:") + tcpsck_get_error_message(code) + "\n");
    m_state = State::Off;
    m_line1.clear();
    return;
  }
  std::strcpy(m_message.command, "CNX RQ");
  UmtsMsg answer;
  exchange(&answer);
  m_message.sessionId = answer.sessionId;
  toIdle();
}

void MobilePhone::call() {
  std::strcpy(m_message.command, "CALL");
  std::snprintf(m_message.argument, sizeof m_message.argument, "%s", m_number.text());
  UmtsMsg answer;
  exchange(&answer);
  if (std::strcmp(answer.command, "ACCEPTED") != 0) {
    m_line1 = QStringLiteral("Busy");
    m_number.clearNumber();
    m_state = State::Busy;
  } else {
    m_state = State::InCall;
    m_line1 = QStringLiteral("Connected");
    m_line2.clear();
  }
}

void MobilePhone::hangUp() {
  std::strcpy(m_message.command, "END");
  UmtsMsg answer;
  exchange(&answer);
}

void MobilePhone::dialKey(char key) {
  if (is_digit(key)) {
    m_number.addDigit(key);
    m_line1 = QStringLiteral("Dialing");
    m_line2 = QString::fromLatin1(m_number.text());
    return;
  }
  try {
    m_number.removeDigit();
    m_line2 = QString::fromLatin1(m_number.text());
  } catch (const IsEmpty&) {
    toIdle();
  }
}

void MobilePhone::handleKey(char key) {
  switch (m_state) {
    case State::Off:
      if (key == 'O') connect();
      break;
    case State::Idle:
      if (is_digit(key)) {
        m_state = State::Dialing;
        dialKey(key);
      } else if (key == 'O') {
        m_state = State::Menu;
        m_menu->goFirst();
        m_line1 = m_menu->label();
      }
      break;
    case State::Menu: {
      int result = m_menu->handleKey(key);
      if (result == 1) {
        toIdle();
      } else if (result == 6) {
        m_state = State::Off;
        m_line1.clear();
      }
      if (m_state == State::Menu) m_line1 = m_menu->label();
      break;
    }
    case State::Dialing:
      if (is_digit(key) || key == 'C') {
        dialKey(key);
      } else if (key == 'O') {
        m_line1 = QStringLiteral("Calling...");
        m_line2 = QString::fromLatin1(m_number.text());
        refresh();
        serveEvents(100);
        call();
      }
      break;
    case State::InCall:
      if (key == 'C') {
        hangUp();
        m_number.clearNumber();
        toIdle();
      }
      break;
    case State::Busy:
      if (key == 'C') toIdle();
      break;
  }
}
