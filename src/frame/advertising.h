#pragma once
// The game's one entry point to the advertising services, and the test
// panel that shows each kind of ad.
#include <string>

#include "platform/ads.h"
#include "platform/engine.h"

namespace frame {

// The game's advertising services: the ones a port installed, else the house
// services drawn with the game's art (houseArt).
platform::AdServices& adServices(platform::Engine& e);
const platform::HouseArt& houseArt();

class Advertising : public platform::Component {
 public:
  SUGARPLUM_TYPE()
  static void describe(platform::TypeBuilder<Advertising>& t);

  // The stored handler; the first call makes one that belongs to no object
  // and has no configuration. The handler of the scene never stores itself:
  // the show operations need only the services, never a field.
  static Advertising& instance();

  void start() override;

  void showBanner();
  void showInterstitial();  // the interstitial network's
  void showVideo();         // a video when one is ready, else the banner
  // The banner network's interstitial when ready, else a video when ready,
  // else the banner network's all the same.
  void showInterstitialOrVideo();
  // Start-up steps.
  void startInterstitials();
  void cacheInterstitial();
  void startVideos();

  // Configuration from the scene data, read only at start-up. Never logged.
  std::string interstitialAppId;
  std::string interstitialSignature;
  std::string videoGameId;
  bool bannerOnTop = false;
  bool testMode = false;
  // The house services' rest between two ads nobody asked for (seconds).
  float adGapSeconds = platform::HousePolicy{}.gapSeconds;

 private:
  static platform::AdServices& services();
};

// A panel with one button per kind of ad.
class AdTestPanel : public platform::Component {
 public:
  SUGARPLUM_TYPE()
  void showInterstitial();
  void showVideo();
  void showInterstitialOrVideo();
};

}  // namespace frame
