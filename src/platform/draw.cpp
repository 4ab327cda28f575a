#include "platform/draw.h"

#include <algorithm>
#include <cmath>

#include "platform/soft_draw.h"

namespace platform {

namespace {

constexpr float kDegrees = 180.f / 3.14159265f;

unsigned char channel(float v) { return (unsigned char)(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); }
float length(Vec2 v) { return std::hypot(v.x, v.y); }
Vec2 minus(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }

}  // namespace

Tint toTint(Color c) { return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)}; }

SceneDraw::SceneDraw(DrawBackend& backend) : backend_(backend) {}

SceneDraw::~SceneDraw() { releaseAll(); }

void SceneDraw::releaseAll() {
  for (auto& [_, t] : textures_) release(t);
  textures_.clear();
  held_ = 0;
  engine_ = nullptr;
}

void SceneDraw::release(Texture& t) {
  for (TextureRef level : t.levels) backend_.freeTexture(level);
  t.levels.clear();
  held_ -= t.bytes;
  t.bytes = 0;
}

bool SceneDraw::holds(const std::string& path) const {
  auto it = textures_.find(path);
  return it != textures_.end() && !it->second.levels.empty();
}

void SceneDraw::followScene(Engine& e) {
  // A fresh engine starts again from frame 0, perhaps at the same address.
  if (&e == engine_ && e.sceneIndex() == scene_ && e.frameCount() >= frame_) {
    frame_ = e.frameCount();
    return;
  }
  engine_ = &e;
  scene_ = e.sceneIndex();
  frame_ = e.frameCount();
  reported_.clear();
  // What the scene's objects name stays (hidden ones too: an ad card, a
  // later step); of the rest, what fits the budget. Everything is uploaded
  // on its first draw or read ahead, so nothing that is never drawn costs
  // memory.
  for (auto& [_, t] : textures_) t.named = false;
  e.forEachObject([&](GameObject& o) {
    auto want = [&](const std::string& sprite) {
      if (const SpriteInfo* info = e.sprites.find(sprite))
        if (auto it = textures_.find(source(e, *info)); it != textures_.end()) it->second.named = true;
    };
    if (auto* r = o.get<SpriteRenderer>()) want(r->sprite());
    if (auto* a = o.get<SpriteAnimator>())
      if (const AnimClip* c = a->clip(a->defaultClip()))
        for (auto& f : c->frames) want(f);
    if (auto* p = o.get<ParticleSystem>())
      if (auto it = e.particlePresets.find(p->preset); it != e.particlePresets.end()) want(it->second.sprite);
  }, true);
  trim();
  // The scenes after this one are read when it has drawn its first frame.
  ahead_.clear();
  aheadNext_ = 0;
  aheadFrom_ = useClock_ + 1;
  if (budget_ > 0)
    for (int next : e.upcomingScenes())
      for (std::string& path : e.scenePictures(next))
        if (std::find(ahead_.begin(), ahead_.end(), path) == ahead_.end()) ahead_.push_back(std::move(path));
}

void SceneDraw::trim(long before) {
  while (held_ > budget_) {
    auto oldest = textures_.end();
    for (auto it = textures_.begin(); it != textures_.end(); ++it)
      if (!it->second.named && !it->second.levels.empty() && it->second.used < before &&
          (oldest == textures_.end() || it->second.used < oldest->second.used))
        oldest = it;
    if (oldest == textures_.end()) break;  // the scene's own art, always kept
    release(oldest->second);
    textures_.erase(oldest);
  }
  // Entries of missing pictures are dropped too: a later scene tries again.
  for (auto it = textures_.begin(); it != textures_.end();)
    it = !it->second.named && it->second.levels.empty() ? textures_.erase(it) : std::next(it);
}

// A picture the game made while it runs (a photo), one level, in the
// backend's byte order.
bool SceneDraw::uploadMade(const PictureLevel& l, Texture& t, std::string& error) {
  PictureLevel ordered = l;
  if (backend_.pixelOrder() == ByteOrder::Bgra)
    for (size_t i = 0; i + 3 < ordered.pixels.size(); i += 4) std::swap(ordered.pixels[i], ordered.pixels[i + 2]);
  TextureRef tex = backend_.makeTexture(l.width, l.height, ordered.pixels.data(), error);
  t.used = ++useClock_;
  if (!tex) return false;
  t.width = l.width, t.height = l.height;
  t.levels.push_back(tex);
  t.bytes += ordered.pixels.size();
  held_ += ordered.pixels.size();
  return true;
}

