#include "platform/kv_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <deque>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "platform/log.h"
#include "platform/posix/disk_store.h"

namespace fs = std::filesystem;
using platform::KvStore;
using platform::Log;
using platform::LogLevel;

namespace {

// Returns the bytes unchanged. A file that cannot be opened also gives an empty string, so a test
// that must tell missing from empty checks fs::exists first.
std::string readRaw(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Replaces the whole content and creates the file if needed, but not its directory. The stream
// closes on return, so a store opened on the next line sees all the bytes.
void writeRaw(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// Keeps the order of logging and leaves out other levels. The result is a snapshot: call it again
// after a later step to see new errors.
std::vector<std::string> errors(const Log& log) {
  std::vector<std::string> out;
  for (const auto& l : log.lines())
    if (l.level == LogLevel::Error) out.push_back(l.text);
  return out;
}

// Each test gets its own directory, so file names and aside numbers never meet those of another
// test. Stores that share log_ add up their errors there, which matters wherever a test counts
// them.
class KvStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char tmpl[] = "/tmp/sugarplum-kv-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    // Only the path is set; the file does not exist until a test or a store writes it.
    file_ = dir_ / "prefs.json";
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path dir_;
  fs::path file_;
  Log log_;
};

TEST_F(KvStoreTest, RoundTripsAcrossInstancesAndCreatesDirectories) {
  fs::path nested = dir_ / "a" / "b" / "prefs.json";
  {
    KvStore s(nested.string(), &log_);
    EXPECT_TRUE(s.all().empty());
    EXPECT_TRUE(s.setInt("unlocked.cake", 1));
    EXPECT_TRUE(s.setInt("low", INT_MIN));
    EXPECT_TRUE(s.setInt("high", INT_MAX));
    // A second value for the same key replaces the first, which is why three keys, not four, are
    // counted below.
    EXPECT_TRUE(s.setInt("unlocked.cake", 3));
  }
  KvStore again(nested.string(), &log_);
  EXPECT_EQ(again.getInt("unlocked.cake"), 3);
  EXPECT_EQ(again.getInt("low"), INT_MIN);
  EXPECT_EQ(again.getInt("high"), INT_MAX);
  EXPECT_EQ(again.all().size(), 3u);
  EXPECT_FALSE(again.hasKey("missing"));
  // A fallback other than 0 shows that the caller's default comes back, not a fixed zero.
  EXPECT_EQ(again.getInt("missing", -5), -5);
  EXPECT_TRUE(errors(log_).empty());
}

TEST_F(KvStoreTest, MissingFileIsAnEmptyStoreWithoutError) {
  KvStore s(file_.string(), &log_);
  EXPECT_TRUE(s.all().empty());
  // Looks at lines of all levels, not just errors: a first start is normal and logs nothing.
  EXPECT_TRUE(log_.lines().empty());
  EXPECT_FALSE(fs::exists(file_));
}

TEST_F(KvStoreTest, SetIntIsOnDiskBeforeItReturns) {
  KvStore s(file_.string(), &log_);
  ASSERT_TRUE(s.setInt("stars", 12));
  // The store is still open here, so the value cannot have been written by its closing.
  auto j = nlohmann::json::parse(readRaw(file_));
  EXPECT_EQ(j, nlohmann::json({{"stars", 12}}));
  // No temporary files are left next to it.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

TEST_F(KvStoreTest, ValueSurvivesProcessKilledRightAfterSetInt) {
  {
    // Closed before the fork, so the child must load this key from the file and carry it through
    // its own write.
    KvStore s(file_.string(), nullptr);
    s.setInt("before", 1);
  }
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    KvStore s(file_.string(), nullptr);
    s.setInt("unlocked", 7);
    // SIGKILL cannot be caught and runs no destructors, so whatever the parent finds was written
    // by setInt itself. The _exit is reached only if the kill fails, and then WIFSIGNALED is false
    // in the parent.
    kill(getpid(), SIGKILL);
    _exit(1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGKILL);

  KvStore s(file_.string(), &log_);
  EXPECT_EQ(s.getInt("unlocked"), 7);
  EXPECT_EQ(s.getInt("before"), 1);
  EXPECT_TRUE(errors(log_).empty());
}

TEST_F(KvStoreTest, BadFileIsMovedAsideIntactAndLogged) {
  struct Case {
    const char* name;
    std::string bytes;
  };
  // One value that is no int spoils the whole store, even in valid JSON. 4294967296 is 2^32: cut
  // down to a 32-bit int it would become 0 and pass for a good value, so the range has to be
  // checked before converting. The binary case gives its length because the text starts with a
  // zero byte.
  const Case cases[] = {
      {"not json", "{\"stars\": 3"},
      {"empty", ""},
      {"array", "[1, 2]"},
      {"float value", "{\"stars\": 1.5}"},
      {"string value", "{\"stars\": \"3\"}"},
      {"bool value", "{\"stars\": true}"},
      {"out of int range", "{\"stars\": 4294967296}"},
      {"binary", std::string("\0\xff\xfe{", 4)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Starting from an empty directory makes the aside copy number 1 in each case.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    Log log;
    writeRaw(file_, c.bytes);

    KvStore s(file_.string(), &log);
    EXPECT_TRUE(s.all().empty());
    fs::path aside = file_.string() + ".corrupt-1";
    ASSERT_TRUE(fs::exists(aside));
    EXPECT_EQ(readRaw(aside), c.bytes);
    EXPECT_FALSE(fs::exists(file_));

    auto errs = errors(log);
    // One error per bad file, and it names both the old and the new place so that the text can be
    // found again.
    ASSERT_EQ(errs.size(), 1u);
    EXPECT_NE(errs[0].find(file_.string()), std::string::npos) << errs[0];
    EXPECT_NE(errs[0].find(aside.string()), std::string::npos) << errs[0];

    // The store carries on normally afterwards.
    EXPECT_TRUE(s.setInt("stars", 4));
    EXPECT_EQ(KvStore(file_.string(), nullptr).getInt("stars"), 4);
  }
}

TEST_F(KvStoreTest, SecondBadFileDoesNotOverwriteFirstAsideCopy) {
  writeRaw(file_, "first garbage");
  { KvStore s(file_.string(), &log_); }
  // The first store moved its bad file away, so the path is free for the second one. The new aside
  // copy must then skip the number already taken.
  writeRaw(file_, "second garbage");
  { KvStore s(file_.string(), &log_); }
  EXPECT_EQ(readRaw(file_.string() + ".corrupt-1"), "first garbage");
  EXPECT_EQ(readRaw(file_.string() + ".corrupt-2"), "second garbage");
  auto errs = errors(log_);
  ASSERT_EQ(errs.size(), 2u);
  EXPECT_NE(errs[1].find(file_.string() + ".corrupt-2"), std::string::npos) << errs[1];
}

TEST_F(KvStoreTest, UnreadablePathIsMovedAside) {
  // A directory where the file should be: opens, but cannot be read.
  fs::create_directories(file_ / "inside");
  KvStore s(file_.string(), &log_);
  EXPECT_TRUE(s.all().empty());
  // The directory is moved as a whole, with what is inside it, and the path becomes free for a
  // real file.
  EXPECT_TRUE(fs::is_directory(file_.string() + ".corrupt-1/inside"));
  EXPECT_EQ(errors(log_).size(), 1u);
  EXPECT_TRUE(s.setInt("stars", 2));
  EXPECT_TRUE(fs::is_regular_file(file_));
}

// Whatever sits at the path, opening the store neither blocks nor reads
// without end: what is not a plain file of a sensible size is set aside.
TEST_F(KvStoreTest, WhatIsNotAPlainFileOfSensibleSizeIsSetAsideWithoutBlocking) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> make;
    // The type expected at the aside path, taken without following links: for the device case the
    // link itself is moved, not what it points to.
    fs::file_type type;
    const char* logged;
  };
  // The large case is 12 bytes of good JSON followed by kMaxStoreBytes spaces, so it is 12 bytes
  // over the limit. Trailing spaces are legal in JSON, so nothing but the size check can refuse
  // it.
  const Case cases[] = {
      {"fifo", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }, fs::file_type::fifo,
       "is not a regular file"},
      {"device", [](const fs::path& p) { fs::create_symlink("/dev/null", p); }, fs::file_type::symlink,
       "is not a regular file"},
      {"valid but too large",
       [](const fs::path& p) { writeRaw(p, "{\"stars\": 3}" + std::string(platform::kMaxStoreBytes, ' ')); },
       fs::file_type::regular, "is larger than 1048576 bytes"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    c.make(file_);
    // In a child, so that a read that blocks fails the test instead of hanging it.
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      // If opening blocks, SIGALRM ends the child after 30 seconds and the parent sees a signal
      // instead of a normal exit.
      alarm(30);
      Log log;
      KvStore s(file_.string(), &log);
      auto errs = errors(log);
      // A failed expectation in the child would not reach the parent, so all results are folded
      // into the exit code. The order counts: errs[0] is read only once the size is known to be 1,
      // and setInt comes after the checks on loading.
      bool ok = s.all().empty() && errs.size() == 1 && errs[0].find(c.logged) != std::string::npos &&
                s.setInt("stars", 4);
      // _exit skips destructors and the fixture's TearDown, which would delete the directory the
      // parent is about to inspect.
      _exit(ok ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(fs::symlink_status(file_.string() + ".corrupt-1").type(), c.type);
    EXPECT_EQ(KvStore(file_.string(), nullptr).getInt("stars"), 4);
  }
}

TEST_F(KvStoreTest, AStoreThatCannotBeReadStaysAndIsNotWrittenOver) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> make;
  };
  // The link names itself, so opening it fails however often it is followed. This is a vector, not
  // an array, because the next case is added only for some users.
  std::vector<Case> cases = {
      {"symlink loop", [](const fs::path& p) { fs::create_symlink(p.filename(), p); }},
  };
  // Permissions do not stop root.
  if (geteuid() != 0)
    cases.push_back({"no permission", [](const fs::path& p) {
                       writeRaw(p, R"({"Icon1": 2})");
                       // The content is a good store that merely cannot be opened. Treating it as
                       // corrupt or empty would cost the player what it holds.
                       fs::permissions(p, fs::perms::none);
                     }});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    c.make(file_);
    // symlink_status describes the link itself; fs::status would try to follow the loop and throw.
    auto before = fs::symlink_status(file_);
    Log log;
    {
      KvStore s(file_.string(), &log);
      EXPECT_TRUE(s.all().empty());
      ASSERT_EQ(errors(log).size(), 1u);
      EXPECT_NE(errors(log)[0].find("cannot be read"), std::string::npos) << errors(log)[0];
      EXPECT_FALSE(s.setInt("stars", 2));
      EXPECT_EQ(s.getInt("stars"), 2);  // the session keeps it
      EXPECT_FALSE(s.flush());
    }
    // The store has closed by now with its change unsaved, so these checks also cover the last
    // attempt on closing: nothing moved, nothing replaced, no temporary file left.
    EXPECT_FALSE(fs::exists(file_.string() + ".corrupt-1"));
    EXPECT_EQ(fs::symlink_status(file_).type(), before.type());
    EXPECT_EQ(fs::symlink_status(file_).permissions(), before.permissions());
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
  }
}

