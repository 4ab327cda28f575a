/*
 * Answers the banner, interstitial and video interfaces with cards built from the game's own
 * sprites, or, in a headless run without cards, with the scripted result. One host component owns
 * the three services; they check readiness and then call back into it. The host has at most one
 * card open, and update() runs it until Back, a tap on the close button or the end of the video
 * closes it. Opening captures the input and keeps the result callback; closing releases the input
 * and then reports. Interstitials and default-placement videos share one rest period, counted from
 * the last ad shown.
 */
#include "platform/ads.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace platform {

namespace {

// Taps a little outside the close button still count: small fingers.
constexpr float kCloseSlack = 0.15f;
// The card's picture: our sweets at this scale; a smaller one (a toffee a
// video opens) grows until its longer side is this long.
constexpr float kPictureScale = 1.25f;
constexpr float kPictureLeastSide = 2.4f;

// The name belongs to the card's root object and is also the prefix of parts such as its picture
// and bar. The close button goes by the name in close, without the prefix.
struct CardLayout {
  std::string name, sprite, close;
  bool video;
};

GameObject* addSprite(Engine& e, GameObject* parent, const std::string& name, const std::string& sprite, int order,
                      Vec3 local, Vec3 scale = {1, 1, 1}) {
  return e.createSprite(name, parent, sprite, order, local, scale);
}

class HouseAds;

class HouseBanner final : public BannerNetwork {
 public:
  explicit HouseBanner(HouseAds& h) : h_(h) {}
  void initialize() override { initialized_ = true; }
  // Only stored: a strip already in view moves at the next showBanner().
  void setBannerPosition(BannerPosition p) override { position_ = p; }
  void showBanner() override;
  bool isInterstitialReady() override;
  void showInterstitial() override;

 private:
  HouseAds& h_;
  bool initialized_ = false;
  BannerPosition position_ = BannerPosition::Bottom;
};

class HouseInterstitials final : public InterstitialNetwork {
 public:
  explicit HouseInterstitials(HouseAds& h) : h_(h) {}
  void start(const std::string&, const std::string&) override { started_ = true; }
  // House cards need no download: a cached location stays ready.
  void cacheInterstitial(const std::string& location) override {
    // A location cached before start() is dropped and has to be cached again.
    if (started_) cached_.insert(location);
  }
  void showInterstitial(const std::string& location) override;

 private:
  HouseAds& h_;
  bool started_ = false;
  std::set<std::string> cached_;
};

class HouseVideo final : public VideoService {
 public:
  explicit HouseVideo(HouseAds& h) : h_(h) {}
  bool isSupported() override { return true; }
  void initialize(const std::string&, bool) override {}
  bool isReady(const std::string& placement) override;
  void show(const std::string& placement, ResultFn onResult) override;

 private:
  HouseAds& h_;
};

// Lives on a kept object, so the cards survive scene loads and go with the
// engine; update() runs the card that is up.
class HouseAds final : public Component, public AdServices {
 public:
  explicit HouseAds(const HouseArt& art)
      : art_(art),
        interstitialCard_{art.interstitial, art.interstitialSprite, art.interstitialClose, false},
        videoCard_{art.video, art.videoSprite, art.videoClose, true} {}
  const char* typeName() const override { return house::kHost; }
  BannerNetwork& banner() override { return banner_; }
  InterstitialNetwork& interstitials() override { return interstitials_; }
  VideoService& video() override { return video_; }

  Engine& engine() const { return *gameObject()->engine(); }
  // No cards: a headless run answers as its script says.
  bool scripted() const { return engine().headless && !engine().adScript.cards; }
  const CardLayout& interstitialCard() const { return interstitialCard_; }
  const CardLayout& videoCard() const { return videoCard_; }
  bool canOpen(const CardLayout& c) const;
  void showStrip(BannerPosition p);
  // Scripted, an interstitial shows nothing but still counts as shown.
  void showInterstitial() {
    // Tested before noteShown(), so a card that cannot open does not start a new rest period.
    if (!scripted() && !canOpen(interstitialCard_)) return;
    noteShown();
    if (!scripted()) open(interstitialCard_, nullptr);
  }
  void openVideo(VideoService::ResultFn done) { open(videoCard_, std::move(done)); }
  // Policy: whether an ad nobody asked for may show now; an ad shown.
  bool rested() const { return lastShown_ < 0 || engine().time() - lastShown_ >= policy_.gapSeconds - 1e-4; }
  void noteShown() { lastShown_ = engine().time(); }
  void setPolicy(const HousePolicy& p) { policy_ = p; }
  void setVideoPicture(const std::string& sprite) { videoPicture_ = sprite; }
  // Stays true for the rest of the frame in which a card closed, so code that asks later in that
  // frame still learns of it.
  bool cardUp() const { return open_ || closedFrame_ == engine().frameCount(); }