bool SceneDraw::upload(const std::string& path, Texture& t, ByteOrder order, std::string& error) {
  // Levels upload as they are made, in the backend's byte order.
  bool decoded = decodePicture(path, order, error, [&](const PictureLevel& l) {
    TextureRef tex = backend_.makeTexture(l.width, l.height, l.pixels.data(), error);
    if (!tex) return false;
    if (t.levels.empty()) t.width = l.width, t.height = l.height;
    t.levels.push_back(tex);
    t.bytes += l.pixels.size();
    held_ += l.pixels.size();
    return true;
  });
  if (decoded && t.levels.empty()) error = path + ": " + error, decoded = false;
  if (!decoded) release(t);
  t.used = ++useClock_;
  return decoded;
}

void SceneDraw::readAhead() {
  while (aheadNext_ < ahead_.size()) {
    const std::string& path = ahead_[aheadNext_++];
    auto [it, fresh] = textures_.try_emplace(path);
    if (!fresh) {
      it->second.used = ++useClock_;  // held already: keep it over older art
      continue;
    }
    std::string error;
    // A picture that cannot be read is left to its scene, which says so.
    if (!upload(path, it->second, backend_.pixelOrder(), error)) {
      textures_.erase(it);
      return;
    }
    // Older art makes room; what was read ahead for this scene does not,
    // nor does the scene's own. What does not fit goes again, and the rest
    // comes with its scene.
    trim(aheadFrom_);
    if (held_ > budget_) {
      release(it->second);
      textures_.erase(it);
      aheadNext_ = ahead_.size();
    }
    return;
  }
}

std::string SceneDraw::source(const Engine& e, const SpriteInfo& info) {
  return e.madePictures.count(info.image) ? "made:" + info.image : e.generatedDir() + "/" + info.image;
}

const SceneDraw::Texture& SceneDraw::load(Engine& e, const SpriteInfo& info) {
  std::string path = source(e, info);
  if (auto it = textures_.find(path); it != textures_.end()) {
    Texture& t = it->second;
    t.named = true;
    t.used = ++useClock_;
    return t;
  }
  Texture& t = textures_[path];
  t.named = true;
  ++uploadsThisDraw_;
  std::string error;
  bool uploaded;
  if (auto made = e.madePictures.find(info.image); made != e.madePictures.end())
    uploaded = uploadMade(*made->second, t, error);
  else
    uploaded = upload(path, t, backend_.pixelOrder(), error);
  if (!uploaded && reported_.insert(info.name).second)
    e.log.error("Missing image for sprite \"" + info.name + "\": " + error);
  trim();
  return t;
}

TextureRef SceneDraw::pick(const Texture& t, float across, float up) {
  if (t.levels.empty()) return nullptr;
  int n = int(t.levels.size());
  // The sharper of the two directions decides, so a squashed sprite stays crisp.
  int level = std::min(pictureLevel(n, float(t.width), across), pictureLevel(n, float(t.height), up));
  return t.levels[size_t(level)];
}

Vec2 SceneDraw::toPixels(Vec3 world) const {
  return viewToRect(view_, camera_->screenSize, camera_->worldToScreen(world));
}

bool SceneDraw::spriteQuad(Engine& e, const Drawable& d, TextureRef& t, Vec2 px[4]) {
  const SpriteInfo* info = e.sprites.find(d.sprite->sprite());
  if (!info) return false;
  for (int i = 0; i < 4; ++i) px[i] = toPixels(d.corners[i]);
  t = pick(load(e, *info), length(minus(px[1], px[0])), length(minus(px[3], px[0])));
  return t != nullptr;
}

void SceneDraw::drawSprite(Engine& e, const Drawable& d) {
  TextureRef t;
  Vec2 px[4];
  if (spriteQuad(e, d, t, px)) backend_.drawQuad(t, px, toTint(d.color));
}

