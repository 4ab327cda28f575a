/*
 * Routes the game's ad requests to the platform's banner, interstitial and video services,
 * supplying the house art they are drawn with. At start-up the scene's component configures and
 * starts those services. The test panel goes through Instance() instead, which works without
 * configuration because the show calls look the services up through the current engine each time.
 */
#include "frame/ads_handler.h"

#include <memory>

namespace frame {

using platform::InterstitialNetwork;

// Built on the first call and kept for the whole run, so the reference stays valid for whoever
// holds it.
const platform::HouseArt& houseArt() {
  static const platform::HouseArt art{
      .banner = "HouseBanner",
      .interstitial = "HouseInterstitial",
      .video = "HouseVideo",
      .videoCount = "HouseVideoCount",
      .interstitialClose = "HouseInterstitialClose",
      .videoClose = "HouseVideoClose",
      .bannerSprite = "ad-banner",
      .shadeSprite = "ad-shade",
      .closeSprite = "ad-close",
      .barSprite = "ad-progress",
      .interstitialSprite = "ad-interstitial",
      .videoSprite = "ad-video",
      .countPrefix = "ad-count-",
      // Our own sweets, one after the other.
      .pictures = {"menu-donut", "menu-gummy", "menu-candy"},
      .videoSeconds = 5,
  };
  return art;
}

platform::AdServices& adServices(platform::Engine& e) { return platform::adServices(e, houseArt()); }

void AdsHandler::describe(platform::TypeBuilder<AdsHandler>& t) {
  t.field("BrevixAppIdAndroid", &AdsHandler::BrevixAppIdAndroid);
  t.field("BrevixSignIdAndroid", &AdsHandler::BrevixSignIdAndroid);
  t.field("PlimsyAndroid", &AdsHandler::PlimsyAndroid);
  t.field("bannerPositionTop", &AdsHandler::bannerPositionTop);
  t.field("TestMode", &AdsHandler::TestMode);
  t.field("adGapSeconds", &AdsHandler::adGapSeconds);
}

// Made on first use and held by the static pointer until the program ends.
AdsHandler& AdsHandler::Instance() {
  static std::shared_ptr<AdsHandler> stored;
  if (!stored) stored = std::make_shared<AdsHandler>();
  return *stored;
}

platform::AdServices& AdsHandler::services() { return adServices(platform::Engine::current()); }

// Order matters: the banner service is initialized before ShowBanner() uses it, and InitBrevix()
// starts the interstitial network before BrevixInit() asks it to cache one.
void AdsHandler::start() {
  services().banner().initialize();
  platform::setHousePolicy(platform::Engine::current(), {adGapSeconds});
  platform::Engine::current().keepAcrossLoads(gameObject());
  ShowBanner();
  InitBrevix();
  BrevixInit();
  LoadPlimsyAD();
}

void AdsHandler::ShowBanner() {
  auto& b = services().banner();
  // The position is set first, so the banner appears in its configured place.
  b.setBannerPosition(bannerPositionTop ? platform::BannerPosition::Top : platform::BannerPosition::Bottom);
  b.showBanner();
}

void AdsHandler::ShowBrevix() { services().interstitials().showInterstitial(InterstitialNetwork::kDefaultLocation); }

// The result is of no interest: this video rewards nothing.
void AdsHandler::ShowPlimsyAd() {
  // With no video ready the banner is shown, so the request still has an effect.
  auto& s = services();
  if (s.video().isReady())
    s.video().show();
  else
    s.banner().showBanner();
}

// Tries the banner network's interstitial, then a video. With neither ready it asks the banner
// network all the same and leaves the outcome to that service.
void AdsHandler::ShowIntestitial() {
  auto& s = services();
  if (s.banner().isInterstitialReady())
    s.banner().showInterstitial();
  else if (s.video().isReady())
    s.video().show();
  else
    s.banner().showInterstitial();
}

void AdsHandler::InitBrevix() { services().interstitials().start(BrevixAppIdAndroid, BrevixSignIdAndroid); }

void AdsHandler::BrevixInit() { services().interstitials().cacheInterstitial(InterstitialNetwork::kDefaultLocation); }

void AdsHandler::LoadPlimsyAD() {
  auto& v = services().video();
  // Where video is not supported, initialize() is never called and the show methods rely on
  // isReady() to pass it by.
  if (v.isSupported()) v.initialize(PlimsyAndroid, TestMode);
}

SUGARPLUM_COMPONENT(AdsHandler, "AdsHandler")

void ApTest::BrevixShow() { AdsHandler::Instance().ShowBrevix(); }
void ApTest::PlimsyShow() { AdsHandler::Instance().ShowPlimsyAd(); }
void ApTest::InterSte() { AdsHandler::Instance().ShowIntestitial(); }

SUGARPLUM_COMPONENT(ApTest, "ApTest")

}  // namespace frame
