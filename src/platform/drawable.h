#pragma once
// What the renderer needs of one frame, in draw order (Engine::drawList).
#include "platform/math.h"
#include "platform/sprite.h"

namespace platform {

class ParticleSystem;
struct ParticlePreset;

struct Drawable {
  const GameObject* object;
  const SpriteRenderer* sprite;
  Vec3 corners[4];  // world: bottom-left, bottom-right, top-right, top-left
  Color color;
  int order;
  float depth;
};
struct ParticleDraw {
  const ParticleSystem* system;
  const ParticlePreset* preset;
  int order;
};

}  // namespace platform
