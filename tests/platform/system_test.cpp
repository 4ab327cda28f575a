/*
 * Checks how addresses are encoded and put together, when a network is reported, and which links
 * are opened or only recorded. Reachability is answered by an override if one is set and otherwise
 * by the device, which one test replaces with a fake. A link that is not https is refused and
 * logged; an accepted one is recorded, and reaches the device just when opening is switched on.
 * The last test starts a real process, so it changes PATH for the whole test program and has to
 * put it back.
 */
#include "platform/system.h"

#include "platform/log.h"
#include "platform/posix/desktop_device.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;
using platform::buildUrl;
using platform::percentEncode;
using platform::System;

namespace {

// Encoding works on bytes, not characters: è is two bytes in UTF-8 and gives two escapes. Hex
// digits are upper case, and a space becomes %20, not a plus sign.
TEST(PercentEncode, EncodesEverythingButUnreserved) {
  struct Case {
    // std::string and not const char*, because one case starts with a zero byte, which would end a
    // C string; that case gives its length of 2 for the same reason.
    std::string in, want;
  };
  const Case cases[] = {
      {"", ""},
      {"AZaz09-._~", "AZaz09-._~"},
      {"a b", "a%20b"},
      {"&=?/#+%", "%26%3D%3F%2F%23%2B%25"},
      {"cr\xc3\xa8me", "cr%C3%A8me"},          // è
      {"\xf0\x9f\x8d\xb0", "%F0%9F%8D%B0"},     // 🍰
      {std::string("\0\x7f", 2), "%00%7F"},
  };
  for (const auto& c : cases) EXPECT_EQ(percentEncode(c.in), c.want) << c.in;
}

TEST(BuildUrl, JoinsEncodedPairsInOrder) {
  EXPECT_EQ(buildUrl("https://example.org", "/help", {}), "https://example.org/help");
  EXPECT_EQ(buildUrl("https://example.org", "/help",
                     {{"z", "last?"}, {"a", "b c"}, {"lang", "fr&en"}}),
            "https://example.org/help?z=last%3F&a=b%20c&lang=fr%26en");
  // A path that already has a query is continued with "&" instead of a second "?".
  EXPECT_EQ(buildUrl("https://example.org", "/p?x=1", {{"y", "2"}}),
            "https://example.org/p?x=1&y=2");
}

TEST(System, ReachabilityOverrideWins) {
  System sys;
  sys.setReachabilityOverride(true);
  EXPECT_TRUE(sys.internetReachable());
  sys.setReachabilityOverride(false);
  EXPECT_FALSE(sys.internetReachable());
  sys.setReachabilityOverride(std::nullopt);
  // With the override cleared the device answers again. The expected value is asked of the machine
  // itself, so the test holds with or without a network.
  EXPECT_EQ(sys.internetReachable(), platform::posix::deviceHasNetwork());
}

// The device answers reachability unless overridden, and is asked to open a
// link only when opening is on.
TEST(System, AsksItsDeviceUnlessOverriddenOrHeadless) {
  struct FakeDevice : platform::DeviceBackend {
    bool up = true;
    // Points to a vector of the test, as the device itself is given away to sys. It has no initial
    // value and must be set before the first openUrl().
    std::vector<std::string>* opened;
    bool networkUp() override { return up; }
    void openUrl(const std::string& url) override { opened->push_back(url); }
  };
  std::vector<std::string> opened;
  auto device = std::make_unique<FakeDevice>();
  // Taken before the move: ownership passes to sys but the object stays where it is, so the test
  // can still switch `up`.
  FakeDevice& d = *device;
  d.opened = &opened;
  System sys;
  sys.setDevice(std::move(device));
  EXPECT_TRUE(sys.internetReachable());
  d.up = false;
  EXPECT_FALSE(sys.internetReachable());
  sys.setReachabilityOverride(true);
  EXPECT_TRUE(sys.internetReachable());

  // Opening is off until setOpenUrls(true), so the device hears nothing, yet the address is
  // recorded.
  sys.openUrl("https://example.org/headless");
  EXPECT_TRUE(opened.empty());
  sys.setOpenUrls(true);
  sys.openUrl("https://example.org/shown");
  EXPECT_EQ(opened, std::vector<std::string>{"https://example.org/shown"});
  EXPECT_EQ(sys.openedUrls(), (std::vector<std::string>{"https://example.org/headless", "https://example.org/shown"}));
}

// The game's links are https; any other scheme handed to the desktop could
// open a file or run a handler, so it is refused and logged, not recorded.
TEST(System, OpensOnlyHttpsLinks) {
  struct Case {
    const char* url;
    bool opened;
  } cases[] = {
      {"https://example.org/privacy", true},
      {"HTTPS://example.org/upper", true},
      {"http://example.org/plain", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"-https://example.org/option", false},
      {"https://", false},
      {"", false},
      {"https://example.org/a\nb", false},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.url);
    // Declared before sys, so it is destroyed after the object that was given its address.
    platform::Log log;
    System sys;
    sys.setLog(&log);
    sys.openUrl(c.url);
    EXPECT_EQ(sys.openedUrls().size(), c.opened ? 1u : 0u);
    ASSERT_EQ(log.lines().size(), c.opened ? 0u : 1u);
    // The same text for each refused link; it does not repeat the address.
    if (!c.opened) EXPECT_EQ(log.lines()[0].text, "A link was not opened: only https addresses are");
  }
}

