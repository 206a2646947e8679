// Test-process measures: the index and data files of one measure, appended
// under an exclusive lock file.
#include "reports/coverage/tpm.h"

#include "reports/coverage/covmsg.h"

#include "instrument/c/paths.h"

#include <QCoreApplication>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <optional>
#include <pwd.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

[[maybe_unused]] const char ident[] = "@(#) Kolvane test-process measures writer 7.0.0.1";

volatile std::sig_atomic_t g_break = 0;

void tpm_on_interrupt(int) {
  g_break = 1;
}

QString error_text(const char* text, const char* comment = nullptr) {
  return tr_text("Error", text, comment);
}

// Prints a message of the table; always 1, the failure result.
int fail(const char* text) {
  tpm_report_error(error_text(text));
  return 1;
}

using Words = std::vector<uint32_t>;

std::vector<unsigned char> little_endian(const Words& words) {
  std::vector<unsigned char> bytes;
  bytes.reserve(words.size() * 4);
  for (uint32_t w : words)
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<unsigned char>(w >> (8 * i)));
  return bytes;
}

// Writes n words in one write; the number of words written.
std::size_t tpm_write_words(FILE* f, const Words& words) {
  auto bytes = little_endian(words);
  return std::fwrite(bytes.data(), 4, words.size(), f);
}

std::size_t tpm_read_words(FILE* f, Words* words, std::size_t n) {
  std::vector<unsigned char> bytes(n * 4);
  std::size_t got = std::fread(bytes.data(), 4, n, f);
  words->assign(got, 0);
  for (std::size_t k = 0; k < got; ++k)
    for (int i = 0; i < 4; ++i) (*words)[k] |= static_cast<uint32_t>(bytes[k * 4 + static_cast<std::size_t>(i)]) << (8 * i);
  return got;
}

struct Measure {
  std::string index, data, lock;
  uint32_t date = 0;
  uint32_t key = 0;
  std::vector<int32_t> values;
  std::size_t count() const { return values.size(); }
  long record_bytes() const { return static_cast<long>(8 * (count() + 1)); }
};

bool tpm_index_exists(const Measure& m) {
  FILE* f = std::fopen(m.index.c_str(), "r+b");
  if (!f) return false;
  std::fclose(f);
  return true;
}

int tpm_create_database(const Measure& m) {
  FILE* index = std::fopen(m.index.c_str(), "a+b");
  if (!index) return fail("Unable to create TPM file");
  if (tpm_write_words(index, {m.key, 0}) != 2) {
    std::fclose(index);
    return fail("Unable to write in Index file");
  }
  FILE* data = std::fopen(m.data.c_str(), "a+b");
  if (!data) {
    std::fclose(index);
    return fail("Unable to create DataBase file");
  }
  Words record{m.date, m.key};
  for (int32_t v : m.values) {
    record.push_back(static_cast<uint32_t>(v));
    record.push_back(static_cast<uint32_t>(v));
  }
  int result = 0;
  if (tpm_write_words(data, record) != record.size()) result = fail("Unable to write in DataBase file");
  if (std::fclose(index) != 0) result = fail("Unable to close Index file");
  if (std::fclose(data) != 0) result = fail("Unable close DataBase file");
  return result;
}

// The new record with its running totals; found tells whether the key has an earlier record at `offset`.
int tpm_running_totals(const Measure& m, bool found, long offset, Words* record) {
  FILE* data = std::fopen(m.data.c_str(), "r+b");
  if (!data) return fail("Unable to open DataBase file");
  const std::size_t words = 2 * m.count() + 2;
  Words previous, last;
  int result = 0;
  if (found) {
    if (std::fseek(data, offset, SEEK_SET) != 0) result = fail("Reposition in DataBase file fail");
    else if (tpm_read_words(data, &previous, words) != words) result = fail("Unable to read DataBase file");
  }
  if (result == 0) {
    if (std::fseek(data, -m.record_bytes(), SEEK_END) != 0) result = fail("Reposition in DataBase file fail");
    else if (tpm_read_words(data, &last, words) != words) result = fail("Unable to read DataBase file");
  }
  if (std::fclose(data) != 0 && result == 0) result = fail("Unable to close DataBase");
  if (result != 0) return result;
  *record = {m.date, m.key};
  for (std::size_t i = 0; i < m.count(); ++i) {
    uint32_t value = static_cast<uint32_t>(m.values[i]);
    uint32_t total = last[3 + 2 * i] + value;
    if (found) total -= previous[2 + 2 * i];
    record->push_back(value);
    record->push_back(total);
  }
  return 0;
}

