/*
 * One object plays the service hub and all three networks behind it, so calls to different
 * services land in a single list in the order they were made. Tests set the readiness flags before
 * acting, compare the list afterwards and clear it between steps. The object must outlive the
 * engine's use of it, or be taken off the engine first.
 */
#pragma once
// Advertising services that only record what the game asked of them, and
// answer as the test sets them up.
#include <optional>
#include <string>
#include <vector>

#include "platform/ads.h"

namespace frame::testing {

struct FakeAds : platform::AdServices,
                 platform::BannerNetwork,
                 platform::InterstitialNetwork,
                 platform::VideoService {
  std::vector<std::string> calls;
  std::vector<std::string> ids;  // every id and signature handed over
  bool bannerInterstitialReady = false;
  bool videoReady = false;
  std::optional<platform::ShowResult> videoResult;  // none: the video never ends

  platform::BannerNetwork& banner() override { return *this; }
  platform::InterstitialNetwork& interstitials() override { return *this; }
  platform::VideoService& video() override { return *this; }

  void initialize() override { calls.push_back("banner.initialize"); }
  void setBannerPosition(platform::BannerPosition p) override {
    calls.push_back(p == platform::BannerPosition::Top ? "banner.top" : "banner.bottom");
  }
  void showBanner() override { calls.push_back("banner.show"); }
  bool isInterstitialReady() override { return bannerInterstitialReady; }
  void showInterstitial() override { calls.push_back("banner.interstitial"); }

  void start(const std::string& app, const std::string& sign) override {
    calls.push_back("interstitials.start");
    ids.insert(ids.end(), {app, sign});
  }
  void cacheInterstitial(const std::string& l) override { calls.push_back("interstitials.cache " + l); }
  void showInterstitial(const std::string& l) override { calls.push_back("interstitials.show " + l); }

  bool isSupported() override {
    // This query is recorded, while isInterstitialReady() and isReady() answer silently, so
    // expected lists contain no readiness checks.
    calls.push_back("video.supported");
    return true;
  }
  void initialize(const std::string& game, bool testMode) override {
    // The id goes into a separate list, so expected calls can be written without it.
    calls.push_back(std::string("video.initialize") + (testMode ? " test" : ""));
    ids.push_back(game);
  }
  bool isReady(const std::string&) override { return videoReady; }
  void show(const std::string& placement, ResultFn done) override {
    calls.push_back("video.show " + placement);
    // The callback runs inside show(), before it returns, and only if the test has set a result.
    // By default videoResult is empty and done is dropped uncalled.
    if (done && videoResult) done(*videoResult);
  }
};

}  // namespace frame::testing
