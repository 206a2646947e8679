// The test-process database: records and totals, names, the index rebuilt
// from data, large offsets, the lock and its bounded wait, and the rebuild
// with concurrent writers and injected failures.
#include "reports/tpm/tpmdb.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <thread>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>

namespace fs = std::filesystem;

namespace {

std::vector<uint32_t> words_of(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<uint32_t> words;
  unsigned char b[4];
  while (in.read(reinterpret_cast<char*>(b), 4))
    words.push_back(b[0] | b[1] << 8 | b[2] << 16 | static_cast<uint32_t>(b[3]) << 24);
  return words;
}

std::string bytes_of(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class TpmDbTest : public testing::Test {
protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "tpmdb-XXXXXX").string();
    dir = mkdtemp(pattern.data());
    fe.say = [this](const QString& text) { messages += text.toStdString() + "\n"; };
    fe.wait_seconds = 5;
  }
  void TearDown() override { fs::remove_all(dir); }
  std::string path(const std::string& name) const { return dir + "/" + name; }
  int write(uint32_t key, std::vector<uint32_t> values, uint32_t time = 1000, const std::string& measure = "M") {
    return tpm_write_measure(fe, dir, measure, "tester", key, time, values);
  }
  std::vector<std::string> files() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  std::string dir;
  std::string messages;
  TpmFrontEnd fe;
};

TEST_F(TpmDbTest, KeepsTheTotalOfEachKeysLatestValueAndOneIndexEntryPerKey) {
  ASSERT_EQ(write('A', {5}, 100), 0);
  ASSERT_EQ(write('B', {4}, 200), 0);
  ASSERT_EQ(write('A', {3}, 300), 0);
  EXPECT_EQ(words_of(path("M.tester.1.tpm")),
            (std::vector<uint32_t>{100, 'A', 5, 5, 200, 'B', 4, 9, 300, 'A', 3, 7}));
  EXPECT_EQ(words_of(path("M.tester.1.idx")), (std::vector<uint32_t>{'A', 32, 'B', 16}));
  std::vector<TpmRecord> records;
  ASSERT_TRUE(tpm_read_records(path("M.tester.1.tpm"), 1, &records));
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[2].total(1), 7u);
  EXPECT_EQ(files(), (std::vector<std::string>{"M.tester.1.idx", "M.tester.1.tpm"}));
  // Totals wrap modulo 2^32.
  ASSERT_EQ(write('C', {0xFFFFFFFFu}, 400), 0);
  EXPECT_EQ(words_of(path("M.tester.1.tpm")).back(), 6u);
}

TEST_F(TpmDbTest, RefusesNamesThatWouldLeaveTheirPlaceAndFieldCountsFromTenThousand) {
  const std::vector<std::pair<std::string, std::string>> names{
      {"M", "../x"}, {"M", "a/b"}, {"M", "a.b"}, {"M", ".."}, {"M", ""}, {"../M", "u"}, {"M.x", "u"}, {"", "u"}};
  for (const auto& [measure, user] : names) {
    SCOPED_TRACE(measure + " " + user);
    EXPECT_EQ(tpm_write_measure(fe, dir, measure, user, 1, 0, {1}), 1);
  }
  EXPECT_EQ(write(1, std::vector<uint32_t>(10000, 1)), 1);
  EXPECT_TRUE(files().empty());
  EXPECT_NE(messages.find("User name ../x may only hold letters, digits, '_', '-' and '@'"), std::string::npos);
  EXPECT_NE(messages.find("Measure name M.x may only hold"), std::string::npos);
  EXPECT_NE(messages.find("Too many measure sub values"), std::string::npos);
  EXPECT_EQ(write(1, std::vector<uint32_t>(9999, 1)), 0);
}

TEST_F(TpmDbTest, SplitsFileNamesAsTheReadersDo) {
  EXPECT_EQ(tpm_split_name("Coverage.tester.20.tpm").base(), "Coverage.tester.20");
  EXPECT_EQ(tpm_split_name("M.tpm").user, "tpm");
  EXPECT_EQ(tpm_split_name("M.tpm").fields, 0);
  EXPECT_EQ(tpm_split_name("M.u.x2.tpm").fields, 0);
  EXPECT_TRUE(tpm_parse_name("CustomM.u.2.tpm").has_value());
  EXPECT_FALSE(tpm_parse_name("M.u.02.tpm").has_value());
  EXPECT_FALSE(tpm_parse_name("M.u.2.x.tpm").has_value());
  // Users are matched whole: "ann" does not list the files of "joanna".
  std::ofstream(path("M.ann.1.tpm"));
  std::ofstream(path("M.joanna.1.tpm"));
  std::ofstream(path("a.ann.2.tpm"));
  EXPECT_EQ(tpm_user_data_files(dir, "ann"), (std::vector<std::string>{"a.ann.2.tpm", "M.ann.1.tpm"}));
}