int tpm_append_record(const Measure& m, const Words& record, long* offset) {
  FILE* data = std::fopen(m.data.c_str(), "a+b");
  if (!data) return fail("Unable to open DataBase file");
  int result = 0;
  if (std::fseek(data, 0, SEEK_END) != 0 || (*offset = std::ftell(data)) < 0) result = fail("Reposition in DataBase file fail");
  else if (tpm_write_words(data, record) != record.size()) result = fail("Unable to update DataBase file");
  if (std::fclose(data) != 0 && result == 0) result = fail("Unable close DataBase file");
  return result;
}

int tpm_update_database(const Measure& m) {
  FILE* index = std::fopen(m.index.c_str(), "r+b");
  if (!index) return fail("Unable to open index file");
  bool found = false;
  long offset = 0;
  Words entry;
  for (;;) {
    std::size_t got = tpm_read_words(index, &entry, 2);
    if (got == 2 && entry[0] == m.key) {
      found = true;
      offset = static_cast<long>(entry[1]);
      break;
    }
    if (got == 2) continue;
    if (got != 0 || !std::feof(index)) {
      std::fclose(index);
      return fail("Unable to read index file");
    }
    break;
  }
  Words record;
  long appended = 0;
  int result = tpm_running_totals(m, found, offset, &record);
  if (result == 0) result = tpm_append_record(m, record, &appended);
  if (result == 0) {
    if (std::fseek(index, found ? -8 : 0, found ? SEEK_CUR : SEEK_END) != 0)
      result = fail("Reposition in DataBase file fail");
    else if (tpm_write_words(index, {m.key, static_cast<uint32_t>(appended)}) != 2)
      result = fail("Unable to update Index File");
  }
  if (std::fclose(index) != 0 && result == 0) result = fail("Unable to close Index file");
  return result;
}

// User names go into the measure's file names: letters, digits, '.', '_', '-' and '@' only.
bool safe_user_name(const std::string& user) {
  for (char c : user)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
          c == '-' || c == '@'))
      return false;
  return user != "." && user != "..";
}

std::optional<std::string> user_name() {
  if (const char* user = std::getenv("DRAVO_TPM_USER")) return std::string(user);
  char buffer[1024] = {};
  if (getlogin_r(buffer, sizeof buffer) == 0 && buffer[0]) return std::string(buffer);
  if (const passwd* pw = getpwuid(geteuid())) return std::string(pw->pw_name);
  return std::nullopt;
}

// A lock whose holder ended: no live writer holds its flock and it is older
// than a writer ever keeps it. It is removed when that is so.
bool remove_stale_lock(const std::string& lock) {
  int fd = open(lock.c_str(), O_RDWR);
  if (fd < 0) return false;
  bool removed = false;
  struct stat held, named;
  if (flock(fd, LOCK_EX | LOCK_NB) == 0 && fstat(fd, &held) == 0 &&
      std::time(nullptr) - held.st_mtime >= TPM_STALE_LOCK_SECONDS && stat(lock.c_str(), &named) == 0 &&
      named.st_ino == held.st_ino && named.st_dev == held.st_dev) {
    removed = unlink(lock.c_str()) == 0;
    if (removed)
      tpm_report_error(tr_text("Error", "Lock file left by a writer that ended, removed: %1", "%1 is a file name")
                           .arg(qlocal(lock)));
  }
  close(fd);
  return removed;
}