void SceneDraw::drawParticles(Engine& e, const ParticleDraw& p) {
  const SpriteInfo* info = e.sprites.find(p.preset->sprite);
  if (!info) {
    if (reported_.insert(p.preset->sprite).second)
      e.log.error("Unknown sprite \"" + p.preset->sprite + "\" of particle preset \"" + p.preset->name + "\"");
    return;
  }
  const Texture& tex = load(e, *info);
  float aspect = info->size.x > 0 ? info->size.y / info->size.x : 1;
  float scale = camera_->pixelsPerUnit() * view_.scale;
  for (const Particle& q : p.system->particles()) {
    if (q.size <= 0 || q.color.a <= 0) continue;
    TextureRef t = pick(tex, q.size * scale, q.size * aspect * scale);
    if (!t) return;
    float hw = q.size / 2, hh = hw * aspect, a = q.angle / kDegrees;
    float c = std::cos(a), s = std::sin(a);
    const float local[4][2] = {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}};
    Vec2 px[4];
    for (int i = 0; i < 4; ++i)
      px[i] = toPixels(q.pos + Vec3{local[i][0] * c - local[i][1] * s, local[i][0] * s + local[i][1] * c, 0});
    backend_.drawQuad(t, px, toTint(q.color));
  }
}

void SceneDraw::drawItem(Engine& e, const Item& item) {
  if (item.sprite)
    drawSprite(e, drawables_[item.index]);
  else
    drawParticles(e, particles_[item.index]);
}

// Each cut-out takes away what lies in draw order between the first thing of
// its `cutsFrom` order and itself (an `onlyOver` sprite paints onto it).
// Those stretches go into layers: one starts wherever such a stretch starts,
// so a cut-out erases exactly the layers from its stretch's start up; after
// the last cut-out they are flattened.
void SceneDraw::drawWithCutOuts(Engine& e) {
  std::vector<size_t> startOf(items_.size(), items_.size());  // of cut-outs that cut something
  std::vector<bool> layerAt(items_.size(), false);
  size_t last = 0;
  for (size_t i = 0; i < items_.size(); ++i) {
    if (!items_[i].sprite) continue;
    std::optional<int> from = drawables_[items_[i].index].sprite->layeredFrom();
    if (!from) continue;
    size_t s = 0;
    while (s < i && items_[s].order < *from) ++s;
    startOf[i] = s;
    last = i;
    if (s < i) layerAt[s] = true;
  }
  std::vector<size_t> layers;  // start of each open layer, bottom first
  for (size_t i = 0; i < items_.size(); ++i) {
    if (i <= last && layerAt[i]) {
      backend_.pushLayer();
      layers.push_back(i);
    }
    const Item& item = items_[i];
    const SpriteRenderer* r = item.sprite ? drawables_[item.index].sprite : nullptr;
    if (r && r->layeredFrom()) {
      TextureRef t;
      Vec2 px[4];
      int count = int(std::count_if(layers.begin(), layers.end(), [&](size_t s) { return s >= startOf[i]; }));
      if (startOf[i] < i && count > 0 && spriteQuad(e, drawables_[item.index], t, px)) {
        Tint tint = toTint(drawables_[item.index].color);
        r->cutsFrom ? backend_.eraseLayers(count, t, px, tint) : backend_.paintLayers(count, t, px, tint);
      }
    } else {
      drawItem(e, item);
    }
    if (i == last && !layers.empty()) {
      backend_.flattenLayers();
      layers.clear();
    }
  }
}

void SceneDraw::draw(Engine& engine, const ViewRect& view) { drawAround(engine, view, Around{}); }

void SceneDraw::drawAround(Engine& engine, const ViewRect& view, const Around& around) {
  uploadsThisDraw_ = 0;
  followScene(engine);
  camera_ = &engine.camera;
  view_ = view;
  particles_.clear();
  engine.drawList(drawables_, &particles_);
  if (around.outW > 0) drawBars(engine, view, around);
  backend_.beginView(view, kViewClear);
  std::stable_sort(particles_.begin(), particles_.end(),
                   [](const ParticleDraw& a, const ParticleDraw& b) { return a.order < b.order; });
  // Effects go above every sprite of their sorting order and below the rest.
  items_.clear();
  bool cutOuts = false;
  size_t next = 0;
  for (size_t i = 0; i < drawables_.size(); ++i) {
    const Drawable& d = drawables_[i];
    for (; next < particles_.size() && particles_[next].order < d.order; ++next)
      items_.push_back({false, next, particles_[next].order});
    items_.push_back({true, i, d.order});
    cutOuts = cutOuts || d.sprite->layeredFrom().has_value();
  }
  for (; next < particles_.size(); ++next) items_.push_back({false, next, particles_[next].order});

  if (cutOuts)
    drawWithCutOuts(engine);
  else
    for (const Item& item : items_) drawItem(engine, item);
  backend_.endView();
  // A frame that had to upload its own art reads nothing ahead.
  if (uploadsThisDraw_ == 0) readAhead();
}