TEST_F(TpmDbTest, RebuildsALostIndexFromTheDataBeforeWriting) {
  ASSERT_EQ(write('A', {5}, 100), 0);
  ASSERT_EQ(write('B', {4}, 200), 0);
  fs::remove(path("M.tester.1.idx"));
  // A partial record left at the end by a writer that ended is cut off.
  std::ofstream(path("M.tester.1.tpm"), std::ios::app | std::ios::binary) << "xyz";
  ASSERT_EQ(write('A', {3}, 300), 0);
  EXPECT_EQ(words_of(path("M.tester.1.tpm")),
            (std::vector<uint32_t>{100, 'A', 5, 5, 200, 'B', 4, 9, 300, 'A', 3, 7}));
  EXPECT_EQ(words_of(path("M.tester.1.idx")), (std::vector<uint32_t>{'A', 32, 'B', 16}));
}

TEST_F(TpmDbTest, RefusesARecordWhoseOffsetWouldPassFourGiB) {
  const std::string data = path("M.tester.1.tpm");
  {
    std::ofstream(path("M.tester.1.idx"), std::ios::binary).write("\1\0\0\0\0\0\0\0", 8);
    std::ofstream(data, std::ios::binary).write(std::string(16, '\0').data(), 16);
  }
  // A sparse file: the blocks are never written.
  const off_t size = (off_t{1} << 32) + 16;
  ASSERT_EQ(truncate(data.c_str(), size), 0);
  EXPECT_EQ(write(2, {1}), 1);
  EXPECT_NE(messages.find("is 4 GiB long"), std::string::npos);
  EXPECT_EQ(fs::file_size(data), static_cast<uintmax_t>(size));
  EXPECT_EQ(words_of(path("M.tester.1.idx")), (std::vector<uint32_t>{1, 0}));
  EXPECT_FALSE(fs::exists(path("M.tester.1.lck")));
}

TEST_F(TpmDbTest, WaitsBoundedlyForAHeldLockAndGivesUpWhenCancelled) {
  // Another thread holds the lock for the whole test.
  TpmLock held(path("M.tester.1.lck"));
  ASSERT_EQ(held.take(fe), 0);
  std::atomic<int> asked{0};
  fe.cancelled = [&] { return ++asked >= 3; };
  int status = -1;
  std::thread writer([&] { status = write(1, {1}); });
  writer.join();
  EXPECT_EQ(status, 1);
  EXPECT_GE(asked.load(), 3);
  EXPECT_NE(messages.find("User break."), std::string::npos);

  fe.cancelled = nullptr;
  fe.wait_seconds = 1;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(write(1, {1}), 1);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4));
  EXPECT_NE(messages.find("File is still in use after 1 seconds."), std::string::npos);
  EXPECT_FALSE(fs::exists(path("M.tester.1.tpm")));
  EXPECT_EQ(held.release(fe), 0);
}

TEST_F(TpmDbTest, TakesTheLockOnceALiveHolderEndsAndBreaksADeadWritersLock) {
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  pid_t holder = fork();
  if (holder == 0) {
    TpmLock lock(path("M.tester.1.lck"));
    TpmFrontEnd quiet;
    lock.take(quiet);
    (void)!::write(ready[1], "x", 1);
    usleep(300000);
    lock.release(quiet);
    _exit(0);
  }
  char c;
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  EXPECT_EQ(write(1, {1}), 0);
  waitpid(holder, nullptr, 0);

  // A writer killed while it held the lock.
  pid_t killed = fork();
  if (killed == 0) {
    TpmLock lock(path("M.tester.1.lck"));
    TpmFrontEnd quiet;
    lock.take(quiet);
    (void)!::write(ready[1], "x", 1);
    pause();
    _exit(0);
  }
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  kill(killed, SIGKILL);
  waitpid(killed, nullptr, 0);
  utimbuf old{std::time(nullptr) - 60, std::time(nullptr) - 60};
  utime(path("M.tester.1.lck").c_str(), &old);
  EXPECT_EQ(write(2, {1}), 0);
  EXPECT_NE(messages.find("Lock file left by a writer that ended, removed"), std::string::npos);
  EXPECT_EQ(words_of(path("M.tester.1.tpm")).size(), 8u);
}

