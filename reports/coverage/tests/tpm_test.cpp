// The test-process measures writer: records, running totals, index entries,
// the lock file and concurrent writers.
#include "reports/coverage/tpm.h"
#include "reports/coverage/tests/support.h"

#include <gtest/gtest.h>

#include <sys/syscall.h>

#include <fstream>

#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <utime.h>

namespace {

std::vector<uint32_t> words_of_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<uint32_t> words;
  unsigned char b[4];
  while (in.read(reinterpret_cast<char*>(b), 4))
    words.push_back(b[0] | b[1] << 8 | b[2] << 16 | static_cast<uint32_t>(b[3]) << 24);
  return words;
}

class TpmTest : public testing::Test {
 protected:
  void SetUp() override {
    setenv("DRAVO_TPM_ROOT", dir.path().c_str(), 1);
    setenv("DRAVO_TPM_USER", "tester", 1);
  }
  void TearDown() override {
    unsetenv("DRAVO_TPM_ROOT");
    unsetenv("DRAVO_TPM_USER");
  }
  std::string base(int count = 2) const { return dir.file("M.tester." + std::to_string(count)); }
  ScratchDir dir;
};

TEST_F(TpmTest, AppendsRecordsWithRunningTotalsAndKeepsOneIndexEntryPerKey) {
  ASSERT_EQ(tpm_write_measure("M", 7, 100, {3, 10}), 0);
  EXPECT_EQ(words_of_file(base() + ".idx"), (std::vector<uint32_t>{7, 0}));
  EXPECT_EQ(words_of_file(base() + ".tpm"), (std::vector<uint32_t>{100, 7, 3, 3, 10, 10}));

  ASSERT_EQ(tpm_write_measure("M", 9, 200, {1, 1}), 0);   // a new key adds to the totals
  ASSERT_EQ(tpm_write_measure("M", 7, 300, {5, 20}), 0);  // the same key replaces its share
  EXPECT_EQ(words_of_file(base() + ".idx"), (std::vector<uint32_t>{7, 48, 9, 24}));
  auto data = words_of_file(base() + ".tpm");
  ASSERT_EQ(data.size(), 18u);
  EXPECT_EQ(std::vector<uint32_t>(data.begin() + 6, data.begin() + 12), (std::vector<uint32_t>{200, 9, 1, 4, 1, 11}));
  EXPECT_EQ(std::vector<uint32_t>(data.begin() + 12, data.end()), (std::vector<uint32_t>{300, 7, 5, 6, 20, 21}));
  EXPECT_FALSE(std::filesystem::exists(base() + ".lck"));
}

TEST_F(TpmTest, ReportsEachFailureWithoutTouchingTheDatabase) {
  testing::internal::CaptureStderr();
  EXPECT_EQ(tpm_write_measure("M", 1, 0, std::vector<int32_t>(10000, 1)), 1);
  EXPECT_EQ(tpm_write_measure("M", 1, 0, std::vector<int32_t>(9999, 1)), 0);
  setenv("DRAVO_TPM_USER", "../../etc/x", 1);
  EXPECT_EQ(tpm_write_measure("M", 1, 0, {1, 2}), 1);
  setenv("DRAVO_TPM_ROOT", dir.file("absent").c_str(), 1);
  EXPECT_EQ(tpm_write_measure("M", 1, 0, {1, 2}), 1);
  unsetenv("DRAVO_TPM_ROOT");
  EXPECT_EQ(tpm_write_measure("M", 1, 0, {1, 2}), 1);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("Kolvane - Test Process Monitor: Too many measure sub values\n"), std::string::npos);
  EXPECT_NE(err.find("User name ../../etc/x may only hold"), std::string::npos);
  EXPECT_NE(err.find("DRAVO_TPM_ROOT directory does not exist: " + dir.file("absent")), std::string::npos);
  EXPECT_NE(err.find("Test Process Monitor: DRAVO_TPM_ROOT is not set!"), std::string::npos);
  auto files = std::distance(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator());
  EXPECT_EQ(files, 2);  // the one measure of 9999 values
}

TEST_F(TpmTest, AnIndexWithoutItsDataFailsAndStillReleasesTheLock) {
  dir.write("M.tester.2.idx", std::string(8, '\0'));
  dir.write("M.tester.2.tpm", "");
  testing::internal::CaptureStderr();
  EXPECT_EQ(tpm_write_measure("M", 5, 0, {1, 2}), 1);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("Reposition in DataBase file fail"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(base() + ".lck"));
}

