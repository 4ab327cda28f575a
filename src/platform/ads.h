#pragma once
// The three advertising services the game talks to: a banner network (which
// also has interstitials), a second interstitial network and a video service.
// They are interfaces so that a phone port can put real networks behind them
// (Engine::setAds). Sugarplum itself ships house services: cards of our own
// recipes drawn over the scene, which hold the scene's input while they are
// up; Back closes the card that is up. Headless, the house services show no
// cards and answer at once as Engine::adScript says, unless it asks for the
// cards.
//
// Ad ids and signatures are configuration: nothing here ever logs them.
#include <functional>
#include <string>
#include <vector>

#include "platform/engine.h"

namespace platform {

enum class BannerPosition { Top, Bottom };  // always centred horizontally

class BannerNetwork {
 public:
  virtual ~BannerNetwork() = default;
  virtual void initialize() = 0;
  virtual void setBannerPosition(BannerPosition p) = 0;
  virtual void showBanner() = 0;
  virtual bool isInterstitialReady() = 0;
  virtual void showInterstitial() = 0;
};

class InterstitialNetwork {
 public:
  static constexpr const char* kDefaultLocation = "Default";
  virtual ~InterstitialNetwork() = default;
  virtual void start(const std::string& appId, const std::string& signature) = 0;
  virtual void cacheInterstitial(const std::string& location) = 0;
  virtual void showInterstitial(const std::string& location) = 0;
};

class VideoService {
 public:
  using ResultFn = std::function<void(ShowResult)>;
  virtual ~VideoService() = default;
  virtual bool isSupported() = 0;
  virtual void initialize(const std::string& gameId, bool testMode) = 0;
  // An empty placement is the service's default one.
  virtual bool isReady(const std::string& placement = "") = 0;
  // onResult is called exactly once, possibly before show returns.
  virtual void show(const std::string& placement = "", ResultFn onResult = nullptr) = 0;
};

class AdServices {
 public:
  virtual ~AdServices() = default;
  virtual BannerNetwork& banner() = 0;
  virtual InterstitialNetwork& interstitials() = 0;
  virtual VideoService& video() = 0;
};

// What the house services put into the scene: the names of their objects
// (scripts and tests find them) and the sprites they are drawn with. The
// game supplies it; without a sprite a card cannot open.
struct HouseArt {
  std::string banner, interstitial, video;           // the strip and the two cards
  std::string videoCount, interstitialClose, videoClose;
  std::string bannerSprite, shadeSprite, closeSprite, barSprite, interstitialSprite, videoSprite;
  std::string countPrefix;            // + the seconds left, 1 up to videoSeconds
  std::vector<std::string> pictures;  // what the strip and the cards show, in turn
  float videoSeconds = 5;
};

// How often the house services show an ad nobody asked for: after one
// (an interstitial or the video's default placement) the next waits
// gapSeconds of play, so a child going back and forth between the menu and
// a final scene is not met by an ad each time. Meanwhile the video's default
// placement is not ready and interstitials show nothing. A rewarded video
// always shows (the child asked for it) and starts the wait too.
struct HousePolicy {
  float gapSeconds = 180;
};

// The services of `e`: the ones a port installed, else the house services
// drawn with `art`, created on first use on an object kept across loads.
AdServices& adServices(Engine& e, const HouseArt& art);
// The house services' policy; nothing when a port installed its own
// services, whose networks keep their own.
void setHousePolicy(Engine& e, const HousePolicy& p);
// The picture the next house video card shows (what the video unlocks);
// empty: the pictures in turn.
void setHouseVideoPicture(Engine& e, const std::string& sprite);
// A house card is up, or was closed this frame: Back is the card's, and the
// scene leaves the key to it.
bool houseCardUp(Engine& e);

namespace house {
inline constexpr const char* kHost = "HouseAds";
// Sorting orders: above everything a scene draws.
inline constexpr int kBannerOrder = 900;
inline constexpr int kCardOrder = 1000;
}  // namespace house

}  // namespace platform
