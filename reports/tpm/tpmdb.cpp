// The test-process database: names, readers, the lock, the write transaction
// and the rebuild. Files are whole little-endian 32-bit words; every writer
// of a database serialises on its lock file.
#include "reports/tpm/tpmdb.h"

#include <QCoreApplication>
#include <QDir>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>

namespace {

[[maybe_unused]] const char ident[] = "@(#) Kolvane test-process database 7.0.0.1";

using Words = std::vector<uint32_t>;

// The texts of one failure, as the tools and as the monitor word it.
struct Text {
  const char* tool;
  const char* monitor;
};

const Text T_TOO_MANY{"Too many measure sub values", "Too many measure values"};
const Text T_CREATE_INDEX{"Unable to create TPM file", "Unable to create TPM file"};
const Text T_WRITE_INDEX{"Unable to write fail in Index file", "Unable to write in Index file"};
const Text T_CREATE_DATA{"Unable to create DataBase file", "Unable to create DataBase file"};
const Text T_WRITE_DATA{"Unable write in DataBase file", "Unable to write in DataBase file"};
const Text T_CLOSE_INDEX{"Unable to close Index file", "Unable to close Index file"};
const Text T_CLOSE_DATA{"Unable close DataBase file", "Unable close DataBase file"};
const Text T_OPEN_INDEX{"Unable to open index file", "Unable to open index file"};
const Text T_READ_INDEX{"Unable to read index file", "Unable to read index file"};
const Text T_REPOSITION{"Reposition in DataBase file fail", "Reposition in DataBase file fail"};
const Text T_UPDATE_INDEX{"Unable to update Index File", "Unable to update Index File"};
const Text T_OPEN_DATA{"Unable to open DataBase file", "Unable to open DataBase file"};
const Text T_READ_DATA{"Unable to read DataBase file", "Unable to read DataBase file"};
const Text T_UPDATE_DATA{"Unable to update DataBase file", "Unable to update DataBase file"};

QString translated(const TpmFrontEnd& fe, const char* text, const char* comment = nullptr) {
  return QCoreApplication::translate(fe.monitor ? "Info" : "Error", text, comment);
}

void say(const TpmFrontEnd& fe, const QString& text) {
  if (fe.say) fe.say(text);
}

int fail(const TpmFrontEnd& fe, const Text& text) {
  say(fe, translated(fe, fe.monitor ? text.monitor : text.tool));
  return 1;
}

QString local(const std::string& text) {
  return QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(text.size()));
}

void put_words(std::vector<unsigned char>& bytes, const Words& words) {
  for (uint32_t w : words)
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<unsigned char>(w >> (8 * i)));
}

Words get_words(const unsigned char* bytes, std::size_t count) {
  Words words(count);
  for (std::size_t k = 0; k < count; ++k)
    words[k] = bytes[4 * k] | bytes[4 * k + 1] << 8 | bytes[4 * k + 2] << 16 | static_cast<uint32_t>(bytes[4 * k + 3]) << 24;
  return words;
}

