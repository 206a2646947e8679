// Measures of the test-process database: the passed and failed tests of each
// converted report appended to the family "UnitTesting" of the user, under
// the family's lock file.
#include "reports/xrd/xrd.h"

#include "instrument/c/paths.h"

#include <QCoreApplication>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <optional>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

[[maybe_unused]] const char ident[] = "@(#) Kolvane test-process measures of unit tests 7.0.0.1";

// A lock file that no live writer holds (none has it flocked) and that is
// at least this old was left by a writer that ended; it is removed.
constexpr int TPM_STALE_LOCK_SECONDS = 10;
// How long a writer waits for a lock that a live writer holds, by default.
constexpr int TPM_DEFAULT_WAIT_SECONDS = 60;

volatile std::sig_atomic_t g_break = 0;

void tpm_on_interrupt(int) {
  g_break = 1;
}

QString error_text(const char* text, const char* comment = nullptr) {
  return QCoreApplication::translate("Error", text, comment);
}

QString local(const std::string& text) {
  return QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(text.size()));
}

class TpmWriter {
 public:
  explicit TpmWriter(const XrdMessageSink& sink) : m_sink(sink) {}
  int write(const char* measure, uint32_t key, uint32_t time, const std::vector<int32_t>& values);

 private:
  const XrdMessageSink& m_sink;
  std::string m_index, m_data, m_lock;
  std::vector<uint32_t> m_record;  // time, key, then the pairs (value, total)

  void say(const QString& text) {
    if (m_sink)
      m_sink(QCoreApplication::translate("Error Display", "%1 - Test Process Monitor: %2\n",
                                         "%1 is the product name; %2 the error message")
                 .arg(QCoreApplication::translate("KolvIdent", "Kolvane"), text));
  }
  int fail(const char* text) {
    say(error_text(text));
    return 1;
  }
  std::size_t pairs() const { return (m_record.size() - 2) / 2; }
  long record_bytes() const { return static_cast<long>(4 * m_record.size()); }
  int take_lock();
  bool remove_stale_lock();
  int release_lock(int fd);
  int update();
  int create();
};

bool read_words(FILE* f, std::vector<uint32_t>& words, std::size_t n) {
  words.assign(n, 0);
  return std::fread(words.data(), 4, n, f) == n;
}

bool write_words(FILE* f, const std::vector<uint32_t>& words) {
  return std::fwrite(words.data(), 4, words.size(), f) == words.size();
}

// Names of users go into file names: letters, digits, '.', '_', '-' and '@' only.
bool safe_user_name(const std::string& user) {
  if (user.empty() || user == "." || user == "..") return false;
  for (char c : user)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
          c == '-' || c == '@'))
      return false;
  return true;
}

std::optional<std::string> user_name() {
  const char* user = std::getenv("DRAVO_TPM_USER");
  if (user && *user) return std::string(user);
  char buffer[1024] = {};
  if (getlogin_r(buffer, sizeof buffer) == 0 && buffer[0]) return std::string(buffer);
  if (const passwd* pw = getpwuid(geteuid())) return std::string(pw->pw_name);
  return std::nullopt;
}

// The longest wait for a held lock: DRAVO_TPM_WAIT seconds when it is a number, else a minute.
int wait_limit() {
  const char* text = std::getenv("DRAVO_TPM_WAIT");
  char* end = nullptr;
  const long seconds = text ? std::strtol(text, &end, 10) : -1;
  return text && end != text && *end == '\0' && seconds >= 0 && seconds < 86400 ? static_cast<int>(seconds)
                                                                                 : TPM_DEFAULT_WAIT_SECONDS;
}

double now_seconds() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

bool TpmWriter::remove_stale_lock() {
  const int fd = open(m_lock.c_str(), O_RDWR);
  if (fd < 0) return false;
  bool removed = false;
  struct stat held {}, named {};
  if (flock(fd, LOCK_EX | LOCK_NB) == 0 && fstat(fd, &held) == 0 &&
      std::time(nullptr) - held.st_mtime >= TPM_STALE_LOCK_SECONDS && stat(m_lock.c_str(), &named) == 0 &&
      named.st_ino == held.st_ino && named.st_dev == held.st_dev) {
    removed = unlink(m_lock.c_str()) == 0;
    if (removed)
      say(error_text("Lock file left by a writer that ended, removed: %1", "%1 is a file name").arg(local(m_lock)));
  }
  close(fd);
  return removed;
}