TEST_F(KvStoreTest, AFailedWriteIsSavedWhenTheStoreCloses) {
  fs::path blocker = dir_ / "blocker";
  // A plain file stands where the store needs a directory, so the write fails whoever runs the
  // test, root included.
  writeRaw(blocker, "");
  {
    KvStore s((blocker / "prefs.json").string(), &log_);
    EXPECT_FALSE(s.setInt("Icon1", 2));
    // With the blocker gone the directory can be made, and leaving the scope closes the store,
    // which writes the kept change without another setInt or flush.
    fs::remove(blocker);
  }
  EXPECT_EQ(KvStore((blocker / "prefs.json").string(), nullptr).getInt("Icon1"), 2);
}

TEST_F(KvStoreTest, OpeningRemovesTheTemporaryFilesOfCutShortWrites) {
  // The two names expected to go have this store's file name and exactly six characters after
  // "tmp-". A longer ending, another store's temporary file and an aside copy do not match and
  // must stay.
  for (const char* name : {"prefs.json.tmp-a1B2c3", "prefs.json.tmp-XXXXXX", "prefs.json.tmp-longer-name",
                           "other.json.tmp-a1B2c3", "prefs.json.corrupt-1"})
    writeRaw(dir_ / name, "{");
  writeRaw(file_, R"({"Icon1": 2})");
  KvStore s(file_.string(), &log_);
  EXPECT_EQ(s.getInt("Icon1"), 2);
  std::set<std::string> left;
  for (auto& e : fs::directory_iterator(dir_)) left.insert(e.path().filename().string());
  EXPECT_EQ(left, (std::set<std::string>{"prefs.json", "prefs.json.tmp-longer-name", "other.json.tmp-a1B2c3",
                                         "prefs.json.corrupt-1"}));
  EXPECT_TRUE(errors(log_).empty());
}