TEST_F(TpmTest, WaitsForALiveWriterAndRemovesTheLockOfADeadOne) {
  // A live writer: the lock file exists and its holder keeps it locked for a while.
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  pid_t holder = fork();
  if (holder == 0) {
    int fd = open((base() + ".lck").c_str(), O_CREAT | O_EXCL | O_RDWR, 0666);
    flock(fd, LOCK_EX);
    (void)!write(ready[1], "x", 1);
    usleep(300000);
    unlink((base() + ".lck").c_str());
    _exit(0);
  }
  char c;
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  testing::internal::CaptureStderr();
  EXPECT_EQ(tpm_write_measure("M", 1, 0, {1, 2}), 0);
  std::string err = testing::internal::GetCapturedStderr();
  waitpid(holder, nullptr, 0);
  EXPECT_NE(err.find("File is currently in use."), std::string::npos);
  EXPECT_NE(err.find("File is now available"), std::string::npos);

  // A dead writer's lock: nobody holds it and it is older than any write takes.
  std::string lock = dir.write("M.tester.2.lck", "");
  utimbuf old{std::time(nullptr) - 60, std::time(nullptr) - 60};
  utime(lock.c_str(), &old);
  testing::internal::CaptureStderr();
  EXPECT_EQ(tpm_write_measure("M", 1, 0, {1, 2}), 0);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("Lock file left by a writer that ended, removed"),
            std::string::npos);
  EXPECT_EQ(words_of_file(base() + ".tpm").size(), 12u);
}

// True when the process is blocked in nanosleep or clock_nanosleep.
bool sleeping_in_nanosleep(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/syscall");
  long number = -1;
  in >> number;
  return number == SYS_nanosleep || number == SYS_clock_nanosleep;
}

TEST_F(TpmTest, AnInterruptEndsTheWaitAndLeavesTheDatabaseAlone) {
  std::string lock = dir.write("M.tester.2.lck", "");  // fresh: not yet taken for a dead writer's
  pid_t writer = fork();
  if (writer == 0) {
    freopen("/dev/null", "w", stderr);
    _exit(tpm_write_measure("M", 1, 0, {1, 2}));
  }
  // Interrupt the writer only once it is pausing in its wait for the lock,
  // so that its handler is in place however loaded the machine is.
  for (int tries = 0; tries < 1000 && !sleeping_in_nanosleep(writer); ++tries) usleep(10000);
  kill(writer, SIGINT);
  int status = 0;
  waitpid(writer, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_FALSE(std::filesystem::exists(base() + ".tpm"));
  EXPECT_TRUE(std::filesystem::exists(lock));
}

TEST_F(TpmTest, ConcurrentWritersAllLand) {
  const int writers = 6, writes = 15;
  std::vector<pid_t> children;
  for (int w = 0; w < writers; ++w) {
    pid_t pid = fork();
    if (pid == 0) {
      freopen("/dev/null", "w", stderr);
      int failures = 0;
      for (int i = 0; i < writes; ++i)
        failures += tpm_write_measure("M", static_cast<uint32_t>(w), 0, {w * 100 + i, 1});
      _exit(failures);
    }
    children.push_back(pid);
  }
  for (pid_t pid : children) {
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  auto data = words_of_file(base() + ".tpm");
  ASSERT_EQ(data.size(), static_cast<std::size_t>(writers * writes * 6));
  auto index = words_of_file(base() + ".idx");
  ASSERT_EQ(index.size(), static_cast<std::size_t>(2 * writers));
  // Each key's entry points at its last record, and the last record's totals sum every key's latest values.
  uint32_t sum = 0;
  for (int e = 0; e < writers; ++e) {
    uint32_t key = index[2 * e], offset = index[2 * e + 1] / 4;
    EXPECT_EQ(data[offset + 1], key);
    EXPECT_EQ(data[offset + 2], key * 100 + writes - 1);
    sum += data[offset + 2];
  }
  EXPECT_EQ(data[data.size() - 3], sum);
  EXPECT_EQ(data[data.size() - 1], static_cast<uint32_t>(writers));
}

}  // namespace