// Creates the lock file exclusively and holds its flock while the writer
// lives; waits with growing pauses while another writer holds it. -1 after a
// message.
int TpmWriter::take_lock() {
  auto create = [&] { return open(m_lock.c_str(), O_CREAT | O_EXCL | O_RDWR, 0600); };
  auto cannot_open = [&](int err) {
    say(error_text("Cannot open file :%1\n", "%1 is a file name").arg(local(m_lock)));
    say(error_text("Reason is : %1\n", "%1 is a system message").arg(local(std::strerror(err))));
    return -1;
  };
  int fd = create();
  if (fd < 0 && errno != EEXIST) return cannot_open(errno);
  if (fd < 0) {
    say(error_text("File is currently in use.\n  Please break\n      or wait until previous task has finished\n"
                   "      or remove file: %1",
                   "%1 is a file name")
            .arg(local(m_lock)));
    g_break = 0;
    struct sigaction on_break {}, previous {};
    on_break.sa_handler = tpm_on_interrupt;
    sigemptyset(&on_break.sa_mask);
    sigaction(SIGINT, &on_break, &previous);
    const int limit = wait_limit();
    const double start = now_seconds();
    long pause_ns = 1000000;
    int err = EEXIST;
    while (!g_break && now_seconds() - start < limit) {
      fd = create();
      if (fd >= 0 || (err = errno) != EEXIST) break;
      if (remove_stale_lock()) continue;
      timespec pause{0, pause_ns};
      nanosleep(&pause, nullptr);
      pause_ns = std::min(pause_ns * 2, 200000000L);
    }
    sigaction(SIGINT, &previous, nullptr);
    if (fd < 0 && g_break) {
      say(error_text("User break.\n  File is still in use.\n  Please wait until previous task has finished\n"
                     "      or remove file: %1",
                     "%1 is a file name")
              .arg(local(m_lock)));
      return -1;
    }
    if (fd < 0 && err != EEXIST) return cannot_open(err);
    if (fd < 0) {
      say(error_text("File is still in use after %1 seconds.\n  Please wait until previous task has finished\n"
                     "      or remove file: %2",
                     "%1 is a number of seconds, %2 a file name")
              .arg(limit)
              .arg(local(m_lock)));
      return -1;
    }
    say(error_text("File is now available"));
  }
  flock(fd, LOCK_EX | LOCK_NB);
  return fd;
}

int TpmWriter::release_lock(int fd) {
  if (close(fd) != 0 || unlink(m_lock.c_str()) != 0) {
    const int err = errno;
    say(error_text("Error unlocking transaction"));
    if (m_sink) m_sink(local(std::strerror(err)) + QLatin1Char('\n'));
    return 1;
  }
  return 0;
}

int TpmWriter::update() {
  FILE* index = std::fopen(m_index.c_str(), "r+b");
  if (!index) return fail("Unable to open index file");
  struct Closer {
    FILE* f;
    ~Closer() {
      if (f) std::fclose(f);
    }
  } closing{index};
  const uint32_t key = m_record[1];
  std::vector<uint32_t> entry;
  bool found = false;
  while (read_words(index, entry, 2))
    if (entry[0] == key) {
      found = true;
      break;
    }
  if (!found && std::ferror(index)) return fail("Unable to read index file");

  FILE* data = std::fopen(m_data.c_str(), "rb");
  if (!data) return fail("Unable to open DataBase file");
  std::vector<uint32_t> previous, last;
  int result = 0;
  if (found && std::fseek(data, static_cast<long>(entry[1]), SEEK_SET) != 0)
    result = fail("Reposition in DataBase file fail");
  else if (found && !read_words(data, previous, m_record.size()))
    result = fail("Unable to read DataBase file");
  else if (std::fseek(data, -record_bytes(), SEEK_END) != 0)
    result = fail("Reposition in DataBase file fail");
  else if (!read_words(data, last, m_record.size()))
    result = fail("Unable to read DataBase file");
  if (std::fclose(data) != 0 && result == 0) result = fail("Unable to close DataBase");
  if (result) return result;
  for (std::size_t i = 0; i < pairs(); ++i) {
    uint32_t& total = m_record[3 + 2 * i];
    total = m_record[2 + 2 * i] + last[3 + 2 * i] - (found ? previous[2 + 2 * i] : 0);
  }

  data = std::fopen(m_data.c_str(), "ab");
  if (!data) return fail("Unable to update DataBase file");
  long offset = -1;
  if (std::fseek(data, 0, SEEK_END) != 0 || (offset = std::ftell(data)) < 0 || !write_words(data, m_record))
    result = fail("Unable to update DataBase file");
  if (std::fclose(data) != 0 && result == 0) result = fail("Unable close DataBase file");
  if (result) return result;

  if (std::fseek(index, found ? -8 : 0, found ? SEEK_CUR : SEEK_END) != 0 ||
      !write_words(index, {key, static_cast<uint32_t>(offset)}))
    return fail("Unable to update Index File");
  closing.f = nullptr;
  if (std::fclose(index) != 0) return fail("Unable to close Index file");
  return 0;
}