TEST_F(TpmDbTest, RebuildRemovesOnlyTheChosenRecordsAndRecomputesTotals) {
  // Two keys written in the same second: deleting one record keeps the other.
  ASSERT_EQ(write('A', {5, 1}, 100), 0);
  ASSERT_EQ(write('B', {4, 1}, 100), 0);
  ASSERT_EQ(write('A', {3, 1}, 200), 0);
  unsetenv("DRAVO_TPM_ROOT");
  ASSERT_EQ(tpm_rebuild(fe, dir, {"M", "tester", 2}, [](const TpmRecord&, std::size_t i) { return i != 1; }), 0);
  EXPECT_EQ(words_of(path("M.tester.2.tpm")), (std::vector<uint32_t>{100, 'A', 5, 5, 1, 1, 200, 'A', 3, 3, 1, 1}));
  EXPECT_EQ(words_of(path("M.tester.2.idx")), (std::vector<uint32_t>{'A', 24}));
  EXPECT_EQ(files(), (std::vector<std::string>{"M.tester.2.idx", "M.tester.2.tpm"}));
  // Retaining nothing leaves no database.
  ASSERT_EQ(tpm_rebuild(fe, dir, {"M", "tester", 2}, [](const TpmRecord&, std::size_t) { return false; }), 0);
  EXPECT_TRUE(files().empty());
}

TEST_F(TpmDbTest, AFailedRebuildLeavesTheOldDatabaseAsItWas) {
  for (uint32_t i = 0; i < 200; ++i) ASSERT_EQ(write(i % 7, {i, 2 * i}, 1000 + i), 0);
  const std::string data = bytes_of(path("M.tester.2.tpm")), index = bytes_of(path("M.tester.2.idx"));
  pid_t child = fork();
  if (child == 0) {
    // A disk that fills up: the new data file cannot be written whole.
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit{1000, 1000};
    setrlimit(RLIMIT_FSIZE, &limit);
    TpmFrontEnd quiet;
    _exit(tpm_rebuild(quiet, dir, {"M", "tester", 2}, [](const TpmRecord&, std::size_t i) { return i != 3; }));
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_EQ(bytes_of(path("M.tester.2.tpm")), data);
  EXPECT_EQ(bytes_of(path("M.tester.2.idx")), index);
  EXPECT_EQ(files(), (std::vector<std::string>{"M.tester.2.idx", "M.tester.2.tpm"}));
}

TEST_F(TpmDbTest, ARebuildRacingWithWritersLosesNothing) {
  ASSERT_EQ(write(99, {1, 1}, 50), 0);  // the one record the rebuild removes
  const int writers = 4, writes = 40;
  std::vector<pid_t> children;
  for (int w = 0; w < writers; ++w) {
    pid_t pid = fork();
    if (pid == 0) {
      TpmFrontEnd quiet;
      quiet.wait_seconds = 30;
      int failures = 0;
      for (int i = 0; i < writes; ++i)
        failures += tpm_write_measure(quiet, dir, "M", "tester", static_cast<uint32_t>(w), 0, {static_cast<uint32_t>(i), 1});
      _exit(failures);
    }
    children.push_back(pid);
  }
  int rebuilds = 0;
  for (int r = 0; r < 5; ++r) {
    rebuilds += tpm_rebuild(fe, dir, {"M", "tester", 2}, [](const TpmRecord& rec, std::size_t) { return rec.key != 99; }) == 0;
    usleep(2000);
  }
  for (pid_t pid : children) {
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  EXPECT_EQ(rebuilds, 5);
  std::vector<TpmRecord> records;
  ASSERT_TRUE(tpm_read_records(path("M.tester.2.tpm"), 2, &records));
  ASSERT_EQ(records.size(), static_cast<std::size_t>(writers * writes));
  // The last totals are the sum of every key's latest values, as a replay computes.
  EXPECT_EQ(records.back().total(1), static_cast<uint32_t>(writers * (writes - 1)));
  EXPECT_EQ(records.back().total(2), static_cast<uint32_t>(writers));
  std::vector<TpmIndexEntry> index;
  ASSERT_TRUE(tpm_read_index(path("M.tester.2.idx"), &index));
  EXPECT_EQ(index.size(), static_cast<std::size_t>(writers));
  for (const auto& e : index) EXPECT_EQ(records[e.offset / 24].key, e.key);
  EXPECT_EQ(files(), (std::vector<std::string>{"M.tester.2.idx", "M.tester.2.tpm"}));
}

}  // namespace
