// The house advertising services: headless answers, the cards in a window
// (countdown, close, input held), the banner's edge, and their lifetime.
#include "platform/ads.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

#include "engine_fixture.h"

namespace platform {
namespace {

// Counts the pointer presses the scene itself receives.
class PressCounter : public Component {
 public:
  const char* typeName() const override { return "PressCounter"; }
  void onPointerDown() override { ++presses; }
  int presses = 0;
};

// Names of the test's own: the services know no art but what they are given.
const HouseArt kArt{
    .banner = "Strip",
    .interstitial = "Card",
    .video = "Film",
    .videoCount = "FilmCount",
    .interstitialClose = "CardClose",
    .videoClose = "FilmClose",
    .bannerSprite = "strip",
    .shadeSprite = "shade",
    .closeSprite = "cross",
    .barSprite = "bar",
    .interstitialSprite = "card",
    .videoSprite = "film",
    .countPrefix = "digit-",
    .pictures = {"cake", "pie", "tart"},
    .videoSeconds = 5,
};
AdServices& adServices(Engine& e) { return platform::adServices(e, kArt); }

class HouseAdsTest : public testing::EngineFixture {
 protected:
  Engine& startWindowed() {
    Engine& e = start();
    e.headless = false;
    addArt(e);
    return e;
  }
  static void addArt(Engine& e) {
    const std::vector<std::pair<const char*, Vec2>> art = {
        {"strip", {5.6f, 0.8f}}, {"shade", {1, 1}},        {"card", {4.8f, 7.2f}},
        {"film", {4.8f, 7.2f}},  {"cross", {0.9f, 0.9f}},  {"bar", {3.6f, 0.2f}},
        {"cake", {2.1f, 2.1f}},  {"pie", {2.4f, 1.9f}},    {"tart", {1.6f, 2.8f}},
    };
    for (auto& [name, size] : art) e.sprites.add({name, std::string("art/") + name + ".png", size});
    for (int i = 1; i <= 5; ++i) e.sprites.add({"digit-" + std::to_string(i), "art/c.png", {0.9f, 0.9f}});
  }
  // A tap at a world point: down in one frame, up in the next.
  void tap(Vec3 at) {
    pointer(true, at);
    pointer(false, at);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine_->frame();
  }
  GameObject* shown(const std::string& name) {
    GameObject* o = engine_->find(name);
    return o && o->activeInHierarchy() ? o : nullptr;
  }
  std::string countSprite() { return engine_->find(kArt.videoCount)->get<SpriteRenderer>()->sprite(); }

  static constexpr Vec3 kClose{2.05f, 3.3f, 0};
  std::vector<ShowResult> results;
  VideoService::ResultFn record() {
    return [this](ShowResult r) { results.push_back(r); };
  }
};

TEST_F(HouseAdsTest, HeadlessVideoAnswersAtOnceAsTheScriptSays) {
  struct Case {
    bool ready;
    ShowResult reward, expected;
  };
  const Case cases[] = {
      {true, ShowResult::Finished, ShowResult::Finished},
      {true, ShowResult::Skipped, ShowResult::Skipped},
      {true, ShowResult::Failed, ShowResult::Failed},
      {false, ShowResult::Finished, ShowResult::Failed},
  };
  Engine& e = start();
  addArt(e);
  for (const Case& c : cases) {
    e.adScript = {c.ready, c.reward};
    results.clear();
    adServices(e).video().show("rewardedVideo", record());
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0], c.expected);
    EXPECT_EQ(adServices(e).video().isReady("rewardedVideo"), c.ready);
  }
  // Headless, nothing covers the scene.
  EXPECT_FALSE(shown(kArt.video));
  EXPECT_FALSE(e.input.captured());
}

TEST_F(HouseAdsTest, VideoCardCountsDownAndFinishesAfterFiveSeconds) {
  Engine& e = startWindowed();
  GameObject* under = e.create("Under");
  under->addComponent<BoxCollider>()->size = Vec2{20, 20};
  auto* counter = under->addComponent<PressCounter>();

  adServices(e).video().show("rewardedVideo", record());
  frames(1);
  ASSERT_TRUE(shown(kArt.video));
  EXPECT_TRUE(e.input.captured());
  EXPECT_EQ(countSprite(), "digit-5");
  EXPECT_FALSE(adServices(e).video().isReady());

  // Taps on the card reach nothing of the scene.
  tap({0, 0, 0});
  EXPECT_EQ(counter->presses, 0);

  frames(int(2.5f * 60));
  EXPECT_EQ(countSprite(), "digit-3");
  frames(int(2.4f * 60));
  EXPECT_EQ(countSprite(), "digit-1");
  EXPECT_TRUE(results.empty());
  frames(10);
  ASSERT_EQ(results, std::vector<ShowResult>{ShowResult::Finished});
  EXPECT_FALSE(shown(kArt.video));
  EXPECT_FALSE(e.input.captured());

  tap({0, 0, 0});
  EXPECT_EQ(counter->presses, 1);
}

