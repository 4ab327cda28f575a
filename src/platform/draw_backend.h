#pragma once
// What a backend offers for drawing: textures made from pixels, textured
// quads with a tint, and transparent layers for cut-outs. The core's scene
// walk (platform/draw.h) is the only caller; game code never sees this.
#include <string>

#include "platform/math.h"
#include "platform/picture.h"
#include "platform/view.h"

namespace platform {

struct BackendTexture;  // the backend's own, behind a pointer
using TextureRef = BackendTexture*;

struct Tint {
  unsigned char r = 255, g = 255, b = 255, a = 255;
};

class DrawBackend {
 public:
  virtual ~DrawBackend() = default;

  // The byte order makeTexture takes.
  virtual ByteOrder pixelOrder() const = 0;
  // Four bytes a pixel, straight alpha, rows top to bottom. Null (and
  // `error` set) when it cannot be made.
  virtual TextureRef makeTexture(int width, int height, const unsigned char* pixels, std::string& error) = 0;
  virtual void freeTexture(TextureRef t) = 0;

  // Drawing goes into `view` of the output, which is filled with `clear`;
  // quad corners are then in pixels from the view's top-left corner.
  virtual void beginView(const ViewRect& view, Tint clear) = 0;
  // Corners bottom-left, bottom-right, top-right, top-left of the picture.
  virtual void drawQuad(TextureRef t, const Vec2 corners[4], Tint tint) = 0;
  virtual void endView() = 0;

  // Cut-outs. pushLayer: what is drawn next goes into a new transparent
  // layer over the others. eraseLayers: the quad's alpha takes away that
  // share of colour and alpha in each of the `count` topmost layers.
  // paintLayers: the quad is drawn onto each of the `count` topmost layers
  // where it already has something, its alpha left as it is.
  // flattenLayers: every layer is put onto the view, bottom first.
  virtual void pushLayer() = 0;
  virtual void eraseLayers(int count, TextureRef t, const Vec2 corners[4], Tint tint) = 0;
  virtual void paintLayers(int count, TextureRef t, const Vec2 corners[4], Tint tint) = 0;
  virtual void flattenLayers() = 0;

  // Shows what was drawn (a window); nothing for a picture in memory.
  virtual void present() = 0;
};

}  // namespace platform
