#include "platform/sdl/scene_renderer.h"

#include <algorithm>
#include <cmath>

namespace platform::sdl {

namespace {

constexpr float kDegrees = 180.f / 3.14159265f;

Uint8 channel(float v) { return Uint8(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); }
SDL_FPoint minus(SDL_FPoint a, SDL_FPoint b) { return {a.x - b.x, a.y - b.y}; }
float length(SDL_FPoint v) { return std::hypot(v.x, v.y); }

// Angles a hair off a right angle (rounding in the transforms) are taken as
// the right angle, so that upright sprites take the plain copy path.
double snapAngle(double a) {
  double r = std::round(a / 90.0) * 90.0;
  return std::abs(a - r) < 1e-3 ? r : a;
}

}  // namespace

SDL_Color toSdl(Color c) { return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)}; }

SceneRenderer::SceneRenderer(SDL_Renderer* renderer) : renderer_(renderer) {}

SceneRenderer::~SceneRenderer() { releaseAll(); }

void SceneRenderer::releaseAll() {
  for (auto& [_, t] : textures_) release(t);
  textures_.clear();
  engine_ = nullptr;
}

void SceneRenderer::release(Texture& t) {
  for (SDL_Texture* level : t.levels) SDL_DestroyTexture(level);
  t.levels.clear();
}

void SceneRenderer::followScene(Engine& e) {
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
  // later step); the rest goes. Everything is uploaded on its first draw, so
  // what the scene shows comes in with its first frame and nothing that is
  // never drawn costs memory.
  std::set<std::string> named;
  e.forEachObject([&](GameObject& o) {
    auto want = [&](const std::string& sprite) {
      if (const SpriteInfo* info = e.sprites.find(sprite)) named.insert(e.generatedDir() + "/" + info->image);
    };
    if (auto* r = o.get<SpriteRenderer>()) want(r->sprite());
    if (auto* a = o.get<SpriteAnimator>())
      if (const AnimClip* c = a->clip(a->defaultClip()))
        for (auto& f : c->frames) want(f);
    if (auto* p = o.get<ParticleSystem>())
      if (auto it = e.particlePresets.find(p->preset); it != e.particlePresets.end()) want(it->second.sprite);
  }, true);
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (named.count(it->first)) {
      ++it;
      continue;
    }
    release(it->second);
    it = textures_.erase(it);
  }
}

const SceneRenderer::Texture& SceneRenderer::load(Engine& e, const SpriteInfo& info) {
  std::string path = e.generatedDir() + "/" + info.image;
  if (auto it = textures_.find(path); it != textures_.end()) return it->second;
  Texture& t = textures_[path];
  std::string error;
  // The texture format's bytes in memory, so levels upload as they are made.
  static_assert(kTextureFormat == SDL_PIXELFORMAT_BGRA32, "a little-endian texture format");
  bool decoded = decodePicture(path, ByteOrder::Bgra, error, [&](const PictureLevel& l) {
    SDL_Texture* tex = SDL_CreateTexture(renderer_, kTextureFormat, SDL_TEXTUREACCESS_STATIC, l.width, l.height);
    if (!tex) return false;
    if (t.levels.empty()) t.width = l.width, t.height = l.height;
    SDL_UpdateTexture(tex, nullptr, l.pixels.data(), l.width * 4);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    t.levels.push_back(tex);
    return true;
  });
  if (!decoded) {
    if (reported_.insert(info.name).second) e.log.error("Missing image for sprite \"" + info.name + "\": " + error);
    return t;
  }
  if (t.levels.empty() && reported_.insert(info.name).second)
    e.log.error("Missing image for sprite \"" + info.name + "\": " + path + ": " + SDL_GetError());
  return t;
}

SDL_Texture* SceneRenderer::pick(const Texture& t, float across, float up) {
  if (t.levels.empty()) return nullptr;
  int n = int(t.levels.size());
  // The sharper of the two directions decides, so a squashed sprite stays crisp.
  int level = std::min(pictureLevel(n, float(t.width), across), pictureLevel(n, float(t.height), up));
  return t.levels[size_t(level)];
}

SDL_FPoint SceneRenderer::toPixels(Vec3 world) const {
  Vec2 p = viewToRect(view_, camera_->screenSize, camera_->worldToScreen(world));
  return {p.x, p.y};
}

