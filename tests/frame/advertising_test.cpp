// The advertising handler: its start-up, the unconfigured instance the
// scenes talk to, the fallbacks of each show operation, and that ids never
// reach the log.
#include "frame/advertising.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "../platform/engine_fixture.h"
#include "fake_ads.h"

namespace frame {
namespace {

using Calls = std::vector<std::string>;

constexpr const char* kHandlerScene = R"({"objects": [
  {"name": "Root"},
  {"name": "Ads", "unique": true, "components": [{"type": "AdsHandler",
    "BrevixAppIdAndroid": "app-id-1234", "BrevixSignIdAndroid": "sign-5678",
    "PlimsyAndroid": "game-9012", "bannerPositionTop": BANNER_TOP, "TestMode": true}]}]})";

std::string handlerScene(bool top) {
  std::string s = kHandlerScene;
  s.replace(s.find("BANNER_TOP"), 10, top ? "true" : "false");
  return s;
}

class AdvertisingTest : public platform::testing::EngineFixture {
 protected:
  // The handler's scene (or the one without it) started on `ads`.
  platform::Engine& startWith(testing::FakeAds* ads, bool bannerTop = false, int first = 0) {
    scene(0, handlerScene(bannerTop));
    scene(1, R"({"objects": [{"name": "Elsewhere"}]})");
    return start(first, [ads](platform::Engine& e) {
      if (ads) e.setAds(ads);
    });
  }
  void TearDown() override {
    if (engine_) engine_->setAds(nullptr);
    EngineFixture::TearDown();
  }
  testing::FakeAds fake;
};

TEST_F(AdvertisingTest, StartsTheServicesInOrderAndStaysAcrossLoads) {
  platform::Engine& e = startWith(&fake);
  e.frame();
  EXPECT_EQ(fake.calls, (Calls{"banner.initialize", "banner.bottom", "banner.show", "interstitials.start",
                               "interstitials.cache Default", "video.supported", "video.initialize test"}));
  EXPECT_EQ(fake.ids, (Calls{"app-id-1234", "sign-5678", "game-9012"}));
  ASSERT_EQ(e.loadScene(1), "");
  EXPECT_TRUE(e.findAny("Ads"));
  // Coming back to its scene does not start a second handler.
  fake.calls.clear();
  ASSERT_EQ(e.loadScene(0), "");
  e.frame();
  EXPECT_EQ(fake.calls, Calls{});
}

TEST_F(AdvertisingTest, BannerGoesToTheConfiguredEdge) {
  for (bool top : {true, false}) {
    fake.calls.clear();
    startWith(&fake, top).frame();
    ASSERT_GE(fake.calls.size(), 3u);
    EXPECT_EQ(fake.calls[1], top ? "banner.top" : "banner.bottom");
    EXPECT_EQ(fake.calls[2], "banner.show");
  }
}

TEST_F(AdvertisingTest, TheInstanceIsUsableBeforeAnyHandlerAndIsNotTheScenes) {
  platform::Engine& e = startWith(&fake, false, 1);
  Advertising& first = Advertising::instance();
  EXPECT_EQ(&Advertising::instance(), &first);
  EXPECT_EQ(first.gameObject(), nullptr);
  fake.videoReady = true;
  first.showVideo();
  first.showInterstitial();
  EXPECT_EQ(fake.calls, (Calls{"video.show ", "interstitials.show Default"}));

  ASSERT_EQ(e.loadScene(0), "");
  EXPECT_NE(&Advertising::instance(), e.findAny("Ads")->get<Advertising>());
}

TEST_F(AdvertisingTest, AVideoFallsBackToTheBanner) {
  startWith(&fake);
  fake.calls.clear();  // the handler's start-up
  Advertising::instance().showVideo();
  EXPECT_EQ(fake.calls, Calls{"banner.show"});
}

TEST_F(AdvertisingTest, InterstitialOrVideoTriesBannerNetworkThenVideoThenBannerAnyway) {
  struct Case {
    bool bannerReady, videoReady;
    const char* shown;
  };
  const Case cases[] = {
      {true, true, "banner.interstitial"},
      {true, false, "banner.interstitial"},
      {false, true, "video.show "},
      {false, false, "banner.interstitial"},
  };
  startWith(&fake);
  for (const Case& c : cases) {
    fake.calls.clear();
    fake.bannerInterstitialReady = c.bannerReady;
    fake.videoReady = c.videoReady;
    Advertising::instance().showInterstitialOrVideo();
    EXPECT_EQ(fake.calls, Calls{c.shown}) << c.bannerReady << c.videoReady;
  }
}

TEST_F(AdvertisingTest, TestPanelButtonsGoThroughTheInstance) {
  platform::Engine& e = startWith(&fake);
  fake.calls.clear();  // the handler's start-up
  fake.videoReady = true;
  platform::GameObject* panel = e.create("Panel");
  auto* buttons = dynamic_cast<AdTestPanel*>(e.addComponent(panel, "ApTest"));
  ASSERT_NE(buttons, nullptr) << "the panel is registered under the data's name";
  buttons->showInterstitial();
  buttons->showVideo();
  buttons->showInterstitialOrVideo();
  EXPECT_EQ(fake.calls, (Calls{"interstitials.show Default", "video.show ", "video.show "}));
}

// With the house services, headless and in a window, through start-up and
// every kind of ad.
TEST_F(AdvertisingTest, IdsAndSignaturesNeverReachTheLog) {
  for (bool headless : {true, false}) {
    platform::Engine& e = startWith(nullptr);
    e.headless = headless;
    e.log.setEcho(false);
    for (int i = 0; i < 3; ++i) e.frame();
    Advertising& ads = Advertising::instance();
    ads.showInterstitial();
    ads.showVideo();
    ads.showInterstitialOrVideo();
    e.frame();
    for (auto& line : e.log.lines())
      for (const char* secret : {"app-id-1234", "sign-5678", "game-9012"})
        EXPECT_EQ(line.text.find(secret), std::string::npos) << line.text;
  }
}

// The house cards are drawn with the shipped art, so every sprite the game's
// table names must be in the catalogue (the count for each second too).
TEST(HouseArt, NamesOnlyShippedSprites) {
  if (!std::filesystem::exists(std::string(SUGARPLUM_BUILD_ASSETS) + "/sprites.json"))
    GTEST_SKIP() << "no generated art in " << SUGARPLUM_BUILD_ASSETS;
  platform::Engine e(SUGARPLUM_SOURCE_ASSETS, SUGARPLUM_BUILD_ASSETS);
  ASSERT_EQ(e.loadCatalogues(), "");
  const platform::HouseArt& art = houseArt();
  std::vector<std::string> sprites = {art.bannerSprite, art.shadeSprite,        art.closeSprite,
                                      art.barSprite,    art.interstitialSprite, art.videoSprite};
  sprites.insert(sprites.end(), art.pictures.begin(), art.pictures.end());
  for (int s = 1; s <= int(art.videoSeconds); ++s) sprites.push_back(art.countPrefix + std::to_string(s));
  for (const std::string& name : sprites) EXPECT_TRUE(e.sprites.has(name)) << name;
  EXPECT_FALSE(art.pictures.empty());
  // The cross that closes a card is big enough for a small finger: 14 mm on
  // a 6-inch phone, which shows the view's 540 x 960 pixels at 96 a unit.
  constexpr float kFourteenMillimetres = 1.054f;
  const platform::SpriteInfo* cross = e.sprites.find(art.closeSprite);
  ASSERT_TRUE(cross);
  EXPECT_GE(std::min(cross->size.x, cross->size.y), kFourteenMillimetres);
}

}  // namespace
}  // namespace frame