// Writes all of `bytes` at `offset`; false on any short write.
bool write_at(int fd, const std::vector<unsigned char>& bytes, off_t offset) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = pwrite(fd, bytes.data() + done, bytes.size() - done, offset + static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// Reads `count` words at `offset`; false when fewer are there.
bool read_at(int fd, Words* words, std::size_t count, off_t offset) {
  std::vector<unsigned char> bytes(4 * count);
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = pread(fd, bytes.data() + done, bytes.size() - done, offset + static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  *words = get_words(bytes.data(), count);
  return true;
}

bool read_file(const std::string& path, std::vector<unsigned char>* bytes) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  bytes->clear();
  struct stat st {};
  if (fstat(fileno(f), &st) == 0 && st.st_size > 0) bytes->reserve(static_cast<std::size_t>(st.st_size));
  unsigned char buffer[65536];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes->insert(bytes->end(), buffer, buffer + n);
  bool ok = !std::ferror(f);
  std::fclose(f);
  return ok;
}

bool exists(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0;
}

std::string join(const std::string& dir, const std::string& name) {
  return dir.empty() || dir.back() == '/' ? dir + name : dir + "/" + name;
}

volatile std::sig_atomic_t g_break = 0;

void on_interrupt(int) {
  g_break = 1;
}

double now_seconds() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// A file written under a private name beside its final one, renamed over it
// by commit(); removed when dropped uncommitted.
class PrivateFile {
public:
  PrivateFile(const std::string& dir, const std::string& final_name) {
    m_path = join(dir, "." + final_name + ".XXXXXX");
    m_fd = mkstemp(m_path.data());
    if (m_fd < 0) m_path.clear();
  }
  ~PrivateFile() {
    if (m_fd >= 0) close(m_fd);
    if (!m_path.empty()) unlink(m_path.c_str());
  }
  PrivateFile(const PrivateFile&) = delete;
  PrivateFile& operator=(const PrivateFile&) = delete;
  bool ok() const { return m_fd >= 0; }
  // Appends bytes; false on failure.
  bool append(const std::vector<unsigned char>& bytes) {
    if (!write_at(m_fd, bytes, m_size)) return false;
    m_size += static_cast<off_t>(bytes.size());
    return true;
  }
  // Writes the bytes, flushes the file to the disk and closes; false on failure.
  bool finish(const std::vector<unsigned char>& bytes = {}) {
    bool good = append(bytes) && fchmod(m_fd, 0644) == 0 && fsync(m_fd) == 0;
    good = close(m_fd) == 0 && good;
    m_fd = -1;
    return good;
  }
  bool commit(const std::string& final_path) {
    if (rename(m_path.c_str(), final_path.c_str()) != 0) return false;
    m_path.clear();
    return true;
  }

private:
  std::string m_path;
  int m_fd = -1;
  off_t m_size = 0;
};

// Replays records into a fresh database: totals over each key's latest
// values, one index entry per key in the order keys first appear.
struct Replay {
  explicit Replay(int fields) : fields(static_cast<std::size_t>(fields)), totals(fields, 0) {}
  void add(uint32_t time, uint32_t key, const uint32_t* values) {
    auto it = latest.find(key);
    if (it == latest.end()) {
      it = latest.emplace(key, Slot{index.size(), Words(fields, 0)}).first;
      index.push_back({key, 0});
    }
    index[it->second.entry].offset = static_cast<uint32_t>(flushed + data.size());
    const std::size_t at = data.size();
    data.resize(at + 8 * fields + 8);
    unsigned char* out = data.data() + at;
    put(out, time);
    put(out, key);
    Words& previous = it->second.values;
    for (std::size_t k = 0; k < fields; ++k) {
      totals[k] += values[k] - previous[k];
      previous[k] = values[k];
      put(out, values[k]);
      put(out, totals[k]);
    }
  }
  static void put(unsigned char*& out, uint32_t w) {
    *out++ = static_cast<unsigned char>(w);
    *out++ = static_cast<unsigned char>(w >> 8);
    *out++ = static_cast<unsigned char>(w >> 16);
    *out++ = static_cast<unsigned char>(w >> 24);
  }
  std::vector<unsigned char> indexBytes() const {
    std::vector<unsigned char> bytes;
    for (const auto& e : index) put_words(bytes, {e.key, e.offset});
    return bytes;
  }
  // A key's index entry and its latest values.
  struct Slot {
    std::size_t entry;
    Words values;
  };
  std::size_t fields;
  Words totals;
  std::unordered_map<uint32_t, Slot> latest;
  std::vector<TpmIndexEntry> index;
  // The records not yet written, and how many bytes were written before them.
  std::vector<unsigned char> data;
  std::size_t flushed = 0;
};

// Writes the index of a data file that lost its own: each key's latest
// record, keys in the order they first appear. A partial record left at
// the end by a writer that ended is cut off first.
int rebuild_index(const TpmFrontEnd& fe, const std::string& dir, const std::string& data_path,
                  const std::string& index_name, std::size_t record_bytes) {
  int fd = open(data_path.c_str(), O_RDWR);
  if (fd < 0) return fail(fe, T_OPEN_DATA);
  struct stat st {};
  fstat(fd, &st);
  const auto size = static_cast<std::size_t>(st.st_size);
  const std::size_t whole = size - size % record_bytes;
  if (whole != size && ftruncate(fd, static_cast<off_t>(whole)) != 0) {
    close(fd);
    return fail(fe, T_UPDATE_DATA);
  }
  close(fd);
  std::vector<unsigned char> bytes;
  if (!read_file(data_path, &bytes)) return fail(fe, T_READ_DATA);
  std::vector<TpmIndexEntry> entries;
  std::unordered_map<uint32_t, std::size_t> position;
  for (std::size_t at = 0; at + record_bytes <= whole; at += record_bytes) {
    uint32_t key = get_words(bytes.data() + at + 4, 1)[0];
    auto [it, fresh] = position.try_emplace(key, entries.size());
    if (fresh) entries.push_back({key, 0});
    entries[it->second].offset = static_cast<uint32_t>(at);
  }
  std::vector<unsigned char> index;
  for (const auto& e : entries) put_words(index, {e.key, e.offset});
  PrivateFile file(dir, index_name);
  if (!file.ok() || !file.finish(index) || !file.commit(join(dir, index_name))) return fail(fe, T_CREATE_INDEX);
  return 0;
}

int create_database(const TpmFrontEnd& fe, const std::string& index_path, const std::string& data_path,
                    const Words& record) {
  int index = open(index_path.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  if (index < 0) return fail(fe, T_CREATE_INDEX);
  int data = open(data_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (data < 0) {
    close(index);
    unlink(index_path.c_str());
    return fail(fe, T_CREATE_DATA);
  }
  std::vector<unsigned char> entry, bytes;
  put_words(entry, {record[1], 0});
  put_words(bytes, record);
  int result = 0;
  if (!write_at(data, bytes, 0)) result = fail(fe, T_WRITE_DATA);
  else if (!write_at(index, entry, 0)) result = fail(fe, T_WRITE_INDEX);
  if (close(index) != 0 && result == 0) result = fail(fe, T_CLOSE_INDEX);
  if (close(data) != 0 && result == 0) result = fail(fe, T_CLOSE_DATA);
  if (result != 0) {
    // A half-made database would pass for a real one: none is left.
    unlink(index_path.c_str());
    unlink(data_path.c_str());
  }
  return result;
}

int update_database(const TpmFrontEnd& fe, const std::string& index_path, const std::string& data_path,
                    Words record) {
  const std::size_t words = record.size();
  const off_t record_bytes = static_cast<off_t>(4 * words);
  int index = open(index_path.c_str(), O_RDWR);
  if (index < 0) return fail(fe, T_OPEN_INDEX);
  std::vector<unsigned char> index_bytes;
  if (!read_file(index_path, &index_bytes)) {
    close(index);
    return fail(fe, T_READ_INDEX);
  }
  const uint32_t key = record[1];
  std::optional<std::size_t> found;
  uint32_t previous_offset = 0;
  for (std::size_t at = 0; at + 8 <= index_bytes.size(); at += 8) {
    Words entry = get_words(index_bytes.data() + at, 2);
    if (entry[0] == key) {
      found = at;
      previous_offset = entry[1];
      break;
    }
  }
  const off_t entry_at = found ? static_cast<off_t>(*found) : static_cast<off_t>(index_bytes.size() - index_bytes.size() % 8);

  int data = open(data_path.c_str(), O_RDWR);
  if (data < 0) {
    close(index);
    return fail(fe, T_OPEN_DATA);
  }
  struct stat st {};
  fstat(data, &st);
  off_t size = st.st_size;
  int result = 0;
  Words previous, last;
  // A partial record at the end, left by a writer that ended, would shift every later record.
  if (size % record_bytes != 0 && size > record_bytes) {
    size -= size % record_bytes;
    if (ftruncate(data, size) != 0) result = fail(fe, T_UPDATE_DATA);
  }
  if (result == 0 && found) {
    if (static_cast<off_t>(previous_offset) > size - record_bytes) result = fail(fe, T_REPOSITION);
    else if (!read_at(data, &previous, words, previous_offset)) result = fail(fe, T_READ_DATA);
  }
  if (result == 0) {
    if (size < record_bytes) result = fail(fe, T_REPOSITION);
    else if (!read_at(data, &last, words, size - record_bytes)) result = fail(fe, T_READ_DATA);
  }
  if (result == 0 && size > static_cast<off_t>(UINT32_MAX)) {
    say(fe, translated(fe, "DataBase file %1 is 4 GiB long: its index cannot hold further offsets",
                       "%1 is a file name")
                .arg(local(data_path)));
    result = 1;
  }
  if (result == 0) {
    for (std::size_t i = 0; 3 + 2 * i < words; ++i)
      record[3 + 2 * i] = record[2 + 2 * i] + last[3 + 2 * i] - (found ? previous[2 + 2 * i] : 0);
    std::vector<unsigned char> bytes;
    put_words(bytes, record);
    if (!write_at(data, bytes, size)) {
      // What a short write left would misplace every later record.
      (void)!ftruncate(data, size);
      result = fail(fe, T_UPDATE_DATA);
    }
  }
  if (close(data) != 0 && result == 0) result = fail(fe, T_CLOSE_DATA);
  if (result == 0) {
    std::vector<unsigned char> entry;
    put_words(entry, {key, static_cast<uint32_t>(size)});
    if (!write_at(index, entry, entry_at)) result = fail(fe, T_UPDATE_INDEX);
  }
  if (close(index) != 0 && result == 0) result = fail(fe, T_CLOSE_INDEX);
  return result;
}

bool valid_names(const TpmFrontEnd& fe, const std::string& measure, const std::string& user) {
  if (!tpm_valid_name(user)) {
    say(fe, translated(fe, "User name %1 may only hold letters, digits, '_', '-' and '@'", "%1 is the user name")
                .arg(local(user)));
    return false;
  }
  if (!tpm_valid_name(measure)) {
    say(fe, translated(fe, "Measure name %1 may only hold letters, digits, '_', '-' and '@'",
                       "%1 is the measure name")
                .arg(local(measure)));
    return false;
  }
  return true;
}

}  // namespace

std::string TpmName::base() const {
  return measure + "." + user + "." + std::to_string(fields);
}

bool tpm_valid_name(const std::string& name) {
  if (name.empty()) return false;
  for (char c : name)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
          c == '@'))
      return false;
  return true;
}

