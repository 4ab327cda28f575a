// The unlock table and the one unlock route that every choosing component
// shares: a rewarded video online, the offline cue without a connection.
#include "frame/unlocks.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>

#include "fake_ads.h"

namespace frame {
namespace {

using platform::LogLevel;
using platform::ShowResult;

class UnlocksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.setAds(&ads);
    engine.system.setReachabilityOverride(true);
  }
  void TearDown() override { engine.setAds(nullptr); }
  int stored(const char* key) { return engine.store().getInt(key); }
  bool logged(LogLevel level, const std::string& text) {
    for (auto& l : engine.log.lines())
      if (l.level == level && l.text == text) return true;
    return false;
  }

  platform::Engine engine{"/nonexistent", "/nonexistent"};
  testing::FakeAds ads;
};

TEST(UnlockTable, EachChoosersKeysGuardRisingChoicesInIconOrder) {
  std::set<std::string> keys;
  std::map<Chooser, int> nextIcon;
  std::map<Chooser, int> lastChoice;
  for (const Unlock& u : unlockTable()) {
    EXPECT_TRUE(keys.insert(u.key).second) << u.key << " appears twice";
    EXPECT_EQ(lockOf(u.chooser, u.choice), &u) << u.key;
    if (u.icon >= 0) {
      EXPECT_EQ(u.icon, nextIcon[u.chooser]++) << u.key;
    }
    EXPECT_GT(u.choice, lastChoice[u.chooser]) << u.key;
    lastChoice[u.chooser] = u.choice;
  }
  EXPECT_EQ(keys.size(), 30u);
  // The apple bottle shows a lock like every other locked choice.
  const Unlock* apple = lockOf(Chooser::AppleFlavour, 1);
  ASSERT_TRUE(apple);
  EXPECT_STREQ(apple->key, "FlavorCandy1");
  EXPECT_EQ(apple->icon, 0);
}

// Every lock asks for a video whose card shows the item it opens, and the
// offline cue is drawn with shipped art too.
TEST(UnlockTable, NamesOnlyShippedPictures) {
  if (!std::filesystem::exists(std::string(SUGARPLUM_BUILD_ASSETS) + "/sprites.json"))
    GTEST_SKIP() << "no generated art in " << SUGARPLUM_BUILD_ASSETS;
  platform::Engine e(SUGARPLUM_SOURCE_ASSETS, SUGARPLUM_BUILD_ASSETS);
  ASSERT_EQ(e.loadCatalogues(), "");
  for (const Unlock& u : unlockTable()) {
    ASSERT_TRUE(u.picture) << u.key;
    EXPECT_TRUE(e.sprites.has(u.picture)) << u.key << ": " << u.picture;
  }
  EXPECT_TRUE(e.sprites.has("offline-cloud"));
}

TEST(UnlockTable, FreeChoicesHaveNoKey) {
  const std::pair<Chooser, int> free[] = {{Chooser::Recipe, 1}, {Chooser::CandyMold, 3}, {Chooser::GummyMold, 1},
                                          {Chooser::GummyMold, 3}, {Chooser::Stick, 1},   {Chooser::Toffee, 11}};
  for (auto [c, n] : free) EXPECT_EQ(lockOf(c, n), nullptr) << n;
}

TEST_F(UnlocksTest, ChooseConfirmsOpenChoicesAndOtherwiseNeedsAConnection) {
  struct Case {
    int choice;
    int storedIcon1;
    bool online;
    ChooseOutcome expected;
  };
  const Case cases[] = {
      {1, 0, false, ChooseOutcome::Confirmed},  // free
      {2, 2, false, ChooseOutcome::Confirmed},  // unlocked earlier
      {2, 1, true, ChooseOutcome::Unlocking},   // only 2 means unlocked
      {2, 0, true, ChooseOutcome::Unlocking},
      {2, 0, false, ChooseOutcome::Offline},
  };
  for (const Case& c : cases) {
    engine.store().setInt("Icon1", c.storedIcon1);
    engine.system.setReachabilityOverride(c.online);
    engine.log.clear();
    int confirmed = 0, unlocking = 0;
    ChooseOutcome got = choose(Chooser::Recipe, c.choice, {}, [&] { ++confirmed; }, [&] { ++unlocking; });
    EXPECT_EQ(got, c.expected) << c.choice << " " << c.storedIcon1 << " " << c.online;
    EXPECT_EQ(confirmed, got == ChooseOutcome::Confirmed);
    EXPECT_EQ(unlocking, got == ChooseOutcome::Unlocking);
    EXPECT_EQ(logged(LogLevel::Info, "Error No Internet Connection"), got == ChooseOutcome::Offline);
  }
}