TEST(System, OpenUrlOnlyRecordsWhenHeadless) {
  System sys;
  sys.openUrl("https://example.org/a");
  sys.openUrl("https://example.org/b");
  EXPECT_EQ(sys.openedUrls(),
            (std::vector<std::string>{"https://example.org/a", "https://example.org/b"}));
}

// A script named xdg-open, found first through PATH, takes the place of the desktop's launcher and
// writes down how many arguments it got and the first of them.
TEST(System, OpenUrlPassesOneArgumentWithoutShellAndLeavesNoZombie) {
  char tmpl[] = "/tmp/sugarplum-open-XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  fs::path dir = tmpl;
  fs::path out = dir / "args";
  fs::path script = dir / "xdg-open";
  {
    std::ofstream s(script);
    // Writes to a .tmp file and then renames it, so the args file appears complete. The loop below
    // waits only for it to exist and could otherwise read half of it.
    s << "#!/bin/sh\n"
      << "{ printf '%s\\n' \"$#\"; printf '%s' \"$1\"; } > '" << out.string() << ".tmp'\n"
      << "mv '" << out.string() << ".tmp' '" << out.string() << "'\n";
  }
  fs::permissions(script, fs::perms::owner_all);
  const char* oldPath = std::getenv("PATH");
  std::string savedPath = oldPath ? oldPath : "";
  // The old PATH stays behind the new directory because the script itself needs mv.
  setenv("PATH", (dir.string() + ":" + savedPath).c_str(), 1);

  // Would run a command and split into several arguments under a shell.
  const std::string url = "https://example.org/a b;touch '" + (dir / "pwned").string() +
                          "'$(id)&x=\"1\"";
  System sys;
  sys.setOpenUrls(true);
  sys.openUrl(url);
  // Put back before the first assertion that could leave the test early.
  setenv("PATH", savedPath.c_str(), 1);

  // The launcher is detached: nothing is left for us to reap.
  errno = 0;
  // With WNOHANG, waitpid gives 0 for a running child and its pid for a finished one. Only -1 with
  // ECHILD says that this process has no children at all.
  EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
  EXPECT_EQ(errno, ECHILD);

  // A detached process cannot be waited for, so its output file is polled, for 20 seconds at most.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!fs::exists(out) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_TRUE(fs::exists(out));
  std::ifstream in(out);
  std::stringstream ss;
  ss << in.rdbuf();
  // The count of 1 shows the address was not split at its space, and the rest that quotes, "$" and
  // ";" arrived unchanged.
  EXPECT_EQ(ss.str(), "1\n" + url);
  EXPECT_FALSE(fs::exists(dir / "pwned"));
  EXPECT_EQ(sys.openedUrls(), std::vector<std::string>{url});
  fs::remove_all(dir);
}

}  // namespace