TpmName tpm_split_name(const std::string& file_name) {
  TpmName name;
  const auto first = file_name.find('.');
  name.measure = file_name.substr(0, first);
  if (first == std::string::npos) return name;
  const auto second = file_name.find('.', first + 1);
  name.user = file_name.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
  if (second == std::string::npos) return name;
  const auto third = file_name.find('.', second + 1);
  const std::string count =
      file_name.substr(second + 1, third == std::string::npos ? std::string::npos : third - second - 1);
  bool digits = !count.empty() && count.size() < 6 &&
                std::all_of(count.begin(), count.end(), [](char c) { return c >= '0' && c <= '9'; });
  name.fields = digits ? std::stoi(count) : 0;
  return name;
}

std::optional<TpmName> tpm_parse_name(const std::string& file_name) {
  if (file_name.size() < 4 || file_name.compare(file_name.size() - 4, 4, ".tpm") != 0) return std::nullopt;
  TpmName name = tpm_split_name(file_name);
  if (!tpm_valid_name(name.measure) || !tpm_valid_name(name.user) || name.fields <= 0 ||
      name.fields >= TPM_MAX_FIELDS || name.base() + ".tpm" != file_name)
    return std::nullopt;
  return name;
}

std::vector<std::string> tpm_list_data_files(const std::string& dir) {
  const QStringList names = QDir(local(dir)).entryList({QStringLiteral("*.tpm")}, QDir::AllEntries | QDir::NoDotAndDotDot,
                                                       QDir::Name | QDir::IgnoreCase);
  std::vector<std::string> out;
  for (const QString& n : names) out.push_back(n.toLocal8Bit().toStdString());
  return out;
}