PictureLevel drawRegion(Engine& engine, Vec2 from, Vec2 to, int width, int height) {
  SoftDraw soft(width, height);
  {
    SceneDraw walk(soft);
    const Camera& c = engine.camera;
    Vec2 a = c.worldToScreen({from.x, from.y, 0}), b = c.worldToScreen({to.x, to.y, 0});
    float across = std::fabs(b.x - a.x);
    ViewRect v;
    v.scale = across > 0 ? float(width) / across : 1;
    // The view's corner lies where the region's top-left corner comes to 0, 0.
    v.x = int(std::lround(-std::min(a.x, b.x) * v.scale));
    v.y = int(std::lround(-(c.screenSize.y - std::max(a.y, b.y)) * v.scale));
    v.w = int(std::lround(c.screenSize.x * v.scale));
    v.h = int(std::lround(c.screenSize.y * v.scale));
    walk.draw(engine, v);
  }
  return soft.picture();
}

void SceneDraw::drawBars(Engine& engine, const ViewRect& view, const Around& around) {
  const int outW = around.outW, outH = around.outH;
  // Only the bars are filled: the view's own background covers the rest.
  std::vector<ViewRect> bars;
  auto bar = [&](int x, int y, int w, int h) {
    if (w > 0 && h > 0) bars.push_back({x, y, w, h, view.scale});
  };
  bar(0, 0, outW, view.y);
  bar(0, view.y + view.h, outW, outH - view.y - view.h);
  bar(0, view.y, view.x, view.h);
  bar(view.x + view.w, view.y, outW - view.x - view.w, view.h);
  if (bars.empty()) return;
  const GameObject* o = engine.findAny(around.background);
  const SpriteRenderer* look = o && o->activeInHierarchy() ? o->get<SpriteRenderer>() : nullptr;
  TextureRef t;
  Vec2 px[4];
  Tint tint{};
  bool found = false;
  for (const Drawable& d : drawables_) {
    if (d.sprite != look) continue;
    found = spriteQuad(engine, d, t, px);
    tint = toTint(d.color);
    break;
  }
  if (found) {
    // Output pixels, then as much larger about the view's centre as it
    // takes to reach every edge of the output.
    float cx = view.x + view.w / 2.f, cy = view.y + view.h / 2.f, grow = 1;
    float lo[2] = {1e9f, 1e9f}, hi[2] = {-1e9f, -1e9f};
    for (Vec2& p : px) {
      p = {p.x + view.x - cx, p.y + view.y - cy};
      lo[0] = std::min(lo[0], p.x), hi[0] = std::max(hi[0], p.x);
      lo[1] = std::min(lo[1], p.y), hi[1] = std::max(hi[1], p.y);
    }
    const float reach[2][2] = {{-cx, outW - cx}, {-cy, outH - cy}};
    for (int axis = 0; axis < 2; ++axis) {
      if (lo[axis] < 0) grow = std::max(grow, reach[axis][0] / lo[axis]);
      if (hi[axis] > 0) grow = std::max(grow, reach[axis][1] / hi[axis]);
    }
    for (Vec2& p : px) p = {cx + p.x * grow, cy + p.y * grow};
  }
  for (const ViewRect& b : bars) {
    backend_.beginView(b, around.clear);
    if (found) {
      Vec2 in[4];
      for (int i = 0; i < 4; ++i) in[i] = {px[i].x - b.x, px[i].y - b.y};
      backend_.drawQuad(t, in, tint);
    }
    backend_.endView();
  }
}

}  // namespace platform