TEST_F(UnlocksTest, RewardedVideoResultsLogAndOnlyAFinishedOneStores) {
  struct Case {
    int result;
    std::optional<std::pair<LogLevel, const char*>> log;
    bool stores;
  };
  const Case cases[] = {
      {int(ShowResult::Failed), {{LogLevel::Error, "Video failed to show"}}, false},
      {int(ShowResult::Skipped), {{LogLevel::Warning, "Video was skipped - Do NOT reward the player"}}, false},
      {int(ShowResult::Finished), {{LogLevel::Info, "Video completed - Offer a reward to the player"}}, true},
      {7, std::nullopt, false},
  };
  for (const Case& c : cases) {
    engine.store().setInt("MoldIcon2", 0);
    engine.log.clear();
    int refreshed = 0;
    EXPECT_EQ(handleShowResult(c.result, Chooser::GummyMold, 4, [&] { ++refreshed; }), c.stores) << c.result;
    EXPECT_EQ(stored("MoldIcon2"), c.stores ? 2 : 0) << c.result;
    EXPECT_EQ(refreshed, c.stores ? 1 : 0) << c.result;
    if (c.log) {
      EXPECT_TRUE(logged(c.log->first, c.log->second)) << c.result;
    } else {
      EXPECT_TRUE(engine.log.lines().empty()) << c.result;
    }
  }
  EXPECT_EQ(stored("MoldIcon1"), 0);
}

TEST_F(UnlocksTest, AFinishedVideoStoresOnlyThePendingChoicesKey) {
  handleShowResult(int(ShowResult::Finished), Chooser::Recipe, 3, nullptr);
  EXPECT_EQ(stored("Icon2"), 2);
  EXPECT_EQ(stored("Icon1"), 0);
  // A pending choice that was free stores nothing, and still refreshes.
  int refreshed = 0;
  handleShowResult(int(ShowResult::Finished), Chooser::Recipe, 1, [&] { ++refreshed; });
  EXPECT_EQ(engine.store().all().size(), 1u);
  EXPECT_EQ(refreshed, 1);
}

TEST_F(UnlocksTest, ShowRewardedVideoUsesTheRewardedPlacementAndPassesTheResult) {
  ads.videoResult = ShowResult::Skipped;
  std::vector<int> got;
  showRewardedVideo([&](int r) { got.push_back(r); });
  EXPECT_EQ(ads.calls, std::vector<std::string>{"video.show rewardedVideo"});
  EXPECT_EQ(got, std::vector<int>{int(ShowResult::Skipped)});
}

// Some rows write their key to the log just before it is stored.
TEST_F(UnlocksTest, AFinishedVideoLogsTheKeysOfTheRowsThatSaySo) {
  struct Case {
    Chooser chooser;
    int pending;
    const char* key;  // null: nothing to store
    bool logsKey;
  };
  const Case cases[] = {
      {Chooser::Toffee, 1, "IconTOFi1", true},     {Chooser::Toffee, 4, "IconTOFi2", false},
      {Chooser::Toffee, 12, "IconTOFi5", true},    {Chooser::Stick, 8, "SotiaICon3", true},
      {Chooser::Icing, 4, "IcingIcon2", false},    {Chooser::DonutGlitter, 9, "IconGlitter4", false},
      {Chooser::Sprinkle, 2, nullptr, false},
  };
  for (const Case& c : cases) {
    engine.log.clear();
    size_t before = engine.store().all().size();
    handleShowResult(int(ShowResult::Finished), c.chooser, c.pending, [&] {
      // By the refresh the video's line is logged, then the key.
      if (c.logsKey) {
        ASSERT_GE(engine.log.lines().size(), 2u);
        EXPECT_EQ(engine.log.lines().back().text, c.key);
      }
    });
    if (c.key) {
      EXPECT_EQ(stored(c.key), 2) << c.key;
    }
    EXPECT_EQ(engine.store().all().size(), before + (c.key ? 1 : 0));
    EXPECT_EQ(engine.log.lines().size(), c.logsKey ? 2u : 1u) << c.pending;
  }
}