std::vector<std::string> tpm_user_data_files(const std::string& dir, const std::string& user) {
  std::vector<std::string> out;
  for (const std::string& file : tpm_list_data_files(dir))
    if (tpm_split_name(file).user == user) out.push_back(file);
  return out;
}

bool tpm_read_records(const std::string& path, int fields, std::vector<TpmRecord>* records) {
  records->clear();
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  const std::size_t words = 2 * static_cast<std::size_t>(std::max(fields, 0)) + 2;
  std::vector<unsigned char> buffer(4 * words);
  while (std::fread(buffer.data(), 1, buffer.size(), f) == buffer.size()) {
    Words w = get_words(buffer.data(), words);
    records->push_back({w[0], w[1], Words(w.begin() + 2, w.end())});
  }
  std::fclose(f);
  return true;
}

bool tpm_read_index(const std::string& path, std::vector<TpmIndexEntry>* entries) {
  entries->clear();
  std::vector<unsigned char> bytes;
  if (!read_file(path, &bytes)) return false;
  for (std::size_t at = 0; at + 8 <= bytes.size(); at += 8) {
    Words w = get_words(bytes.data() + at, 2);
    entries->push_back({w[0], w[1]});
  }
  return true;
}

TpmLock::~TpmLock() {
  if (m_fd >= 0) {
    close(m_fd);
    unlink(m_path.c_str());
  }
}

