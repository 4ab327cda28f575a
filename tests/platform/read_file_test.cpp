// The file opener: whatever stands at a path, it answers at once, says what
// is wrong, and reads a plain file whole up to its limit.
#include "platform/read_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "bad_files.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

class ReadFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("sugarplum-read-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    // A read that blocks ends the test with a signal instead of hanging it.
    ::alarm(30);
  }
  void TearDown() override {
    ::alarm(0);
    fs::remove_all(dir_);
  }
  fs::path dir_;
};

TEST_F(ReadFileTest, WhatIsNotAPlainFileWithinTheLimitIsRefusedAtOnce) {
  constexpr size_t kLimit = 1000;
  for (auto& bad : testing::badFiles()) {
    SCOPED_TRACE(bad.kind);
    fs::path p = dir_ / bad.kind;
    bad.make(p, kLimit);
    std::string text = "left over", error;
    FileRead got = readFile(p, kLimit, text, error);
    EXPECT_TRUE(got == FileRead::Unusable || got == FileRead::Failed);
    EXPECT_NE(error.find(bad.says), std::string::npos) << error;
    std::string kindError;
    FileRead kind = checkFile(p, kindError);
    // The size is readFile's alone to judge.
    if (std::string(bad.kind) == "oversized") EXPECT_EQ(kind, FileRead::Ok) << kindError;
    else EXPECT_EQ(std::pair(kind, kindError), std::pair(got, error));
  }
  std::string text, error;
  readFile(dir_ / "oversized", kLimit, text, error);
  EXPECT_EQ(error, "too large (1001 bytes, at most 1000)");
}

TEST_F(ReadFileTest, NothingThereIsMissingAndAPlainFileIsReadWholeUpToItsLimit) {
  std::ofstream(dir_ / "plain") << std::string(100000, 'x');
  std::ofstream(dir_ / "empty").close();
  struct Case {
    fs::path path;
    size_t limit;
    FileRead read;
    size_t size;
  } cases[] = {
      {dir_ / "absent", 10, FileRead::Missing, 0},
      {dir_ / "plain" / "below", 10, FileRead::Missing, 0},
      {dir_ / "plain", 100000, FileRead::Ok, 100000},
      {dir_ / "empty", 0, FileRead::Ok, 0},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.path.string());
    std::string text = "left over", error;
    EXPECT_EQ(readFile(c.path, c.limit, text, error), c.read) << error;
    if (c.read == FileRead::Ok) EXPECT_EQ(text.size(), c.size);
    EXPECT_EQ(checkFile(c.path, error), c.read) << error;
  }
}

}  // namespace
}  // namespace platform