// A store whose saves fail until `full` is cleared (a full or read-only disk).
struct FlakyStoreFile : platform::StoreFile {
  std::string name = "flaky";
  bool* full;
  std::string* saved;
  FlakyStoreFile(bool* f, std::string* s) : full(f), saved(s) {}
  const std::string& path() const override { return name; }
  Read read(std::string&, std::string&) override { return Read::Missing; }
  bool keepAside(std::string&, std::string&) override { return false; }
  bool write(const std::string& text, std::string& error) override {
    if (*full) return error = "disk full", false;
    return *saved = text, true;
  }
};

TEST_F(UnlocksTest, AnUnlockThatFailedToSaveIsSavedWhenTheGamePauses) {
  bool full = true;
  std::string saved;
  engine.setStore(std::make_unique<platform::KvStore>(std::make_unique<FlakyStoreFile>(&full, &saved), &engine.log));
  handleShowResult(int(ShowResult::Finished), Chooser::Icing, 4, nullptr);
  EXPECT_TRUE(isUnlocked("IcingIcon2"));
  EXPECT_TRUE(logged(LogLevel::Warning, "unlock IcingIcon2 is not saved yet; saving it again later"));
  EXPECT_TRUE(saved.empty());

  full = false;
  engine.setFocused(false);
  EXPECT_NE(saved.find("\"IcingIcon2\": 2"), std::string::npos) << saved;
  EXPECT_FALSE(engine.store().unsaved());
}

TEST_F(UnlocksTest, RefreshHidesTheIconsOfUnlockedKeysOnly) {
  std::vector<std::shared_ptr<platform::GameObject>> made;
  std::vector<platform::ObjectRef> icons;
  for (const char* n : {"s1", "s2", "s3"}) {
    made.push_back(std::make_shared<platform::GameObject>(n));
    icons.emplace_back(made.back());
  }
  engine.store().setInt("SotiaICon1", 2);
  engine.store().setInt("SotiaICon2", 1);
  engine.store().setInt("SotiaICon3", 2);
  refreshIcons(Chooser::Stick, icons);
  EXPECT_FALSE(made[0]->activeSelf());
  EXPECT_TRUE(made[1]->activeSelf());
  EXPECT_FALSE(made[2]->activeSelf());
  // Icons missing from the scene data are skipped.
  refreshIcons(Chooser::Stick, {platform::ObjectRef()});
  refreshIcons(Chooser::Toffee, icons);
}

// A video's unlock is a reward: the lock pops off (a copy grows and shrinks
// away with sparkles and a sound) while the icon itself is hidden at once.
// A refresh at a scene's start hides icons quietly.
TEST_F(UnlocksTest, AFinishedVideoPopsTheLockOffAndARefreshAloneDoesNot) {
  engine.sprites.add({"menu-lock", "art/menu-lock.png", {1, 1}});
  platform::GameObject* lock = engine.create("Lock2");
  lock->addComponent<platform::SpriteRenderer>()->setSprite("menu-lock");
  std::vector<platform::ObjectRef> icons{platform::ObjectRef(), platform::ObjectRef(lock->shared_from_this())};
  handleShowResult(int(ShowResult::Finished), Chooser::Recipe, 3, [&] { refreshIcons(Chooser::Recipe, icons); });
  EXPECT_FALSE(lock->activeSelf());
  platform::GameObject* pop = engine.find("LockPop");
  ASSERT_TRUE(pop);
  EXPECT_EQ(pop->get<platform::SpriteRenderer>()->sprite(), "menu-lock");
  EXPECT_TRUE(pop->get<platform::ParticleSystem>()->isPlaying());
  EXPECT_TRUE(pop->get<platform::AudioSource>()->isPlaying());
  engine.destroy(pop);
  engine.frame();

  lock->setActive(true);
  refreshIcons(Chooser::Recipe, icons);
  EXPECT_FALSE(lock->activeSelf());
  EXPECT_FALSE(engine.find("LockPop"));
}