bool TpmLock::removeStale(const TpmFrontEnd& fe) {
  const int fd = open(m_path.c_str(), O_RDWR);
  if (fd < 0) return false;
  bool removed = false;
  struct stat held {}, named {};
  if (flock(fd, LOCK_EX | LOCK_NB) == 0 && fstat(fd, &held) == 0 &&
      std::time(nullptr) - held.st_mtime >= TPM_STALE_LOCK_SECONDS && stat(m_path.c_str(), &named) == 0 &&
      named.st_ino == held.st_ino && named.st_dev == held.st_dev) {
    removed = unlink(m_path.c_str()) == 0;
    if (removed)
      say(fe, translated(fe, "Lock file left by a writer that ended, removed: %1", "%1 is a file name").arg(local(m_path)));
  }
  close(fd);
  return removed;
}

int TpmLock::take(const TpmFrontEnd& fe) {
  auto create = [&] { return open(m_path.c_str(), O_CREAT | O_EXCL | O_RDWR, 0600); };
  auto cannot_open = [&](int err) {
    say(fe, translated(fe, "Cannot open file :%1\n", "%1 is a file name").arg(local(m_path)));
    say(fe, translated(fe, "Reason is : %1\n", "%1 is a system message").arg(local(std::strerror(err))));
    return 1;
  };
  int fd = create();
  if (fd < 0 && errno != EEXIST) return cannot_open(errno);
  if (fd < 0) {
    if (fe.announce_wait)
      say(fe, translated(fe, "File is currently in use.\n  Please break\n      or wait until previous task has finished\n"
                             "      or remove file: %1",
                         "%1 is a file name")
                  .arg(local(m_path)));
    struct sigaction on_break {}, previous {};
    if (fe.interruptible) {
      g_break = 0;
      on_break.sa_handler = on_interrupt;
      sigemptyset(&on_break.sa_mask);
      sigaction(SIGINT, &on_break, &previous);
    }
    const double start = now_seconds();
    long pause_ns = 1000000;
    int err = EEXIST;
    bool stopped = false;
    while (now_seconds() - start < fe.wait_seconds) {
      if ((fe.interruptible && g_break) || (fe.cancelled && fe.cancelled())) {
        stopped = true;
        break;
      }
      fd = create();
      if (fd >= 0 || (err = errno) != EEXIST) break;
      if (removeStale(fe)) continue;
      timespec pause{0, pause_ns};
      nanosleep(&pause, nullptr);
      pause_ns = std::min(pause_ns * 2, 100000000L);
    }
    if (fe.interruptible) sigaction(SIGINT, &previous, nullptr);
    if (fd < 0 && stopped) {
      say(fe, translated(fe, "User break.\n  File is still in use.\n  Please wait until previous task has finished\n"
                             "      or remove file: %1",
                         "%1 is a file name")
                  .arg(local(m_path)));
      return 1;
    }
    if (fd < 0 && err != EEXIST) return cannot_open(err);
    if (fd < 0) {
      say(fe, translated(fe, "File is still in use after %1 seconds.\n  Please wait until previous task has finished\n"
                             "      or remove file: %2",
                         "%1 is a number of seconds, %2 a file name")
                  .arg(fe.wait_seconds)
                  .arg(local(m_path)));
      return 1;
    }
    if (fe.announce_wait) say(fe, translated(fe, "File is now available"));
  }
  // The flock tells waiting writers that this holder is alive.
  flock(fd, LOCK_EX | LOCK_NB);
  m_fd = fd;
  return 0;
}