TEST_F(HouseAdsTest, ClosingTheVideoEarlyIsASkip) {
  Engine& e = startWindowed();
  // Opened by a press right over the close button: lifting that finger is
  // not a tap on the card.
  e.input.setPointer(true, e.camera.worldToScreen(kClose));
  e.callInPointerPhase([&] { adServices(e).video().show("", record()); });
  e.frame();
  ASSERT_TRUE(shown(kArt.video));
  pointer(false, kClose);
  EXPECT_TRUE(results.empty());

  // A press that starts off the button and slides onto it does not close.
  pointer(true, {0, 0, 0});
  pointer(true, kClose);
  pointer(false, kClose);
  EXPECT_TRUE(results.empty());

  tap(kClose);
  ASSERT_EQ(results, std::vector<ShowResult>{ShowResult::Skipped});
  EXPECT_FALSE(shown(kArt.video));
  EXPECT_FALSE(e.input.captured());
}

TEST_F(HouseAdsTest, EachCardsCloseAnswersItsPressInThatFrame) {
  // Like every button: squashed while held, springing back once let go,
  // and a pop with the press.
  struct Case {
    std::string card, close;
    std::function<void(AdServices&)> open;
  } cases[] = {
      {kArt.video, kArt.videoClose, [this](AdServices& a) { a.video().show("", record()); }},
      {kArt.interstitial, kArt.interstitialClose,
       [](AdServices& a) {
         a.interstitials().start("app", "sign");
         a.interstitials().cacheInterstitial(InterstitialNetwork::kDefaultLocation);
         a.interstitials().showInterstitial(InterstitialNetwork::kDefaultLocation);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.card);
    Engine& e = startWindowed();
    c.open(adServices(e));
    frames(1);
    ASSERT_TRUE(shown(c.card));
    auto* close = engine_->find(c.close)->get<Button>();
    ASSERT_NE(close, nullptr);
    pointer(true, kClose);
    Vec2 held = close->squash(e.time());
    EXPECT_GT(held.x, 1);
    EXPECT_LT(held.y, 1);
    GameObject* pop = e.findAny(Button::kPopObject);
    ASSERT_NE(pop, nullptr);
    EXPECT_EQ(pop->get<AudioSource>()->playCount(), 1);
    pointer(false, kClose);
    EXPECT_FALSE(shown(c.card));
    frames(30);
    Vec2 rest = close->squash(e.time());
    EXPECT_EQ(rest.x, 1);
    EXPECT_EQ(rest.y, 1);
  }
}

TEST_F(HouseAdsTest, VideoThatCannotBeShownFailsAtOnce) {
  Engine& e = startWindowed();
  adServices(e).video().show("", record());
  adServices(e).video().show("", record());  // a card is already up
  ASSERT_EQ(results, std::vector<ShowResult>{ShowResult::Failed});

  start();  // a fresh engine without the ad art
  engine_->headless = false;
  results.clear();
  EXPECT_FALSE(adServices(*engine_).video().isReady());
  adServices(*engine_).video().show("", record());
  EXPECT_EQ(results, std::vector<ShowResult>{ShowResult::Failed});
  EXPECT_FALSE(engine_->input.captured());
}

TEST_F(HouseAdsTest, InterstitialNeedsItsNetworkStartedAndCachedAndClosesAtOnce) {
  Engine& e = startWindowed();
  InterstitialNetwork& net = adServices(e).interstitials();
  net.showInterstitial(InterstitialNetwork::kDefaultLocation);
  EXPECT_FALSE(shown(kArt.interstitial));
  net.start("app", "sign");
  net.showInterstitial(InterstitialNetwork::kDefaultLocation);
  EXPECT_FALSE(shown(kArt.interstitial));

  net.cacheInterstitial(InterstitialNetwork::kDefaultLocation);
  net.showInterstitial(InterstitialNetwork::kDefaultLocation);
  frames(1);
  ASSERT_TRUE(shown(kArt.interstitial));
  EXPECT_TRUE(e.input.captured());
  tap(kClose);
  EXPECT_FALSE(shown(kArt.interstitial));
  EXPECT_FALSE(e.input.captured());

  // House cards need no second download (with no rest between ads).
  setHousePolicy(e, {0});
  net.showInterstitial(InterstitialNetwork::kDefaultLocation);
  EXPECT_TRUE(shown(kArt.interstitial));
}

TEST_F(HouseAdsTest, BannerIsCentredAtTheChosenEdge) {
  Engine& e = startWindowed();
  BannerNetwork& b = adServices(e).banner();
  b.showBanner();
  EXPECT_FALSE(e.find(kArt.banner)) << "shown before the network was initialised";
  b.initialize();
  for (auto [pos, y] : {std::pair{BannerPosition::Bottom, -4.6f}, std::pair{BannerPosition::Top, 4.6f}}) {
    b.setBannerPosition(pos);
    b.showBanner();
    GameObject* strip = shown(kArt.banner);
    ASSERT_TRUE(strip);
    EXPECT_NEAR(strip->position().x, 0, 1e-4);
    EXPECT_NEAR(strip->position().y, y, 1e-4);
    EXPECT_GT(strip->get<SpriteRenderer>()->order(), 100) << "drawn over the scene";
  }
}

TEST_F(HouseAdsTest, ServicesOutliveSceneLoadsAndGoWithTheEngine) {
  scene(1, R"({"objects": [{"name": "Other"}]})");
  Engine& e = startWindowed();
  AdServices* house = &adServices(e);
  adServices(e).video().show("", record());
  ASSERT_EQ(e.loadScene(1), "");
  EXPECT_EQ(&adServices(e), house);
  EXPECT_TRUE(shown(kArt.video));
  // Destroying the engine with a card up must not touch freed memory.
  engine_.reset();
  EXPECT_TRUE(results.empty());
}

TEST_F(HouseAdsTest, APortsOwnServicesReplaceTheHouseOnes) {
  struct Null : AdServices, BannerNetwork, InterstitialNetwork, VideoService {
    BannerNetwork& banner() override { return *this; }
    InterstitialNetwork& interstitials() override { return *this; }
    VideoService& video() override { return *this; }
    void initialize() override {}
    void setBannerPosition(BannerPosition) override {}
    void showBanner() override {}
    bool isInterstitialReady() override { return false; }
    void showInterstitial() override {}
    void start(const std::string&, const std::string&) override {}
    void cacheInterstitial(const std::string&) override {}
    void showInterstitial(const std::string&) override {}
    bool isSupported() override { return false; }
    void initialize(const std::string&, bool) override {}
    bool isReady(const std::string&) override { return false; }
    void show(const std::string&, ResultFn) override {}
  } port;
  Engine& e = start();
  e.setAds(&port);
  EXPECT_EQ(&adServices(e), &port);
  EXPECT_FALSE(e.findAny(house::kHost));
  e.setAds(nullptr);
}

// The house services rest between ads nobody asked for, so going back and
// forth between the menu and a final scene does not meet an ad each time;
// a rewarded video always shows, with the picture of what it unlocks.
TEST_F(HouseAdsTest, AdsNobodyAskedForWaitTheirGap) {
  Engine& e = startWindowed();
  AdServices& ads = adServices(e);
  setHousePolicy(e, {60});
  const std::string loc = InterstitialNetwork::kDefaultLocation;
  ads.interstitials().start("app", "sign");
  ads.interstitials().cacheInterstitial(loc);
  ads.interstitials().showInterstitial(loc);
  frames(1);
  ASSERT_TRUE(shown(kArt.interstitial));
  tap(kClose);
  ASSERT_FALSE(shown(kArt.interstitial));

  frames(30 * 60);
  ads.interstitials().showInterstitial(loc);
  frames(1);
  EXPECT_FALSE(shown(kArt.interstitial)) << "a second interstitial within the gap";
  EXPECT_FALSE(ads.video().isReady()) << "the default video within the gap";
  ASSERT_TRUE(ads.video().isReady("rewardedVideo"));

  setHouseVideoPicture(e, "pie");
  ads.video().show("rewardedVideo", record());
  frames(1);
  ASSERT_TRUE(shown(kArt.video));
  EXPECT_EQ(engine_->find(kArt.video + "Picture")->get<SpriteRenderer>()->sprite(), "pie");
  frames(6 * 60);
  ASSERT_EQ(results, std::vector<ShowResult>{ShowResult::Finished});

  // The rewarded video started the wait again.
  frames(50 * 60);
  EXPECT_FALSE(ads.video().isReady());
  frames(11 * 60);
  EXPECT_TRUE(ads.video().isReady());
}

// The video card shows what it opens: our sweets at the card's own scale,
// a small item grown until it fills the spotlight.
TEST_F(HouseAdsTest, TheVideoCardGrowsASmallPicture) {
  Engine& e = startWindowed();
  e.sprites.add({"toffee", "art/toffee.png", {0.64f, 0.5f}});
  AdServices& ads = adServices(e);
  for (auto [picture, scale] : {std::pair{"pie", 1.25f}, std::pair{"toffee", 2.4f / 0.64f}}) {
    setHouseVideoPicture(e, picture);
    ads.video().show("rewardedVideo", nullptr);
    frames(1);
    GameObject* shown = engine_->find(kArt.video + "Picture");
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->get<SpriteRenderer>()->sprite(), picture);
    EXPECT_NEAR(shown->localScale().x, scale, 1e-4f) << picture;
    frames(6 * 60);
  }
}

}  // namespace
}  // namespace platform
