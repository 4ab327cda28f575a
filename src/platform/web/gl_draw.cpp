/*
 * Draws textured quads through one shader program and one four-vertex buffer, which the
 * constructor binds and later calls rely on staying bound. A frame sets the output size, clears
 * the canvas, begins the view, draws and ends the view. In between, pushed layers redirect the
 * quads into textures the size of the view; erasing and painting change the topmost open ones, and
 * flattening blends them onto the canvas from the first pushed to the last. The current view and
 * the number of open layers steer all of this.
 */
#include "platform/web/gl_draw.h"

#include <algorithm>

namespace platform::web {

namespace {

// Positions are view pixels counted from the top left, so y is flipped: in a view 400 by 800, (0,
// 0) becomes (-1, 1) and (400, 800) becomes (1, -1).
const char* kVertex = R"(#version 300 es
in vec2 pos;
in vec2 uv;
uniform vec2 size;
out vec2 st;
void main() {
  st = uv;
  gl_Position = vec4(pos.x / size.x * 2.0 - 1.0, 1.0 - pos.y / size.y * 2.0, 0.0, 1.0);
})";

// With premultiply at 0 the colour leaves straight; at 1 it is scaled by its own alpha, for
// blending that doesn't do so itself.
const char* kFragment = R"(#version 300 es
precision mediump float;
in vec2 st;
uniform sampler2D tex;
uniform vec4 tint;
uniform float premultiply;
out vec4 colour;
void main() {
  colour = texture(tex, st) * tint;
  colour.rgb *= mix(1.0, colour.a, premultiply);
})";

// Picture rows are uploaded top first; a layer's rows come bottom first.
const float kPictureUv[8] = {0, 1, 1, 1, 1, 0, 0, 0};
const float kLayerUv[8] = {0, 0, 1, 0, 1, 1, 0, 1};

GLuint compile(GLenum kind, const char* text) {
  GLuint s = glCreateShader(kind);
  glShaderSource(s, 1, &text, nullptr);
  glCompileShader(s);
  return s;
}

// A texture reference is the GL name stored in a pointer's bits, never an address to follow.
GLuint id(TextureRef t) { return GLuint(reinterpret_cast<uintptr_t>(t)); }

void blendOver() { glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA); }

}  // namespace

GlDraw::GlDraw() {
  program_ = glCreateProgram();
  glAttachShader(program_, compile(GL_VERTEX_SHADER, kVertex));
  glAttachShader(program_, compile(GL_FRAGMENT_SHADER, kFragment));
  // Locations take effect at linking, so they are bound before it; the attribute pointers below
  // count on 0 and 1.
  glBindAttribLocation(program_, 0, "pos");
  glBindAttribLocation(program_, 1, "uv");
  glLinkProgram(program_);
  glUseProgram(program_);
  tintAt_ = glGetUniformLocation(program_, "tint");
  sizeAt_ = glGetUniformLocation(program_, "size");
  premultiplyAt_ = glGetUniformLocation(program_, "premultiply");
  glUniform1f(premultiplyAt_, 0);
  glUniform1i(glGetUniformLocation(program_, "tex"), 0);
  glGenVertexArrays(1, &vao_);
  glBindVertexArray(vao_);
  glGenBuffers(1, &buffer_);
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  // Room for four vertices of x, y, u, v, which each quad overwrites.
  glBufferData(GL_ARRAY_BUFFER, 16 * sizeof(float), nullptr, GL_STREAM_DRAW);
  glEnableVertexAttribArray(0);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), nullptr);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), reinterpret_cast<void*>(2 * sizeof(float)));
  glEnable(GL_BLEND);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
}

GlDraw::~GlDraw() {
  releaseLayers();
  glDeleteBuffers(1, &buffer_);
  glDeleteVertexArrays(1, &vao_);
  glDeleteProgram(program_);
}

void GlDraw::releaseLayers() {
  for (Layer& l : layers_) {
    glDeleteFramebuffers(1, &l.fbo);
    glDeleteTextures(1, &l.tex);
  }
  layers_.clear();
  open_ = 0;
}

void GlDraw::clearOutput(Tint c) {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // A scissor left on would confine the clear to its box and leave the letterbox unfilled.
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, outW_, outH_);
  glClearColor(c.r / 255.f, c.g / 255.f, c.b / 255.f, 1);
  glClear(GL_COLOR_BUFFER_BIT);
}

TextureRef GlDraw::makeTexture(int width, int height, const unsigned char* pixels, std::string& error) {
  GLuint t = 0;
  glGenTextures(1, &t);
  if (!t) return error = "no texture could be made", nullptr;
  glBindTexture(GL_TEXTURE_2D, t);
  // GL's default minifying filter expects mipmaps, and none are made here.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  return reinterpret_cast<TextureRef>(uintptr_t(t));
}

void GlDraw::freeTexture(TextureRef t) {
  GLuint g = id(t);
  glDeleteTextures(1, &g);
}

