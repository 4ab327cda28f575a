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

class AdsHandler : public platform::Component {
 public:
  SUGARPLUM_TYPE()
  static void describe(platform::TypeBuilder<AdsHandler>& t);

  // The stored handler; the first call makes one that belongs to no object
  // and has no configuration. The handler of the scene never stores itself:
  // the show operations need only the services, never a field.
  static AdsHandler& Instance();

  void start() override;

  void ShowBanner();
  void ShowBrevix();
  void ShowPlimsyAd();
  void ShowIntestitial();
  // Start-up steps.
  void InitBrevix();
  void BrevixInit();
  void LoadPlimsyAD();

  // Configuration from the scene data, read only at start-up. Never logged.
  std::string BrevixAppIdAndroid;
  std::string BrevixSignIdAndroid;
  std::string PlimsyAndroid;
  bool bannerPositionTop = false;
  bool TestMode = false;
  // The house services' rest between two ads nobody asked for (seconds).
  float adGapSeconds = platform::HousePolicy{}.gapSeconds;

 private:
  static platform::AdServices& services();
};

// A panel with one button per kind of ad.
class ApTest : public platform::Component {
 public:
  SUGARPLUM_TYPE()
  void BrevixShow();
  void PlimsyShow();
  void InterSte();
};

}  // namespace frame