  void update() override;
  void onDestroy() override;

 private:
  void open(const CardLayout& c, VideoService::ResultFn done);
  void close(ShowResult r);
  GameObject* card(const CardLayout& c);
  GameObject* part(const std::string& name) const;
  bool overClose() const;
  void showProgress();
  // The strip and the cards draw from one rotation: three pictures come as 0, 1, 2, 0. The list
  // must not be empty, or the remainder divides by zero; canOpen() and showStrip() test that
  // first.
  const std::string& nextPicture() { return art_.pictures[picture_++ % art_.pictures.size()]; }
  // Whole seconds, cut down but at least 1: 5.5 gives 5. The floor also keeps the clamp range in
  // showProgress() valid.
  int seconds() const { return std::max(1, int(art_.videoSeconds)); }
  std::string countSprite(int seconds) const { return art_.countPrefix + std::to_string(seconds); }

  HouseArt art_;
  CardLayout interstitialCard_, videoCard_;
  HouseBanner banner_{*this};
  HouseInterstitials interstitials_{*this};
  HouseVideo video_{*this};
  // Points at one of the two layouts above, null while no card is up. open() stores the address it
  // is given, so a temporary layout must not be passed to it.
  const CardLayout* open_ = nullptr;
  long openedFrame_ = -1, closedFrame_ = -1;
  float elapsed_ = 0;
  bool pressOnClose_ = false;
  int picture_ = 0;
  VideoService::ResultFn done_;
  HousePolicy policy_;
  // Negative until the first ad, which rested() takes as free to show. With a gap of 60 and an ad
  // at 100, the next unasked one may show from 160.
  double lastShown_ = -1;
  std::string videoPicture_;
};

void HouseBanner::showBanner() {
  if (initialized_) h_.showStrip(position_);
}

bool HouseBanner::isInterstitialReady() {
  return initialized_ && h_.rested() && (h_.scripted() || h_.canOpen(h_.interstitialCard()));
}

void HouseBanner::showInterstitial() {
  if (isInterstitialReady()) h_.showInterstitial();
}

void HouseInterstitials::showInterstitial(const std::string& location) {
  if (started_ && cached_.count(location) && h_.rested()) h_.showInterstitial();
}

// The default placement is the video nobody asked for; any other is a
// rewarded one.
bool HouseVideo::isReady(const std::string& placement) {
  if (placement.empty() && !h_.rested()) return false;
  return h_.scripted() ? h_.engine().adScript.videoReady : h_.canOpen(h_.videoCard());
}

void HouseVideo::show(const std::string& placement, ResultFn onResult) {
  // Readiness is tested again here, and a refusal reports Failed before show() returns.
  if (!isReady(placement)) {
    if (onResult) onResult(ShowResult::Failed);
    return;
  }
  // Rewarded videos count too: they skip the wait themselves but make the next interstitial wait
  // out the gap.
  h_.noteShown();
  if (h_.scripted()) {
    // A scripted result arrives inside this call, while a card reports later from update().
    // Callers have to cope with both.
    if (onResult) onResult(h_.engine().adScript.reward);
    return;
  }
  h_.openVideo(std::move(onResult));
}

bool HouseAds::canOpen(const CardLayout& c) const {
  const SpriteCatalogue& s = engine().sprites;
  return !open_ && s.has(c.sprite) && s.has(art_.shadeSprite) && s.has(art_.closeSprite) && !art_.pictures.empty();
}

void HouseAds::showStrip(BannerPosition p) {
  Engine& e = engine();
  const SpriteInfo* info = e.sprites.find(art_.bannerSprite);
  if (!info) return;
  GameObject* strip = part(art_.banner);
  // The strip is built once and keeps its first picture; later calls only show and place it.
  if (!strip) {
    strip = addSprite(e, gameObject(), art_.banner, art_.bannerSprite, house::kBannerOrder, {});
    if (!art_.pictures.empty())
      addSprite(e, strip, art_.banner + "Picture", nextPicture(), house::kBannerOrder + 1, {-2.3f, 0, 0},
                {0.21f, 0.21f, 1});
  }
  strip->setActive(true);
  // The pivot decides how far the origin sits from the edge. In a view 10 high, a strip 1.2 high
  // with pivot.y 0.5 lands at 5 - 0.6 = 4.4 on top and at -4.4 at the bottom.
  float edge = e.camera.worldHeight / 2 - info->size.y * (1 - info->pivot.y);
  if (p == BannerPosition::Bottom) edge = -(e.camera.worldHeight / 2 - info->size.y * info->pivot.y);
  strip->setPosition({e.camera.center.x, e.camera.center.y + edge, 0});
}

// Searches depth first below the host and stops at the first live match, so part names must differ
// between the strip and both cards. Hidden objects match too, which lets a closed card be reused.
GameObject* HouseAds::part(const std::string& name) const {
  GameObject* found = nullptr;
  std::function<void(GameObject&)> walk = [&](GameObject& o) {
    for (auto& c : o.children()) {
      if (found) return;
      if (c->name() == name && !c->destroyed()) found = c.get();
      else walk(*c);
    }
  };
  walk(*gameObject());
  return found;
}

// Shade over the whole view, the card, the recipe picture and the close
// button; the video card adds its countdown and a bar that fills.
GameObject* HouseAds::card(const CardLayout& c) {
  if (GameObject* o = part(c.name)) return o;
  Engine& e = engine();
  GameObject* root = e.create(c.name, gameObject());
  std::string n = c.name;
  int order = house::kCardOrder;
  Vec3 cover{e.camera.worldWidth() + 0.5f, e.camera.worldHeight + 0.5f, 1};
  addSprite(e, root, n + "Shade", art_.shadeSprite, order, {}, cover);
  addSprite(e, root, n + "Card", c.sprite, order + 1, {});
  // A first picture only: open() replaces it each time the card comes up.
  addSprite(e, root, n + "Picture", art_.pictures[0], order + 2, {0, 0.1f, 0});
  // A button only for the answer every press gets; the card takes the taps.
  addSprite(e, root, c.close, art_.closeSprite, order + 3, {2.05f, 3.3f, 0})->addComponent<Button>()->interactable = false;
  if (c.video) {
    addSprite(e, root, art_.videoCount, countSprite(seconds()), order + 3, {-2.05f, 3.3f, 0});
    // Starts at zero width; showProgress() widens it with the time played.
    addSprite(e, root, n + "Bar", art_.barSprite, order + 3, {-1.8f, -3.15f, 0}, {0, 1, 1});
  }
  return root;
}

void HouseAds::open(const CardLayout& c, VideoService::ResultFn done) {
  Engine& e = engine();
  GameObject* root = card(c);
  root->setActive(true);
  root->setPosition({e.camera.center.x, e.camera.center.y, 0});
  bool offered = c.video && !videoPicture_.empty() && e.sprites.has(videoPicture_);
  if (GameObject* pic = part(c.name + "Picture"))
    if (auto* r = pic->get<SpriteRenderer>()) {
      r->setSprite(offered ? videoPicture_ : nextPicture());
      // The longer side sets the scale, with 0.01 as a floor against division by zero. A sprite
      // 1.2 by 0.8 gets 2.4 / 1.2 = 2; one 3 by 2 would get 0.8 and so keeps 1.25.
      float s = kPictureScale;
      if (const SpriteInfo* info = e.sprites.find(r->sprite()))
        s = std::max(s, kPictureLeastSide / std::max({info->size.x, info->size.y, 0.01f}));
      pic->setLocalScale({s, s, 1});
    }
  // An offered picture serves one video. It is cleared even when its sprite was not found, so it
  // cannot turn up on a later card.
  if (c.video) videoPicture_.clear();
  open_ = &c;
  openedFrame_ = e.frameCount();
  elapsed_ = 0;
  pressOnClose_ = false;
  done_ = std::move(done);
  e.input.setCaptured(true);
  showProgress();
}

void HouseAds::close(ShowResult r) {
  const CardLayout* was = open_;
  open_ = nullptr;
  closedFrame_ = engine().frameCount();
  if (GameObject* root = was ? part(was->name) : nullptr) root->setActive(false);
  engine().input.setCaptured(false);
  // The callback may show another video, which needs open_ empty and stores its own done_. So the
  // card is fully closed and the old callback moved out before the call.
  auto done = std::move(done_);
  done_ = nullptr;
  if (done) done(r);
}

bool HouseAds::overClose() const {
  GameObject* close = open_ ? part(open_->close) : nullptr;
  auto* r = close ? close->get<SpriteRenderer>() : nullptr;
  if (!r) return false;
  Bounds b = r->bounds();
  Vec3 w = engine().camera.screenToWorld({engine().input.pointerPosition().x, engine().input.pointerPosition().y, 0});
  return b.min.x - kCloseSlack <= w.x && w.x <= b.max.x + kCloseSlack && b.min.y - kCloseSlack <= w.y &&
         w.y <= b.max.y + kCloseSlack;
}

void HouseAds::showProgress() {
  if (!open_ || !open_->video) return;
  // Rounds up, so a 5 second video shows 5 at the start, 4 after one second and 1 at 4.2. The
  // small subtraction keeps float error from holding a number one frame too long.
  int left = std::clamp(int(std::ceil(art_.videoSeconds - elapsed_ - 1e-4f)), 1, seconds());
  if (GameObject* count = part(art_.videoCount))
    if (auto* r = count->get<SpriteRenderer>()) r->setSprite(countSprite(left));
  if (GameObject* bar = part(open_->name + "Bar"))
    bar->setLocalScale({std::min(1.f, elapsed_ / art_.videoSeconds), 1, 1});
}

void HouseAds::update() {
  if (!open_) return;
  Engine& e = engine();
  // As on a phone, Back closes the ad: a video closed early is skipped.
  if (e.input.keyPressed(kKeyBack)) return close(open_->video ? ShowResult::Skipped : ShowResult::Finished);
  if (open_->video) {
    elapsed_ += e.deltaTime();
    // Tested before the pointer, so a video that runs out in the frame of a tap on close still
    // counts as finished.
    if (elapsed_ >= art_.videoSeconds - 1e-4f) return close(ShowResult::Finished);
    showProgress();
  }
  // The release that opened the card is not a tap on it.
  if (e.frameCount() == openedFrame_) return;
  GameObject* closeButton = part(open_->close);
  auto* answer = closeButton ? closeButton->get<Button>() : nullptr;
  // Each new press records whether it began on the close button; the button itself only shows the
  // press.
  if (e.input.pointerDown() && (pressOnClose_ = overClose()) && answer) answer->answerPress();
  if (e.input.pointerUp()) {
    if (answer) answer->letGo();
    // Press and release must both be over the button, so sliding off it or a cancelled touch
    // leaves the card open.
    bool tapped = pressOnClose_ && overClose() && !e.input.pointerCancelled();
    pressOnClose_ = false;
    if (tapped) close(open_->video ? ShowResult::Skipped : ShowResult::Finished);
  }
}

// Gives the input back if a card was still up, and clears the engine's pointer only if it still
// points here. A waiting callback is not called.
void HouseAds::onDestroy() {
  Engine* e = gameObject() ? gameObject()->engine() : nullptr;
  if (!e) return;
  if (open_) e->input.setCaptured(false);
  if (e->ads() == this) e->setAds(nullptr);
}

}  // namespace

void setHousePolicy(Engine& e, const HousePolicy& p) {
  // Does nothing when no ad service is set or when it is of another type.
  if (auto* h = dynamic_cast<HouseAds*>(e.ads())) h->setPolicy(p);
}

void setHouseVideoPicture(Engine& e, const std::string& sprite) {
  if (auto* h = dynamic_cast<HouseAds*>(e.ads())) h->setVideoPicture(sprite);
}

bool houseCardUp(Engine& e) {
  auto* h = dynamic_cast<HouseAds*>(e.ads());
  return h && h->cardUp();
}

AdServices& adServices(Engine& e, const HouseArt& art) {
  // The first call decides: once a service exists, the art passed in is ignored.
  if (AdServices* a = e.ads()) return *a;
  GameObject* host = e.create(house::kHost);
  auto* h = host->addComponent<HouseAds>(art);
  e.keepAcrossLoads(host);
  e.setAds(h);
  return *h;
}

}  // namespace platform