int TpmLock::release(const TpmFrontEnd& fe) {
  if (m_fd < 0) return 0;
  const int closed = close(m_fd);
  m_fd = -1;
  if (closed != 0 || unlink(m_path.c_str()) != 0) {
    const int err = errno;
    if (fe.monitor) {
      say(fe, translated(fe, "Error locking transaction"));
    } else {
      say(fe, translated(fe, "Error unlocking transaction"));
      say(fe, local(std::strerror(err)));
    }
    return 1;
  }
  return 0;
}

int tpm_write_measure(const TpmFrontEnd& fe, const std::string& dir, const std::string& measure,
                      const std::string& user, uint32_t key, uint32_t time, const std::vector<uint32_t>& values) {
  if (time == 0) time = static_cast<uint32_t>(std::time(nullptr));
  if (values.size() >= TPM_MAX_FIELDS) return fail(fe, T_TOO_MANY);
  if (!valid_names(fe, measure, user)) return 1;
  const TpmName name{measure, user, static_cast<int>(values.size())};
  const std::string base = join(dir, name.base());
  const std::string index = base + ".idx", data = base + ".tpm";
  Words record{time, key};
  for (uint32_t v : values) record.insert(record.end(), {v, v});

  TpmLock lock(base + ".lck");
  if (lock.take(fe) != 0) return 1;
  int result = 0;
  struct stat st {};
  const bool has_index = exists(index);
  if (!has_index && stat(data.c_str(), &st) == 0 && st.st_size >= static_cast<off_t>(4 * record.size()))
    result = rebuild_index(fe, dir, data, name.base() + ".idx", 4 * record.size());
  if (result == 0) result = exists(index) ? update_database(fe, index, data, record) : create_database(fe, index, data, record);
  if (lock.release(fe) != 0) result = 1;
  return result;
}

int tpm_rebuild(const TpmFrontEnd& fe, const std::string& dir, const TpmName& name,
                const std::function<bool(const TpmRecord&, std::size_t number)>& keep) {
  if (!valid_names(fe, name.measure, name.user)) return 1;
  if (name.fields <= 0 || name.fields >= TPM_MAX_FIELDS) return fail(fe, T_TOO_MANY);
  const std::string base = join(dir, name.base());
  const std::string index = base + ".idx", data = base + ".tpm";
  TpmLock lock(base + ".lck");
  if (lock.take(fe) != 0) return 1;
  auto result = [&](int status) { return lock.release(fe) != 0 ? 1 : status; };

  FILE* in = std::fopen(data.c_str(), "rb");
  if (!in) return result(fail(fe, T_OPEN_DATA));
  struct Closer {
    FILE* f;
    ~Closer() { std::fclose(f); }
  } closing{in};
  PrivateFile new_data(dir, name.base() + ".tpm");
  PrivateFile new_index(dir, name.base() + ".idx");
  if (!new_data.ok() || !new_index.ok()) return result(fail(fe, T_CREATE_DATA));
  const std::size_t words = 2 * static_cast<std::size_t>(name.fields) + 2, record_bytes = 4 * words;
  // The file is read and written a block at a time: the memory used does not grow with it.
  const std::size_t per_block = std::max<std::size_t>(1, (1 << 20) / record_bytes);
  std::vector<unsigned char> block(per_block * record_bytes);
  Replay replay(name.fields);
  TpmRecord record;
  record.pairs.resize(words - 2);
  Words values(static_cast<std::size_t>(name.fields));
  std::size_t number = 0;
  for (;;) {
    const std::size_t got = std::fread(block.data(), 1, block.size(), in) / record_bytes;
    for (std::size_t r = 0; r < got; ++r, ++number) {
      const unsigned char* at = block.data() + r * record_bytes;
      auto word = [at](std::size_t k) {
        return at[4 * k] | at[4 * k + 1] << 8 | at[4 * k + 2] << 16 | static_cast<uint32_t>(at[4 * k + 3]) << 24;
      };
      record.time = word(0);
      record.key = word(1);
      for (std::size_t k = 0; k + 2 < words; ++k) record.pairs[k] = word(k + 2);
      if (!keep(record, number)) continue;
      for (std::size_t k = 0; k < values.size(); ++k) values[k] = record.pairs[2 * k];
      replay.add(record.time, record.key, values.data());
    }
    if (replay.data.size() >= block.size() || got < per_block) {
      if (!new_data.append(replay.data)) return result(fail(fe, T_WRITE_DATA));
      replay.flushed += replay.data.size();
      replay.data.clear();
    }
    if (got < per_block) break;
  }
  if (std::ferror(in)) return result(fail(fe, T_READ_DATA));
  if (replay.index.empty()) {
    // Nothing retained: no database is left.
    if (unlink(data.c_str()) != 0) return result(fail(fe, T_UPDATE_DATA));
    unlink(index.c_str());
    return result(0);
  }
  if (!new_data.finish()) return result(fail(fe, T_WRITE_DATA));
  if (!new_index.finish(replay.indexBytes())) return result(fail(fe, T_WRITE_INDEX));
  // Data first: should the index not follow, its removal makes the next
  // writer rebuild it from the new data.
  if (!new_data.commit(data)) return result(fail(fe, T_UPDATE_DATA));
  if (!new_index.commit(index)) {
    unlink(index.c_str());
    return result(fail(fe, T_UPDATE_INDEX));
  }
  if (int d = open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY); d >= 0) {
    fsync(d);
    close(d);
  }
  return result(0);
}

