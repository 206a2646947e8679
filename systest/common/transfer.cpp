// File transfer on a data connection.
#include "systest/common/transfer.h"

#include "systest/common/net.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace dvs {
namespace {

bool write_all(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

bool transfer_send(int socket_fd, int file_fd, bool text_mode) {
  std::vector<char> buffer(64 * 1024);
  std::string out;
  for (;;) {
    const ssize_t n = ::read(file_fd, buffer.data(), buffer.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) return true;
    if (!text_mode) {
      if (!net_send_all(socket_fd, buffer.data(), static_cast<std::size_t>(n))) return false;
      continue;
    }
    out.clear();
    for (ssize_t i = 0; i < n; ++i) {
      if (buffer[i] == '\n') out += '\r';
      out += buffer[i];
    }
    if (!net_send_all(socket_fd, out)) return false;
  }
}

std::string transfer_text_chunk(const char* data, std::size_t size, bool& carry, bool last) {
  std::string out;
  out.reserve(size + 1);
  std::size_t i = 0;
  if (carry) {
    carry = false;
    if (size > 0 && data[0] == '\n') {
      out += '\n';
      i = 1;
    } else {
      out += '\r';
    }
  }
  for (; i < size; ++i) {
    if (data[i] == '\r') {
      if (i + 1 == size) {
        carry = true;
        break;
      }
      if (data[i + 1] == '\n') {
        out += '\n';
        ++i;
        continue;
      }
    }
    out += data[i];
  }
  if (last && carry) {
    out += '\r';
    carry = false;
  }
  return out;
}

bool transfer_receive(int socket_fd, const std::string& path, bool text_mode, int idle_ms) {
  std::string temp = path + ".XXXXXX";
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = true;
  bool carry = false;
  std::vector<char> buffer(64 * 1024);
  for (;;) {
    const long n = net_receive(socket_fd, buffer.data(), buffer.size(), idle_ms);
    if (n == 0) break;
    if (n < 0) {
      ok = false;
      break;
    }
    if (text_mode) {
      const std::string text = transfer_text_chunk(buffer.data(), static_cast<std::size_t>(n), carry);
      ok = write_all(fd, text.data(), text.size());
    } else {
      ok = write_all(fd, buffer.data(), static_cast<std::size_t>(n));
    }
    if (!ok) break;
  }
  if (ok && carry) ok = write_all(fd, "\r", 1);
  if (ok) {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ok = ::fchmod(fd, 0666 & ~mask) == 0;
  }
  if (::close(fd) != 0) ok = false;
  if (ok && std::rename(temp.c_str(), path.c_str()) != 0) ok = false;
  if (!ok) ::unlink(temp.c_str());
  return ok;
}

}  // namespace dvs