// Two windows on one data folder, each with the store it read at its start:
// neither write loses the other's keys, a setting changed in both keeps the
// last writer's value, and a later write brings no older value back.
TEST_F(KvStoreTest, TwoStoresOnOneFileKeepEachOthersChanges) {
  // Both stores read before the file exists, so each starts empty and learns of the other's keys
  // only when it writes.
  KvStore a(file_.string(), &log_), b(file_.string(), &log_);
  EXPECT_TRUE(a.setInt("Icon1", 2));      // a video watched in one window
  EXPECT_TRUE(b.setInt("EffectsOff", 1));  // the sound switched off in the other
  EXPECT_EQ(b.getInt("Icon1"), 2) << "the second window met the unlock in the file";
  EXPECT_TRUE(a.setInt("MusicOff", 1));
  EXPECT_TRUE(b.setInt("MusicOff", 0));
  // This store last set MusicOff to 1, but the file now says 0. Only the key changed here may be
  // written; sending out the whole remembered map would bring the 1 back.
  EXPECT_TRUE(a.setInt("Icon2", 2));
  EXPECT_EQ(KvStore(file_.string(), nullptr).all(),
            (std::map<std::string, int>{{"EffectsOff", 1}, {"Icon1", 2}, {"Icon2", 2}, {"MusicOff", 0}}));
  EXPECT_TRUE(errors(log_).empty());
}