void GlDraw::target(int layer) {
  if (layer < 0) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // For example, an output 1000 high with a view at y 100 and 700 high starts 200 rows from the
    // bottom.
    int y = outH_ - view_.y - view_.h;  // GL counts rows from the bottom
    glViewport(view_.x, y, view_.w, view_.h);
    glScissor(view_.x, y, view_.w, view_.h);
    glEnable(GL_SCISSOR_TEST);
  } else {
    glBindFramebuffer(GL_FRAMEBUFFER, layers_[size_t(layer)].fbo);
    glViewport(0, 0, view_.w, view_.h);
    glDisable(GL_SCISSOR_TEST);
  }
  glUniform2f(sizeAt_, float(view_.w), float(view_.h));
}

void GlDraw::beginView(const ViewRect& view, Tint clear) {
  view_ = view;
  open_ = 0;
  // This also turns the scissor on, so the clear below stays inside the view.
  target(-1);
  glClearColor(clear.r / 255.f, clear.g / 255.f, clear.b / 255.f, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  blendOver();
}

void GlDraw::endView() {
  glDisable(GL_SCISSOR_TEST);
  // Layers stay while bites are on screen; a view without any frees them.
  if (!layered_) releaseLayers();
  layered_ = false;
}

void GlDraw::quad(GLuint tex, const Vec2 corners[4], const float uv[8], Tint tint) {
  float v[16];
  for (int i = 0; i < 4; ++i) {
    v[i * 4] = corners[i].x, v[i * 4 + 1] = corners[i].y;
    v[i * 4 + 2] = uv[i * 2], v[i * 4 + 3] = uv[i * 2 + 1];
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, sizeof v, v);
  glUniform4f(tintAt_, tint.r / 255.f, tint.g / 255.f, tint.b / 255.f, tint.a / 255.f);
  glBindTexture(GL_TEXTURE_2D, tex);
  glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
}

void GlDraw::drawQuad(TextureRef t, const Vec2 corners[4], Tint tint) { quad(id(t), corners, kPictureUv, tint); }

void GlDraw::pushLayer() {
  layered_ = true;
  if (layers_.size() <= open_) layers_.resize(open_ + 1);
  Layer& l = layers_[open_];
  // Textures are kept between frames and get new storage only when the view's size changes; a new
  // layer, at 0 by 0, takes this path too.
  if (l.w != view_.w || l.h != view_.h) {
    if (!l.tex) glGenTextures(1, &l.tex), glGenFramebuffers(1, &l.fbo);
    glBindTexture(GL_TEXTURE_2D, l.tex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, view_.w, view_.h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // A layer is drawn back at its own size, texel for pixel, so no smoothing is needed.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, l.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, l.tex, 0);
    l.w = view_.w, l.h = view_.h;
  }
  target(int(open_++));
  glClearColor(0, 0, 0, 0);
  glClear(GL_COLOR_BUFFER_BIT);
}

void GlDraw::eraseLayers(int count, TextureRef t, const Vec2 corners[4], Tint tint) {
  // Counted from the top: with three layers open, a count of 1 touches only index 2, and a count
  // of 5 touches all three.
  count = std::min(count, int(open_));
  if (count <= 0) return;
  // Colour and alpha shrink together, so the layer stays premultiplied: erasing at alpha 0.25
  // leaves 0.75 of both.
  glBlendFuncSeparate(GL_ZERO, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE_MINUS_SRC_ALPHA);
  for (size_t i = open_ - size_t(count); i < open_; ++i) {
    target(int(i));
    drawQuad(t, corners, tint);
  }
  blendOver();
  // Later quads go on landing in the top layer.
  target(int(open_ - 1));
}

// Straight colour goes in premultiplied, as much as the layer is there; the
// layer's alpha stays.
void GlDraw::paintLayers(int count, TextureRef t, const Vec2 corners[4], Tint tint) {
  count = std::min(count, int(open_));
  if (count <= 0) return;
  // Red at alpha 0.5 painted on a layer whose alpha is 0.5 adds 1 x 0.5 x 0.5 = 0.25 of red. The
  // shader supplies the first half, since the blend's source factor is taken up by the layer's
  // alpha.
  glBlendFuncSeparate(GL_DST_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
  glUniform1f(premultiplyAt_, 1);
  for (size_t i = open_ - size_t(count); i < open_; ++i) {
    target(int(i));
    drawQuad(t, corners, tint);
  }
  glUniform1f(premultiplyAt_, 0);
  blendOver();
  target(int(open_ - 1));
}

void GlDraw::flattenLayers() {
  target(-1);
  // Layer colour already carries its alpha; multiplying by it again would darken soft edges.
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  float w = float(view_.w), h = float(view_.h);
  const Vec2 whole[4] = {{0, h}, {w, h}, {w, 0}, {0, 0}};
  for (size_t i = 0; i < open_; ++i) quad(layers_[i].tex, whole, kLayerUv, Tint{});
  // Only the count is reset; the textures remain for the next push.
  open_ = 0;
  blendOver();
}

}  // namespace platform::web