int tpm_tool_write_measure(const std::function<void(const QString&)>& line, const char* measure, uint32_t key,
                           uint32_t time, const std::vector<int32_t>& values) {
  TpmFrontEnd fe;
  fe.interruptible = true;
  fe.announce_wait = true;
  fe.say = [&line](const QString& text) {
    if (line)
      line(QCoreApplication::translate("Error Display", "%1 - Test Process Monitor: %2\n",
                                       "%1 is the product name; %2 the error message")
               .arg(QCoreApplication::translate("KolvIdent", "Kolvane"), text));
  };
  if (const char* wait = std::getenv("DRAVO_TPM_WAIT")) {
    char* end = nullptr;
    const long seconds = std::strtol(wait, &end, 10);
    if (end != wait && *end == '\0' && seconds >= 0 && seconds < 86400) fe.wait_seconds = static_cast<int>(seconds);
  }
  const char* root = std::getenv("DRAVO_TPM_ROOT");
  if (!root) {
    fe.say(translated(fe, "DRAVO_TPM_ROOT is not set!", "DRAVO_TPM_ROOT is an environment variable name"));
    return 1;
  }
  struct stat st {};
  if (stat(root, &st) != 0 || !S_ISDIR(st.st_mode)) {
    fe.say(translated(fe, "DRAVO_TPM_ROOT directory does not exist: %1", "%1 is a directory name").arg(local(root)));
    return 1;
  }
  std::string user;
  if (const char* given = std::getenv("DRAVO_TPM_USER"); given && *given) {
    user = given;
  } else {
    char buffer[1024] = {};
    if (getlogin_r(buffer, sizeof buffer) == 0 && buffer[0]) user = buffer;
    else if (const passwd* pw = getpwuid(geteuid())) user = pw->pw_name;
  }
  if (user.empty()) {
    fe.say(translated(fe, "Unable to get User name\n"));
    return 1;
  }
  if (!tpm_valid_name(user)) return valid_names(fe, measure, user) ? 0 : 1;
  if (values.size() >= TPM_MAX_FIELDS) return fail(fe, T_TOO_MANY);
  std::vector<uint32_t> words(values.begin(), values.end());
  return tpm_write_measure(fe, root, measure, user, key, time, words);
}

void TPM_DisplayInfo(const QString& message) {
  const QByteArray bytes = QCoreApplication::translate("Display Info", "Kolvane - Test Process Monitor: %1\n",
                                                       "%1 is the message")
                               .arg(message)
                               .toLocal8Bit();
  std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stderr);
  std::fflush(stderr);
}
