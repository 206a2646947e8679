// The test-process database: file names, readers, the lock of a database,
// the write transaction that appends one record, and the rebuild that
// removes records. Used by dravocov, dvw2xrd and the test-process monitor.
#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// How a caller of the database hears of failures and waits for a lock.
struct TpmFrontEnd {
  // Receives each message, already translated, without any prefix.
  std::function<void(const QString&)> say;
  // The monitor's message table (context "Info") instead of the tools' ("Error").
  bool monitor = false;
  // The longest wait, in seconds, for a lock another writer holds.
  int wait_seconds = 60;
  // Asked between attempts to take a held lock; true gives up the wait.
  std::function<bool()> cancelled;
  // An interrupt signal (SIGINT) gives up the wait; the tools' way.
  bool interruptible = false;
  // Tells the user of the wait, its end and its break (the tools do).
  bool announce_wait = false;
};

// The parts of a database's name: <measure>.<user>.<fields>.
struct TpmName {
  std::string measure;
  std::string user;
  int fields = 0;
  // "<measure>.<user>.<fields>", the base of its three files.
  std::string base() const;
};

// One record of a data file: time, key and the (value, total) pair of each field.
struct TpmRecord {
  uint32_t time = 0;
  uint32_t key = 0;
  std::vector<uint32_t> pairs;
  uint32_t value(int field) const { return pairs[2 * static_cast<std::size_t>(field - 1)]; }
  uint32_t total(int field) const { return pairs[2 * static_cast<std::size_t>(field - 1) + 1]; }
};

// One index entry: a key and the byte offset of its latest record.
struct TpmIndexEntry {
  uint32_t key = 0;
  uint32_t offset = 0;
  bool operator==(const TpmIndexEntry&) const = default;
};

// Field counts are below this.
constexpr int TPM_MAX_FIELDS = 10000;
// Seconds after which a lock file that no live writer holds is taken as left by a dead one.
constexpr int TPM_STALE_LOCK_SECONDS = 10;

// True for a measure or user name that stays one part of a file name:
// letters, digits, '_', '-' and '@' only, not empty.
bool tpm_valid_name(const std::string& name);
// The parts of a data file name as the readers split it: the measure up to
// the first '.', the user up to the next, the field count (0 when not a
// number) up to the following one.
TpmName tpm_split_name(const std::string& file_name);
// The parts of "<measure>.<user>.<fields>.tpm" with valid names; none otherwise.
std::optional<TpmName> tpm_parse_name(const std::string& file_name);
// The names of the data files ("*.tpm") of a directory, sorted ignoring case.
std::vector<std::string> tpm_list_data_files(const std::string& dir);
// The data files of exactly that user, in the same order.
std::vector<std::string> tpm_user_data_files(const std::string& dir, const std::string& user);

// Reads every complete record of a data file of n fields (a partial record at
// the end is left out); false when it cannot be opened.
bool tpm_read_records(const std::string& path, int fields, std::vector<TpmRecord>* records);
// Reads an index file; false when it cannot be opened.
bool tpm_read_index(const std::string& path, std::vector<TpmIndexEntry>* entries);

// The lock file of one database, held from take() to release() or destruction.
class TpmLock {
public:
  explicit TpmLock(std::string path) : m_path(std::move(path)) {}
  TpmLock(const TpmLock&) = delete;
  TpmLock& operator=(const TpmLock&) = delete;
  ~TpmLock();
  // Creates the lock file exclusively, waiting within the front end's limits
  // while a live writer holds it and removing one a dead writer left; 0, or
  // 1 after a message.
  int take(const TpmFrontEnd& fe);
  // Deletes the lock file; 0, or 1 after a message.
  int release(const TpmFrontEnd& fe);
  bool held() const { return m_fd >= 0; }

private:
  bool removeStale(const TpmFrontEnd& fe);
  std::string m_path;
  int m_fd = -1;
};

// The write transaction: appends one record of `values` (time 0: now) for
// `key` to the database <measure>.<user>.<n> in `dir`, under its lock; 0, or
// 1 after a message.
int tpm_write_measure(const TpmFrontEnd& fe, const std::string& dir, const std::string& measure,
                      const std::string& user, uint32_t key, uint32_t time, const std::vector<uint32_t>& values);

// Rebuilds the database of `name` in `dir` from the records `keep` retains,
// recomputing totals and index, under the database's lock for the whole
// rebuild. The new files are written beside the old ones under private names
// and take their place only when every retained record is written; on any
// failure the old database is left as it was. 0, or 1 after a message.
int tpm_rebuild(const TpmFrontEnd& fe, const std::string& dir, const TpmName& name,
                const std::function<bool(const TpmRecord&, std::size_t number)>& keep);

// The tools' transaction: directory from DRAVO_TPM_ROOT, user from
// DRAVO_TPM_USER or the login name, the wait limit from DRAVO_TPM_WAIT
// (seconds, a minute by default), interruptible; each message goes to `line`
// as "<product> - Test Process Monitor: <text>\n".
int tpm_tool_write_measure(const std::function<void(const QString&)>& line, const char* measure, uint32_t key,
                           uint32_t time, const std::vector<int32_t>& values);
// The monitor's reporting: "Kolvane - Test Process Monitor: <message>\n" on standard error.
void TPM_DisplayInfo(const QString& message);