int TpmWriter::create() {
  for (std::size_t i = 0; i < pairs(); ++i) m_record[3 + 2 * i] = m_record[2 + 2 * i];
  FILE* data = std::fopen(m_data.c_str(), "ab");
  if (!data) return fail("Unable to create DataBase file");
  // A data file kept from an earlier index: the entry names where this record really lands.
  long offset = -1;
  int result = 0;
  if (std::fseek(data, 0, SEEK_END) != 0 || (offset = std::ftell(data)) < 0 || !write_words(data, m_record))
    result = fail("Unable to write in DataBase file");
  if (std::fclose(data) != 0 && result == 0) result = fail("Unable write in DataBase file");
  if (result) return result;
  FILE* index = std::fopen(m_index.c_str(), "ab");
  if (!index) return fail("Unable to create TPM file");
  if (!write_words(index, {m_record[1], static_cast<uint32_t>(offset)})) result = fail("Unable to write in Index file");
  if (std::fclose(index) != 0 && result == 0) result = fail("Unable to write fail in Index file");
  return result;
}

int TpmWriter::write(const char* measure, uint32_t key, uint32_t time, const std::vector<int32_t>& values) {
  const char* root = std::getenv("DRAVO_TPM_ROOT");
  struct stat st {};
  if (!root || stat(root, &st) != 0 || !S_ISDIR(st.st_mode)) {
    say(error_text("DRAVO_TPM_ROOT directory does not exist: %1", "%1 is a directory name")
            .arg(local(root ? root : "")));
    return 1;
  }
  if (time == 0) time = static_cast<uint32_t>(std::time(nullptr));
  const auto user = user_name();
  if (!user) return fail("Unable to get User name\n");
  if (!safe_user_name(*user)) {
    say(error_text("User name %1 may only hold letters, digits, '.', '_', '-' and '@'", "%1 is the user name")
            .arg(local(*user)));
    return 1;
  }
  if (values.size() >= 10000) return fail("Too many measure sub values");
  const std::string base =
      path_join(root, std::string(measure) + "." + *user + "." + std::to_string(values.size()));
  m_index = base + ".idx";
  m_data = base + ".tpm";
  m_lock = base + ".lck";
  m_record = {time, key};
  for (int32_t v : values) m_record.insert(m_record.end(), {static_cast<uint32_t>(v), static_cast<uint32_t>(v)});

  const int lock = take_lock();
  if (lock < 0) return 1;
  FILE* probe = std::fopen(m_index.c_str(), "r+b");
  int result;
  if (probe) {
    std::fclose(probe);
    result = update();
  } else {
    result = create();
  }
  if (release_lock(lock) != 0) result = 1;
  return result;
}

}  // namespace

int tpm_write_measure(const char* measure, uint32_t key, uint32_t time, const std::vector<int32_t>& values,
                      const XrdMessageSink& sink) {
  return TpmWriter(sink).write(measure, key, time, values);
}

void tpm_add_report(const std::string& document_path, const RodReport& report, const XrdMessageSink& sink) {
  if (!std::getenv("DRAVO_TPM_ROOT")) return;
  tpm_write_measure("UnitTesting", file_key(document_path.c_str()), 0,
                    {rod_passed_count(report), rod_failed_count(report)}, sink);
}