// Takes the measure's lock: its file is created exclusively and flocked for as
// long as the writer lives. -1 after a printed failure or an interrupt.
int tpm_take_lock(const Measure& m) {
  int fd = open(m.lock.c_str(), O_CREAT | O_EXCL | O_RDWR, 0666);
  if (fd < 0) {
    int err = errno;
    if (err != EEXIST && !file_exists(m.lock.c_str())) {
      tpm_report_error(error_text("Cannot open file :%1\n", "%1 is a file name").arg(qlocal(m.lock)));
      tpm_report_error(error_text("Reason is : %1\n", "%1 is a system message").arg(qlocal(std::strerror(err))));
      return -1;
    }
    tpm_report_error(error_text("File is currently in use.\n  Please break\n      or wait until previous task has "
                                "finished\n      or remove file: %1",
                                "%1 is a file name")
                         .arg(qlocal(m.lock)));
    // tpm_wait_begin: an interrupt only raises the break flag.
    g_break = 0;
    struct sigaction on_break {}, previous {};
    on_break.sa_handler = tpm_on_interrupt;
    sigemptyset(&on_break.sa_mask);
    sigaction(SIGINT, &on_break, &previous);
    long pause_ns = 1000000;
    while (!g_break) {
      fd = open(m.lock.c_str(), O_CREAT | O_EXCL | O_RDWR, 0666);
      if (fd >= 0) break;
      if (errno != EEXIST && !file_exists(m.lock.c_str())) {
        err = errno;
        break;
      }
      if (remove_stale_lock(m.lock)) continue;
      timespec pause{0, pause_ns};
      nanosleep(&pause, nullptr);
      pause_ns = pause_ns * 2 > 200000000 ? 200000000 : pause_ns * 2;
    }
    // tpm_wait_end.
    sigaction(SIGINT, &previous, nullptr);
    if (fd < 0 && g_break) {
      tpm_report_error(error_text("User break.\n  File is still in use.\n  Please wait until previous task has "
                                  "finished\n      or remove file: %1",
                                  "%1 is a file name")
                           .arg(qlocal(m.lock)));
      return -1;
    }
    if (fd < 0) {
      tpm_report_error(error_text("Cannot open file :%1\n", "%1 is a file name").arg(qlocal(m.lock)));
      tpm_report_error(error_text("Reason is : %1\n", "%1 is a system message").arg(qlocal(std::strerror(err))));
      return -1;
    }
    tpm_report_error(error_text("File is now available"));
  }
  flock(fd, LOCK_EX | LOCK_NB);
  return fd;
}

int tpm_release_lock(const Measure& m, int fd) {
  if (close(fd) != 0 || unlink(m.lock.c_str()) != 0) {
    int err = errno;
    tpm_report_error(error_text("Error unlocking transaction"));
    errno = err;
    std::perror("");
    return 1;
  }
  return 0;
}

}  // namespace

void tpm_report_error(const QString& text) {
  static const QString product = tr_text("KolvIdent", "Kolvane");
  QString line = tr_text("Error Display", "%1 - Test Process Monitor: %2\n",
                         "%1 is the product name; %2 the error message")
                     .arg(product, text);
  QByteArray bytes = line.toLocal8Bit();
  std::fflush(stdout);
  std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stderr);
  std::fflush(stderr);
}

int tpm_write_measure(const char* measure, uint32_t key, uint32_t date, const std::vector<int32_t>& values) {
  const char* root = std::getenv("DRAVO_TPM_ROOT");
  if (!root) {
    tpm_report_error(error_text("DRAVO_TPM_ROOT is not set!", "DRAVO_TPM_ROOT is an environment variable name"));
    return 1;
  }
  if (!file_exists(root)) {
    tpm_report_error(error_text("DRAVO_TPM_ROOT directory does not exist: %1", "%1 is a directory name").arg(qlocal(root)));
    return 1;
  }
  Measure m;
  m.date = date ? date : static_cast<uint32_t>(std::time(nullptr));
  auto user = user_name();
  if (!user) return fail("Unable to get User name\n");
  if (!safe_user_name(*user)) {
    tpm_report_error(tr_text("Error", "User name %1 may only hold letters, digits, '.', '_', '-' and '@'",
                             "%1 is the user name")
                         .arg(qlocal(*user)));
    return 1;
  }
  if (values.size() >= 10000) return fail("Too many measure sub values");
  m.key = key;
  m.values = values;
  std::string base = path_join(root, std::string(measure) + "." + *user + "." + std::to_string(values.size()));
  m.index = base + ".idx";
  m.data = base + ".tpm";
  m.lock = base + ".lck";

  int lock = tpm_take_lock(m);
  if (lock < 0) return 1;
  int result = tpm_index_exists(m) ? tpm_update_database(m) : tpm_create_database(m);
  if (tpm_release_lock(m, lock) != 0) result = 1;
  return result;
}
