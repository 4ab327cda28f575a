/*
 * Starts the banner, interstitial and video services from the scene's configuration and picks
 * which of them answers each show request. Configuration flows one way, from the described fields
 * into the services during start(). After that the show methods ask the services what is ready and
 * keep no state of their own, so the test panel can use the unconfigured shared instance.
 */
#include "frame/advertising.h"

#include <memory>

namespace frame {

using platform::InterstitialNetwork;

// A function-local static: the art is assembled once, and each later call returns the same object.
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

// The quoted keys differ from the member names. A member can be renamed freely, but a changed key
// would no longer match the scene data.
void Advertising::describe(platform::TypeBuilder<Advertising>& t) {
  t.field("BrevixAppIdAndroid", &Advertising::interstitialAppId);
  t.field("BrevixSignIdAndroid", &Advertising::interstitialSignature);
  t.field("PlimsyAndroid", &Advertising::videoGameId);
  t.field("bannerPositionTop", &Advertising::bannerOnTop);
  t.field("TestMode", &Advertising::testMode);
  t.field("adGapSeconds", &Advertising::adGapSeconds);
}

// Separate from the scene's component, so its fields keep their defaults; read no configuration
// through it.
Advertising& Advertising::instance() {
  static std::shared_ptr<Advertising> stored;
  if (!stored) stored = std::make_shared<Advertising>();
  return *stored;
}

platform::AdServices& Advertising::services() { return adServices(platform::Engine::current()); }

void Advertising::start() {
  services().banner().initialize();
  // The gap is handed over once here; a later change to adGapSeconds has no effect until start()
  // runs again.
  platform::setHousePolicy(platform::Engine::current(), {adGapSeconds});
  platform::Engine::current().keepAcrossLoads(gameObject());
  showBanner();
  // The network must be started with its id and signature before cacheInterstitial() asks it for
  // an ad.
  startInterstitials();
  cacheInterstitial();
  startVideos();
}

void Advertising::showBanner() {
  auto& b = services().banner();
  b.setBannerPosition(bannerOnTop ? platform::BannerPosition::Top : platform::BannerPosition::Bottom);
  b.showBanner();
}

void Advertising::showInterstitial() {
  services().interstitials().showInterstitial(InterstitialNetwork::kDefaultLocation);
}

// The result is of no interest: this video rewards nothing.
void Advertising::showVideo() {
  auto& s = services();
  // Readiness is tested at the moment of the request, and the banner stands in when no video is
  // loaded.
  if (s.video().isReady())
    s.video().show();
  else
    s.banner().showBanner();
}

void Advertising::showInterstitialOrVideo() {
  auto& s = services();
  // The last branch repeats the first call on purpose: with nothing ready, the banner network
  // still gets the request.
  if (s.banner().isInterstitialReady())
    s.banner().showInterstitial();
  else if (s.video().isReady())
    s.video().show();
  else
    s.banner().showInterstitial();
}

void Advertising::startInterstitials() { services().interstitials().start(interstitialAppId, interstitialSignature); }

void Advertising::cacheInterstitial() {
  services().interstitials().cacheInterstitial(InterstitialNetwork::kDefaultLocation);
}

void Advertising::startVideos() {
  auto& v = services().video();
  // The support test keeps the game id and test flag from a service that cannot run here.
  if (v.isSupported()) v.initialize(videoGameId, testMode);
}

SUGARPLUM_COMPONENT(Advertising, "AdsHandler")

void AdTestPanel::showInterstitial() { Advertising::instance().showInterstitial(); }
void AdTestPanel::showVideo() { Advertising::instance().showVideo(); }
void AdTestPanel::showInterstitialOrVideo() { Advertising::instance().showInterstitialOrVideo(); }

SUGARPLUM_COMPONENT(AdTestPanel, "ApTest")

}  // namespace frame
