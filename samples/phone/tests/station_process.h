// A base station of the build (stationsim) run on a free loopback port with
// short turns, for the phone's tests and its screenshot.
#pragma once

#include <QProcess>

#include <string>

class StationProcess {
 public:
  StationProcess() = default;
  ~StationProcess();
  StationProcess(const StationProcess&) = delete;
  StationProcess& operator=(const StationProcess&) = delete;

  // Starts the station on `port` (0: a free one) and waits until it accepts phones.
  bool start(int port = 0);
  // Ends it with SIGTERM; true when it ended as it should (status 0).
  bool stop();
  int port() const { return m_port; }
  // Why start or stop went wrong.
  const std::string& failure() const { return m_failure; }

 private:
  QProcess m_process;
  int m_port = 0;
  std::string m_failure;
};