// Writers in several processes at once, each starting while others write,
// take turns: each one's keys all reach the file. (One that waits too long
// for its turn tries again, as the game does at its next change.)
TEST_F(KvStoreTest, WritersInSeveralProcessesLoseNothing) {
  // Key names carry the writer's number, so no two writers share one and the final count must be 4
  // * 40 = 160. Fewer means that one write replaced another's.
  constexpr int kWriters = 4, kKeys = 40;
  std::vector<pid_t> pids;
  for (int w = 0; w < kWriters; ++w) {
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      alarm(60);
      KvStore s(file_.string(), nullptr);
      for (int k = 0; k < kKeys; ++k) s.setInt("w" + std::to_string(w) + "-" + std::to_string(k), 2);
      // setInt's result is ignored above because a failed change stays in the store. This loop
      // ends once all is written, and the alarm ends the child if that never happens.
      while (!s.flush()) {
      }
      _exit(0);
    }
    pids.push_back(pid);
  }
  // Waiting starts only after all children are forked; waiting inside the first loop would run
  // them one after another and test no contention.
  for (pid_t pid : pids) {
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  EXPECT_EQ(KvStore(file_.string(), nullptr).all().size(), size_t(kWriters * kKeys));
}

// A window that does not finish its write in time (stopped, say) holds up
// no other for long: the write fails, is kept, and goes out later.
TEST_F(KvStoreTest, AWriterThatDoesNotMakeWayFailsTheWriteForLater) {
  KvStore s(file_.string(), &log_);
  int held = ::open(dir_.c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(held, 0);
  // The lock is on the directory, not on the store file. flock belongs to the open descriptor, so
  // the store's own attempt conflicts with this one even within the same process.
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  EXPECT_FALSE(s.setInt("Icon1", 2));
  ASSERT_EQ(errors(log_).size(), 1u);
  EXPECT_EQ(errors(log_)[0], "cannot save store " + file_.string() + ": another window kept " + dir_.string() + " busy");
  ::close(held);
  // Closing the descriptor released the lock, so the kept change can go out now.
  EXPECT_TRUE(s.flush());
  EXPECT_EQ(KvStore(file_.string(), nullptr).getInt("Icon1"), 2);
}

TEST_F(KvStoreTest, FailedWriteIsReportedAndKeptInMemory) {
  writeRaw(dir_ / "blocker", "");
  KvStore s((dir_ / "blocker" / "prefs.json").string(), &log_);
  EXPECT_FALSE(s.setInt("stars", 5));
  EXPECT_EQ(s.getInt("stars"), 5);
  EXPECT_EQ(errors(log_).size(), 1u);
}

// A store that is not a file (a browser's storage, say): the same checks and
// write-through, whatever keeps the text.
struct MemoryStoreFile : platform::StoreFile {
  std::string name = "memory", text, asideText;
  // What the next read reports. Tests set it by hand; keepAside turns it to Missing and a
  // successful write to Ok.
  Read state = Read::Missing;
  bool canKeepAside = true, canWrite = true;
  // Counts successful writes only.
  int writes = 0;
  const std::string& path() const override { return name; }
  Read read(std::string& out, std::string& error) override {
    if (state == Read::Failed) error = "no access";
    if (state == Read::Unusable) error = "is not a regular file";
    // The text is handed out whatever the state, so a store that used it without looking at the
    // result would load stars from the unreadable case.
    out = text;
    return state;
  }
  bool keepAside(std::string& aside, std::string& error) override {
    if (!canKeepAside) return error = "read-only", false;
    asideText = text, aside = "memory-aside", state = Read::Missing;
    return true;
  }
  bool write(const std::string& t, std::string& error) override {
    if (!canWrite) return error = "full", false;
    ++writes, text = t, state = Read::Ok;
    return true;
  }
};

TEST(KvStoreOnABackend, LoadsWritesThroughAndKeepsBadTextAside) {
  struct Case {
    const char* name;
    platform::StoreFile::Read state;
    std::string text;
    bool canKeepAside;
    int stars;           // after loading
    const char* logged;  // the error on loading, or empty
    bool saved;          // a setInt reaches the backend
  };
  using R = platform::StoreFile::Read;
  // The last column follows one rule: a change may be written if nothing is there, the text was
  // good, or the bad text was moved away. Where the old text had to stay, a write would destroy
  // it, so setInt returns false.
  const Case cases[] = {
      {"nothing yet", R::Missing, "", true, 0, "", true},
      {"a good store", R::Ok, R"({"stars": 3})", true, 3, "", true},
      {"bad text", R::Ok, "{oops", true, 0, "store memory not valid JSON; moved it to memory-aside", true},
      // It may hold every unlock: left where it is, never written over.
      {"unreadable", R::Failed, R"({"stars": 3})", true, 0,
       "store memory cannot be read (no access); left it there", false},
      {"unusable", R::Unusable, "", true, 0, "store memory is not a regular file; moved it to memory-aside", true},
      {"bad text that cannot be moved", R::Ok, "[1]", false, 0,
       "store memory not a JSON object and could not be moved aside (read-only)", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto file = std::make_unique<MemoryStoreFile>();
    // The reference is taken before the move. The store then owns the object, so f may be used
    // only while s lives.
    MemoryStoreFile& f = *file;
    f.state = c.state, f.text = c.text, f.canKeepAside = c.canKeepAside;
    Log log;
    KvStore s(std::move(file), &log);
    EXPECT_EQ(s.getInt("stars"), c.stars);
    auto errs = errors(log);
    if (*c.logged) {
      ASSERT_EQ(errs.size(), 1u);
      EXPECT_NE(errs[0].find(c.logged), std::string::npos) << errs[0];
      if (c.canKeepAside && c.state != R::Failed) {
        EXPECT_EQ(f.asideText, c.text);
      }
    } else {
      EXPECT_TRUE(errs.empty());
    }
    EXPECT_EQ(s.setInt("moon", 2), c.saved);
    // Exactly one write for the one setInt: loading, or moving text aside, writes nothing by
    // itself.
    EXPECT_EQ(f.writes, c.saved ? 1 : 0);
    if (c.saved) {
      EXPECT_EQ(nlohmann::json::parse(f.text)["moon"], 2);
    }
  }
  // A failed write is reported and the value kept.
  auto file = std::make_unique<MemoryStoreFile>();
  file->canWrite = false;
  Log log;
  KvStore s(std::move(file), &log);
  EXPECT_FALSE(s.setInt("moon", 2));
  EXPECT_EQ(s.getInt("moon"), 2);
  ASSERT_EQ(errors(log).size(), 1u);
  EXPECT_EQ(errors(log)[0], "cannot save store memory: full");
}

TEST(KvStoreOnABackend, AFailedWriteIsRetriedByTheNextChangeAndByFlush) {
  auto file = std::make_unique<MemoryStoreFile>();
  MemoryStoreFile& f = *file;
  KvStore s(std::move(file), nullptr);
  f.canWrite = false;
  EXPECT_FALSE(s.setInt("a", 1));
  EXPECT_TRUE(s.unsaved());
  f.canWrite = true;
  EXPECT_TRUE(s.flush());
  EXPECT_EQ(nlohmann::json::parse(f.text), nlohmann::json({{"a", 1}}));
  EXPECT_TRUE(s.flush());
  EXPECT_EQ(f.writes, 1);  // nothing left to save, nothing written

  f.canWrite = false;
  EXPECT_FALSE(s.setInt("b", 2));
  f.canWrite = true;
  // The write carries the kept "b" along with "c", so one success clears all that was pending.
  EXPECT_TRUE(s.setInt("c", 3));
  EXPECT_EQ(nlohmann::json::parse(f.text), nlohmann::json({{"a", 1}, {"b", 2}, {"c", 3}}));
  EXPECT_FALSE(s.unsaved());
}

// What another writer left that is no store is not written over: this
// store keeps its change, and the next start sets the text aside.
TEST(KvStoreOnABackend, AStoreSpoiltSinceItWasReadIsNotWrittenOver) {
  auto file = std::make_unique<MemoryStoreFile>();
  MemoryStoreFile& f = *file;
  f.state = platform::StoreFile::Read::Ok, f.text = R"({"Icon1": 2})";
  Log log;
  KvStore s(std::move(file), &log);
  // Changed behind the store's back while the state stays Ok. setInt has to look at the storage
  // again before writing to notice it.
  f.text = "{oops";
  EXPECT_FALSE(s.setInt("EffectsOff", 1));
  EXPECT_EQ(f.text, "{oops");
  EXPECT_EQ(f.writes, 0);
  EXPECT_EQ(s.getInt("EffectsOff"), 1);
  EXPECT_TRUE(s.unsaved());
  ASSERT_EQ(errors(log).size(), 1u);
  EXPECT_EQ(errors(log)[0], "cannot save store memory: what is there now is no store (not valid JSON); left it there");
}

// Storage that answers later (the page's): one write at a time, a change
// made meanwhile goes out after it, and a failed or stuck write is reported
// and tried again after a pause that doubles, carrying what other writers
// put there meanwhile.
struct LaterStoreFile : MemoryStoreFile {
  struct Waiting {
    // False if the merge refused to produce a text, with the reason in error.
    bool merged;
    std::string next, error;
    Done done;
  };
  std::deque<Waiting> waiting;
  std::vector<double> pauses;
  // Holds a single callback; a new callLater replaces one that has not fired.
  std::function<void()> timer;
  // The read and the merge happen at once; the storage's answer waits.
  void update(const Merge& merge, const Done& done) override {
    std::string now, next, error;
    Read r = read(now, error);
    // The merge gets the current text only when it was read properly, otherwise null, and fills in
    // next or error.
    bool merged = merge(r == Read::Ok ? &now : nullptr, next, error);
    waiting.push_back({merged, next, error, done});
  }
  bool callLater(double seconds, std::function<void()> fn) override {
    pauses.push_back(seconds);
    timer = std::move(fn);
    return true;
  }
  void answer(const char* failure = nullptr) {
    ASSERT_FALSE(waiting.empty());
    // Copied and removed before done runs, because done may start the next write at once and push
    // a new entry.
    Waiting w = waiting.front();
    waiting.pop_front();
    if (failure) return w.done(false, failure);
    ASSERT_TRUE(w.merged) << w.error;
    // The new text must be in place before done: a follow-up write reads it straight away, and
    // would otherwise merge into the old text and lose this change.
    text = w.next, state = Read::Ok, ++writes;
    w.done(true, "");
  }
  void fire() {
    ASSERT_TRUE(timer);
    // Taken out and cleared before the call, since the callback may set a new timer, which
    // clearing afterwards would wipe out.
    auto fn = std::move(timer);
    timer = nullptr;
    fn();
  }
};

TEST(KvStoreOnABackend, StorageThatAnswersLaterIsTrackedAndTriedAgain) {
  auto file = std::make_unique<LaterStoreFile>();
  LaterStoreFile& f = *file;
  Log log;
  KvStore s(std::move(file), &log);
  // With such storage true means the change was accepted and is under way, not that it is stored;
  // unsaved() stays true until the answer comes.
  EXPECT_TRUE(s.setInt("EffectsOff", 1));
  EXPECT_TRUE(s.setInt("Icon1", 2));
  EXPECT_EQ(f.waiting.size(), 1u) << "one write at a time";
  EXPECT_TRUE(s.unsaved());
  f.answer();
  // This text was merged before Icon1 was set, so it lacks that key. Its success starts the second
  // write.
  EXPECT_EQ(nlohmann::json::parse(f.text), nlohmann::json({{"EffectsOff", 1}}));
  ASSERT_EQ(f.waiting.size(), 1u) << "the change made meanwhile did not follow";
  f.answer("QuotaExceededError");
  EXPECT_TRUE(s.unsaved());
  f.text = R"({"EffectsOff": 1, "MusicOff": 1})";  // another tab's write
  // The retry merges afresh with the text just put there, not with the text of the failed attempt,
  // which is how MusicOff survives. This attempt fails too, so the pauses asked for are 1 and then
  // 2 seconds.
  f.fire();
  f.answer("the storage did not answer");
  f.fire();
  f.answer();
  EXPECT_EQ(nlohmann::json::parse(f.text), nlohmann::json({{"EffectsOff", 1}, {"Icon1", 2}, {"MusicOff", 1}}));
  EXPECT_FALSE(s.unsaved());
  EXPECT_EQ(f.pauses, (std::vector<double>{1, 2}));
  EXPECT_EQ(errors(log), (std::vector<std::string>{"cannot save store memory: QuotaExceededError",
                                                   "cannot save store memory: the storage did not answer"}));
  EXPECT_TRUE(f.waiting.empty());
}

TEST(KvStoreOnABackend, AKeyThatIsNotUtf8IsRefusedAndLaterSavesWork) {
  auto file = std::make_unique<MemoryStoreFile>();
  MemoryStoreFile& f = *file;
  Log log;
  KvStore s(std::move(file), &log);
  // Five ways to break UTF-8: a byte that is never used, a sequence cut short, an overlong form, a
  // surrogate, and a code point above U+10FFFF. The JSON library throws by default when writing
  // such text, so a key like this inside the store would block later saves.
  for (const char* bad : {"\xff", "a\xc3", "\xc0\x80", "\xed\xa0\x80", "\xf4\x90\x80\x80"}) {
    SCOPED_TRACE(::testing::PrintToString(std::string(bad)));
    EXPECT_FALSE(KvStore::validKey(bad));
    EXPECT_FALSE(s.setInt(bad, 1));
    // Unlike a failed write, a refused key is not kept in memory either.
    EXPECT_FALSE(s.hasKey(bad));
  }
  EXPECT_EQ(errors(log).size(), 5u);
  EXPECT_TRUE(KvStore::validKey("Icon1 \xc3\xa9\xe2\x82\xac\xf0\x9f\x8d\xac"));
  EXPECT_TRUE(s.setInt("Icon1", 2));
  EXPECT_EQ(nlohmann::json::parse(f.text), nlohmann::json({{"Icon1", 2}}));
}

// What the store writes, the next start reads back: a key or a change that
// would take the text past the reader's limit is refused, and all that was
// stored before stays readable.
TEST(KvStoreOnABackend, NeverWritesWhatTheReaderWouldRefuse) {
  // A store as the game writes it, 100 bytes short of the limit.
  constexpr size_t kLeft = 100;
  std::map<std::string, int> full;
  // Keys are 251 to 254 bytes long and cost 9 more each, which makes about 1,077,000 bytes of
  // text, safely above the 1,048,576 limit, so the loop below only has to trim.
  for (int i = 0; i < 4100; ++i) full[std::to_string(i) + std::string(250, 'k')] = 2;
  std::string text = nlohmann::json(full).dump(2) + "\n";
  ASSERT_GT(text.size(), platform::kMaxStoreBytes);
  while (text.size() > platform::kMaxStoreBytes - kLeft) {
    // Drops the last key, and puts it back shortened once the excess is smaller than the key. With
    // 60 bytes over and a key of 253 bytes it returns with 193, and the text lands exactly on the
    // target.
    size_t over = text.size() - (platform::kMaxStoreBytes - kLeft);
    auto last = std::prev(full.end());
    // A copy, because erasing the entry ends the life of the key it refers to.
    std::string key = last->first;
    full.erase(last);
    // Each key costs its length and 9 bytes of quotes, value and layout.
    if (key.size() > over) full[key.substr(0, key.size() - over)] = 2;
    text = nlohmann::json(full).dump(2) + "\n";
  }
  ASSERT_EQ(text.size(), platform::kMaxStoreBytes - kLeft);

  auto file = std::make_unique<MemoryStoreFile>();
  MemoryStoreFile& f = *file;
  f.state = platform::StoreFile::Read::Ok, f.text = text;
  Log log;
  KvStore s(std::move(file), &log);
  ASSERT_EQ(s.all(), full);
  const std::string longest(platform::kMaxKeyBytes, 'x');
  struct Case {
    std::string key;
    bool stored;
  };
  // The cases share one store and run in order. "Icon1" costs 5 + 9 = 14 of the 100 bytes left;
  // the last case swaps one digit for another and needs no room at all.
  const Case cases[] = {
      {std::string(700 << 10, 'x'), false},
      {std::string(platform::kMaxKeyBytes + 1, 'x'), false},
      {longest, false},  // fits the key bound, not the store
      {"Icon1", true},
      {full.begin()->first, true},  // a change in place
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key.substr(0, 20) + " (" + std::to_string(c.key.size()) + " bytes)");
    size_t errorsBefore = errors(log).size();
    EXPECT_EQ(s.setInt(c.key, 7), c.stored);
    // A refused change leaves no trace in memory, so the key reads as 0. Keeping it would make the
    // later writes too large as well.
    EXPECT_EQ(s.getInt(c.key), c.stored ? 7 : 0);
    EXPECT_EQ(errors(log).size(), errorsBefore + (c.stored ? 0 : 1));
    EXPECT_LE(f.text.size(), platform::kMaxStoreBytes);
  }
  EXPECT_NE(errors(log).back().find("refused a change that would make it larger than 1048576 bytes"),
            std::string::npos)
      << errors(log).back();
  Log again;
  // A copy of the backend with its text and state, so the second store loads what the first one
  // wrote while the first is still open.
  KvStore back(std::make_unique<MemoryStoreFile>(f), &again);
  EXPECT_EQ(back.all(), s.all());
  EXPECT_TRUE(errors(again).empty()) << errors(again)[0];
  // A short key still has room in a store of a few keys.
  EXPECT_TRUE(KvStore().setInt(longest, 1));
}

TEST(KvStoreDefaultDirectory, FollowsXdgDataHomeThenHome) {
  struct Case {
    const char* xdg;  // nullptr = unset
    const char* home;
    const char* want;
  };
  // An empty or relative XDG_DATA_HOME counts as unset, and the directory under HOME is used
  // instead.
  const Case cases[] = {
      {"/x/data", "/h", "/x/data/sugarplum"},
      {nullptr, "/h", "/h/.local/share/sugarplum"},
      {"", "/h", "/h/.local/share/sugarplum"},
      {"relative/data", "/h", "/h/.local/share/sugarplum"},
  };
  // Keeps unset apart from set but empty, so that restore can put back either. The value is copied
  // because a later setenv may invalidate the pointer getenv returned.
  auto save = [](const char* name) -> std::optional<std::string> {
    const char* v = std::getenv(name);
    return v ? std::optional<std::string>(v) : std::nullopt;
  };
  auto restore = [](const char* name, const std::optional<std::string>& v) {
    if (v) setenv(name, v->c_str(), 1);
    else unsetenv(name);
  };
  auto oldXdg = save("XDG_DATA_HOME");
  auto oldHome = save("HOME");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.xdg ? c.xdg : "(unset)");
    if (c.xdg) setenv("XDG_DATA_HOME", c.xdg, 1);
    else unsetenv("XDG_DATA_HOME");
    setenv("HOME", c.home, 1);
    // EXPECT, not ASSERT: a mismatch must not leave the test before the variables are restored,
    // since the environment is shared by the whole process.
    EXPECT_EQ(platform::posix::defaultDataDirectory(), c.want);
  }
  restore("XDG_DATA_HOME", oldXdg);
  restore("HOME", oldHome);
}

}  // namespace