// Offline a lock answers the tap: a cloud with a cross pops up over it and
// goes again, the lock swings and comes to rest as it was, and the locked
// sound plays. A lock the scene data lacks puts the cloud at the finger.
TEST_F(UnlocksTest, OfflineALockedChoiceGivesTheCueOverItsLock) {
  engine.system.setReachabilityOverride(false);
  engine.sprites.add({"menu-lock", "art/menu-lock.png", {1, 1}});
  engine.sprites.add({"offline-cloud", "art/offline-cloud.png", {1, 0.76f}});
  platform::GameObject* lock = engine.create("Lock2");
  lock->setPosition({1, 2, 0});
  auto* look = lock->addComponent<platform::SpriteRenderer>();
  look->setSprite("menu-lock");
  look->setOrder(7);
  std::vector<platform::ObjectRef> icons{platform::ObjectRef(), platform::ObjectRef(lock->shared_from_this())};
  EXPECT_EQ(choose(Chooser::Recipe, 3, icons, nullptr, nullptr), ChooseOutcome::Offline);
  platform::GameObject* cue = engine.find(kOfflineCue);
  ASSERT_TRUE(cue);
  EXPECT_EQ(cue->get<platform::SpriteRenderer>()->sprite(), "offline-cloud");
  EXPECT_GT(cue->get<platform::SpriteRenderer>()->order(), 7);
  EXPECT_NEAR(cue->position().x, 1, 1e-4);
  EXPECT_GT(cue->position().y, 2.5f);  // over the lock's top
  auto* sound = cue->get<platform::AudioSource>();
  EXPECT_EQ(sound->sound, "locked");
  EXPECT_TRUE(sound->isPlaying());

  auto tilt = [&] {
    float z = lock->euler().z;
    return z > 180 ? z - 360 : z;
  };
  float widest = 0;
  for (int i = 0; i < 20; ++i) {
    engine.frame();
    widest = std::max(widest, std::abs(tilt()));
  }
  EXPECT_GT(widest, 5);
  EXPECT_GT(cue->localScale().x, 0.9f);
  for (int i = 0; i < 90; ++i) engine.frame();
  EXPECT_NEAR(tilt(), 0, 1e-3);
  EXPECT_FALSE(engine.find(kOfflineCue));
  EXPECT_TRUE(lock->activeSelf());

  // Centred on the finger, but whole on the screen at its edge too.
  const struct {
    platform::Vec3 finger;
    bool centred;
  } fingers[] = {{{-1, -1.5f, 0}, true}, {{-2.8f, -5, 0}, false}};
  for (auto [finger, centred] : fingers) {
    engine.input.setPointer(false, engine.camera.worldToScreen(finger));
    engine.frame();
    choose(Chooser::Recipe, 2, icons, nullptr, nullptr);
    for (int i = 0; i < 30; ++i) engine.frame();
    cue = engine.find(kOfflineCue);
    ASSERT_TRUE(cue);
    platform::Bounds b = cue->get<platform::SpriteRenderer>()->bounds();
    platform::Bounds view = engine.camera.visible();
    EXPECT_TRUE(view.contains(b.min.x, b.min.y) && view.contains(b.max.x, b.max.y)) << finger.x;
    if (centred) {
      EXPECT_NEAR(b.center().x, finger.x, 1e-3);
      EXPECT_NEAR(b.center().y, finger.y, 1e-3);
    }
  }
}

}  // namespace
}  // namespace frame