void SceneRenderer::drawQuad(SDL_Texture* t, const SDL_FPoint px[4], SDL_Color c) {
  SDL_FPoint across = minus(px[1], px[0]), up = minus(px[3], px[0]);
  float w = length(across), h = length(up);
  if (w < 1e-3f || h < 1e-3f) return;
  if (std::abs(across.x * up.x + across.y * up.y) <= 1e-3f * w * h) {
    // A rectangle, turned or mirrored: the copy path filters on every
    // renderer, the software one included.
    double angle = snapAngle(std::atan2(double(across.y), double(across.x)) * kDegrees);
    // Pixel rows run downwards, so an unmirrored sprite has "up" turning
    // anticlockwise from "across".
    bool mirrored = across.x * up.y - across.y * up.x > 0;
    SDL_FRect r{(px[0].x + px[2].x - w) / 2, (px[0].y + px[2].y - h) / 2, w, h};
    SDL_SetTextureColorMod(t, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(t, c.a);
    if (angle == 0 && !mirrored)
      SDL_RenderCopyF(renderer_, t, nullptr, &r);
    else
      SDL_RenderCopyExF(renderer_, t, nullptr, &r, angle, nullptr, mirrored ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
    return;
  }
  // Sheared by a parent's uneven scale: two triangles.
  static const SDL_FPoint uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
  static const int indices[6] = {0, 1, 2, 0, 2, 3};
  SDL_Vertex v[4];
  for (int i = 0; i < 4; ++i) v[i] = {px[i], c, uv[i]};
  SDL_SetTextureColorMod(t, 255, 255, 255);
  SDL_SetTextureAlphaMod(t, 255);
  SDL_RenderGeometry(renderer_, t, v, 4, indices, 6);
}

void SceneRenderer::drawSprite(Engine& e, const Drawable& d) {
  const SpriteInfo* info = e.sprites.find(d.sprite->sprite());
  if (!info) return;
  SDL_FPoint px[4];
  for (int i = 0; i < 4; ++i) px[i] = toPixels(d.corners[i]);
  if (SDL_Texture* t = pick(load(e, *info), length(minus(px[1], px[0])), length(minus(px[3], px[0]))))
    drawQuad(t, px, toSdl(d.color));
}

void SceneRenderer::drawParticles(Engine& e, const ParticleDraw& p) {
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
    SDL_Texture* t = pick(tex, q.size * scale, q.size * aspect * scale);
    if (!t) return;
    float hw = q.size / 2, hh = hw * aspect, a = q.angle / kDegrees;
    float c = std::cos(a), s = std::sin(a);
    const float local[4][2] = {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}};
    SDL_FPoint px[4];
    for (int i = 0; i < 4; ++i)
      px[i] = toPixels(q.pos + Vec3{local[i][0] * c - local[i][1] * s, local[i][0] * s + local[i][1] * c, 0});
    drawQuad(t, px, toSdl(q.color));
  }
}

void SceneRenderer::draw(Engine& engine, const ViewRect& view) {
  followScene(engine);
  camera_ = &engine.camera;
  view_ = view;
  SDL_Rect area{view.x, view.y, view.w, view.h}, local{0, 0, view.w, view.h};
  SDL_RenderSetViewport(renderer_, &area);
  SDL_RenderSetClipRect(renderer_, &local);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, kViewClear.r, kViewClear.g, kViewClear.b, kViewClear.a);
  SDL_RenderFillRect(renderer_, &local);

  particles_.clear();
  engine.drawList(drawables_, &particles_);
  std::stable_sort(particles_.begin(), particles_.end(),
                   [](const ParticleDraw& a, const ParticleDraw& b) { return a.order < b.order; });
  // Effects go above every sprite of their sorting order and below the rest.
  size_t next = 0;
  for (const Drawable& d : drawables_) {
    while (next < particles_.size() && particles_[next].order < d.order) drawParticles(engine, particles_[next++]);
    drawSprite(engine, d);
  }
  while (next < particles_.size()) drawParticles(engine, particles_[next++]);

  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_RenderSetViewport(renderer_, nullptr);
}

}  // namespace platform::sdl
