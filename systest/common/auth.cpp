// The challenge on the shared secret: HMAC-SHA256 over both ends' nonces.
#include "systest/common/auth.h"

#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dvs {
namespace {

std::string hex(const unsigned char* data, std::size_t size) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  out.reserve(size * 2);
  for (std::size_t i = 0; i < size; ++i) {
    out += digits[data[i] >> 4];
    out += digits[data[i] & 15];
  }
  return out;
}

}  // namespace

std::string hmac_sha256_hex(const std::string& key, const std::string& message) {
  unsigned char mac[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  if (!HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
            reinterpret_cast<const unsigned char*>(message.data()), message.size(), mac, &size))
    return {};
  return hex(mac, size);
}

std::string random_hex(int bytes) {
  std::string raw(static_cast<std::size_t>(bytes), '\0');
  if (RAND_bytes(reinterpret_cast<unsigned char*>(raw.data()), bytes) != 1) return {};
  return hex(reinterpret_cast<const unsigned char*>(raw.data()), raw.size());
}

bool same_secret_text(const std::string& a, const std::string& b) {
  unsigned char diff = a.size() == b.size() ? 0 : 1;
  const std::size_t n = a.size() < b.size() ? a.size() : b.size();
  for (std::size_t i = 0; i < n; ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
  return diff == 0;
}

std::string agent_proof(const std::string& secret, const std::string& ns, const std::string& na) {
  return hmac_sha256_hex(secret, "dvsagtd:" + ns + ":" + na);
}

std::string supervisor_proof(const std::string& secret, const std::string& na, const std::string& ns) {
  return hmac_sha256_hex(secret, "dvsspv:" + na + ":" + ns);
}

std::string session_token(const std::string& secret, const std::string& na, const std::string& ns) {
  return hmac_sha256_hex(secret, "session:" + na + ":" + ns);
}

std::string key_file_path(const std::string& option) {
  if (!option.empty()) return option;
  if (const char* v = std::getenv("DVS_KEYFILE"); v && *v) return v;
  const char* home = std::getenv("HOME");
  return std::string(home && *home ? home : ".") + "/.kolvane/dvs.key";
}

bool read_key_file(const std::string& path, std::string& secret, std::string& error) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) {
    error = "cannot open the key file " + path + ": " + std::strerror(errno);
    return false;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    error = "the key file " + path + " is not a regular file";
    return false;
  }
  if (st.st_uid != ::geteuid() || (st.st_mode & 077) != 0) {
    ::close(fd);
    error = "the key file " + path + " must belong to this user and be readable by nobody else (chmod 600)";
    return false;
  }
  std::string text;
  char buffer[4096];
  ssize_t n;
  while (text.size() < 65536 && (n = ::read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<std::size_t>(n));
  ::close(fd);
  const std::size_t end = text.find_first_of("\r\n");
  secret = text.substr(0, end);
  if (secret.size() < kMinSecret) {
    error = "the key file " + path + " holds a secret shorter than " + std::to_string(kMinSecret) + " characters";
    secret.clear();
    return false;
  }
  return true;
}

}  // namespace dvs
