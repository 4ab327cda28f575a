#include "components/eating.h"

#include <algorithm>
#include <cmath>

#include "frame/game.h"
#include "platform/picture.h"

namespace components {

namespace {

// Pixels per world unit the sweet's pictures are read at: a few to a cell.
constexpr float kReadDensity = 40;
// At most this many cells a side, whatever the sweet's size.
constexpr int kMaxCells = 400;
// A scrap: a piece under this share of the sweet, cut off by bites from a
// piece at least four times as big (the last tip of a gummy is one).
constexpr float kScrap = 0.03f;

// The 4-connected pieces of the cells set in `cells`: each cell's piece
// (-1 for none), and each piece's size.
struct Pieces {
  std::vector<int> of;
  std::vector<int> size;
};
Pieces piecesOf(const std::vector<unsigned char>& cells, int across, int up) {
  Pieces p{std::vector<int>(cells.size(), -1), {}};
  std::vector<size_t> todo;
  for (size_t start = 0; start < cells.size(); ++start) {
    if (!cells[start] || p.of[start] >= 0) continue;
    int id = int(p.size.size());
    p.size.push_back(0);
    todo.assign(1, start);
    p.of[start] = id;
    while (!todo.empty()) {
      size_t c = todo.back();
      todo.pop_back();
      ++p.size[size_t(id)];
      int i = int(c % size_t(across)), j = int(c / size_t(across));
      const int next[4][2] = {{i - 1, j}, {i + 1, j}, {i, j - 1}, {i, j + 1}};
      for (auto& n : next) {
        if (n[0] < 0 || n[1] < 0 || n[0] >= across || n[1] >= up) continue;
        size_t k = size_t(n[1]) * size_t(across) + size_t(n[0]);
        if (cells[k] && p.of[k] < 0) p.of[k] = id, todo.push_back(k);
      }
    }
  }
  return p;
}

const platform::SpriteRenderer* spriteOf(const GameObject* o) { return o ? o->get<platform::SpriteRenderer>() : nullptr; }

bool under(const GameObject* o, const GameObject* parent) {
  for (; o; o = o->parent())
    if (o == parent) return true;
  return false;
}

}  // namespace

bool SweetCover::showsAt(float x, float y) const {
  int i = int(std::floor((x - area.minX) / cell)), j = int(std::floor((y - area.minY) / cell));
  return i >= 0 && j >= 0 && i < across && j < up && left[size_t(j) * across + i];
}

void BiteMarks::describe(platform::TypeBuilder<BiteMarks>& t) {
  t.field("xay", &BiteMarks::askedX);
  t.field("yay", &BiteMarks::askedY);
}

void BiteMarks::start() { game::tweens().init(); }

// `Re` takes every mark away at once: the sweet is whole again, and can be
// eaten up again.
void BiteMarks::update() {
  GameObject* marks = game::find("Container");
  if (!marks || marks->childCount() == marksSeen_) return;
  if (marks->childCount() == 0) {
    for (auto& [ref, alpha] : hidden_)
      if (GameObject* o = ref.get())
        if (auto* r = o->get<platform::SpriteRenderer>()) r->setAlpha(alpha);
    hidden_.clear();
  }
  measure();
  if (left_ >= kAllGone) gone_ = false;
}

const BiteMarks::Alpha& BiteMarks::alphaOf(const std::string& sprite) {
  auto& e = game::engine();
  const platform::SpriteInfo* info = e.sprites.find(sprite);
  std::string key = info ? info->image : "";
  if (auto it = alpha_.find(key); it != alpha_.end()) return it->second;
  Alpha& out = alpha_[key];
  if (!info) return out;
  std::string error;
  // The first level at most a little denser than the grid wants.
  float wanted = kReadDensity * std::max(info->size.x, 0.01f);
  platform::decodePicture(e.generatedDir() + "/" + info->image, platform::ByteOrder::Rgba, error,
                          [&](const platform::PictureLevel& l) {
                            out.width = l.width, out.height = l.height;
                            out.a.resize(size_t(l.width) * l.height);
                            for (size_t i = 0; i < out.a.size(); ++i) out.a[i] = l.pixels[i * 4 + 3];
                            return float(l.width) / 2 >= wanted;
                          });
  if (!error.empty()) game::logWarning("Bites: " + error);
  return out;
}

const SweetCover& BiteMarks::measure() {
  auto& e = game::engine();
  GameObject* marks = game::find("Container");
  marksSeen_ = marks ? marks->childCount() : 0;
  cover_ = SweetCover{};
  const platform::SpriteRenderer* mask = spriteOf(e.findAny("DepthMask"));
  if (!mask || !mask->cutsFrom) {
    left_ = 1;
    return cover_;
  }
  int from = *mask->cutsFrom, to = mask->order();

  std::vector<platform::Drawable> drawn;
  e.drawList(drawn);
  std::vector<const platform::Drawable*> sweet, bites;
  bool any = false;
  Box& area = cover_.area;
  for (const auto& d : drawn) {
    if (d.sprite->cutsFrom) {
      if (under(d.object, marks)) bites.push_back(&d);
      continue;
    }
    if (d.order < from || d.order >= to || d.color.a <= 0.05f) continue;
    sweet.push_back(&d);
    for (const Vec3& c : d.corners) {
      if (!any) area = {c.x, c.x, c.y, c.y}, any = true;
      area = {std::min(area.minX, c.x), std::max(area.maxX, c.x), std::min(area.minY, c.y), std::max(area.maxY, c.y)};
    }
  }
  // Only what is on the screen counts: the sweet the child sees.
  platform::Bounds view = e.camera.visible();
  area = {std::max(area.minX, view.min.x), std::min(area.maxX, view.max.x), std::max(area.minY, view.min.y),
          std::min(area.maxY, view.max.y)};
  if (!any || area.minX >= area.maxX || area.minY >= area.maxY) {
    left_ = 1;
    return cover_;
  }
  float side = std::max(area.maxX - area.minX, area.maxY - area.minY);
  cover_.cell = std::max(cover_.cell, side / kMaxCells);
  cover_.across = std::max(1, int(std::ceil((area.maxX - area.minX) / cover_.cell)));
  cover_.up = std::max(1, int(std::ceil((area.maxY - area.minY) / cover_.cell)));
  cover_.sweet.assign(size_t(cover_.across) * cover_.up, 0);

  // Marks each cell whose centre the picture of `d` covers (more than half
  // its alpha) with `value`.
  auto paint = [&](const platform::Drawable& d, std::vector<unsigned char>& cells, unsigned char value,
                   std::vector<size_t>* covered = nullptr) {
    const Alpha& pic = alphaOf(d.sprite->sprite());
    if (pic.a.empty()) return;
    Vec3 o = d.corners[0], u = d.corners[1] - o, v = d.corners[3] - o;
    float det = u.x * v.y - u.y * v.x;
    if (std::abs(det) < 1e-8f) return;
    float lo[2] = {o.x, o.y}, hi[2] = {o.x, o.y};
    for (const Vec3& c : d.corners)
      lo[0] = std::min(lo[0], c.x), hi[0] = std::max(hi[0], c.x), lo[1] = std::min(lo[1], c.y), hi[1] = std::max(hi[1], c.y);
    int i0 = std::max(0, int((lo[0] - area.minX) / cover_.cell)), i1 = std::min(cover_.across - 1, int((hi[0] - area.minX) / cover_.cell));
    int j0 = std::max(0, int((lo[1] - area.minY) / cover_.cell)), j1 = std::min(cover_.up - 1, int((hi[1] - area.minY) / cover_.cell));
    for (int j = j0; j <= j1; ++j)
      for (int i = i0; i <= i1; ++i) {
        float px = area.minX + (float(i) + 0.5f) * cover_.cell - o.x, py = area.minY + (float(j) + 0.5f) * cover_.cell - o.y;
        float s = (px * v.y - py * v.x) / det, t = (u.x * py - u.y * px) / det;  // across, up the picture
        if (s < 0 || s >= 1 || t < 0 || t >= 1) continue;
        int x = std::min(pic.width - 1, int(s * float(pic.width))), y = std::min(pic.height - 1, int((1 - t) * float(pic.height)));
        if (pic.a[size_t(y) * pic.width + x] <= 127) continue;
        cells[size_t(j) * cover_.across + i] = value;
        if (covered) covered->push_back(size_t(j) * cover_.across + i);
      }
  };
  parts_.clear();
  for (const auto* d : sweet) {
    parts_.push_back({d->object, {}});
    paint(*d, cover_.sweet, 1, &parts_.back().cells);
  }
  cover_.left = cover_.sweet;
  for (const auto* d : bites) paint(*d, cover_.left, 0);
  cover_.sweetCells = int(std::count(cover_.sweet.begin(), cover_.sweet.end(), 1));
  cover_.leftCells = int(std::count(cover_.left.begin(), cover_.left.end(), 1));
  left_ = cover_.fractionLeft();
  return cover_;
}

void BiteMarks::checkAllGone() {
  if (left_ >= kAllGone || gone_ || cover_.sweetCells == 0) return;
  gone_ = true;
  eatTheRest();
  allGone.fire();
}

void BiteMarks::cutOver(const Box& a) {
  auto& e = game::engine();
  GameObject* mask = e.findAny("DepthMask");
  GameObject* marks = game::find("Container");
  const platform::SpriteRenderer* r = spriteOf(mask);
  if (!r || !marks) return;
  platform::Bounds b = r->bounds();
  float markSide = std::max(0.01f, std::min(b.max.x - b.min.x, b.max.y - b.min.y));
  // The mark's solid middle is well over half its side: twice the box's
  // diagonal over the mark's side covers all of the box.
  float grow = 2 * std::hypot(a.maxX - a.minX, a.maxY - a.minY) / markSide;
  GameObject* cut = e.instantiate(*mask, {(a.minX + a.maxX) / 2, (a.minY + a.maxY) / 2, 0}, marks);
  cut->setActive(true);
  Vec3 s = cut->localScale();
  cut->setLocalScale({s.x * grow, s.y * grow, s.z});
}

void BiteMarks::eatTheRest() {
  cutOver(cover_.area);
  measure();
}

void BiteMarks::eatScraps() {
  const SweetCover& c = cover_;
  Pieces whole = piecesOf(c.sweet, c.across, c.up), left = piecesOf(c.left, c.across, c.up);
  std::vector<Box> boxes(left.size.size(), Box{1e9f, -1e9f, 1e9f, -1e9f});
  std::vector<int> from(left.size.size(), 0);  // the size of the whole piece each came from
  for (size_t k = 0; k < c.left.size(); ++k) {
    int id = left.of[k];
    if (id < 0) continue;
    float x = c.area.minX + float(k % size_t(c.across)) * c.cell, y = c.area.minY + float(k / size_t(c.across)) * c.cell;
    Box& b = boxes[size_t(id)];
    b = {std::min(b.minX, x), std::max(b.maxX, x + c.cell), std::min(b.minY, y), std::max(b.maxY, y + c.cell)};
    from[size_t(id)] = whole.size[size_t(whole.of[k])];
  }
  bool ate = false;
  for (size_t id = 0; id < left.size.size(); ++id) {
    int n = left.size[id];
    if (float(n) >= kScrap * float(c.sweetCells) || n * 4 > from[id]) continue;
    cutOver(boxes[id]);
    ate = true;
  }
  if (ate) measure();
}

// Sugar on a gummy, glitter on a donut: a sprite over another of the sweet
// reaches a little past its edge, and that rim would be left in the air
// once the one under it is eaten. It goes when almost none of what it sits
// on is left, and comes back with `Re`.
void BiteMarks::dropWhatSatOnEaten() {
  std::map<const GameObject*, std::pair<size_t, size_t>> count;  // cells drawn, cells left
  for (const Part& p : parts_) {
    auto& [drawn, left] = count[p.object];
    drawn += p.cells.size();
    for (size_t c : p.cells) left += cover_.left[c];
  }
  bool dropped = false;
  for (const Part& p : parts_) {
    const GameObject* under = p.object->parent();
    auto it = under ? count.find(under) : count.end();
    if (it == count.end() || it->second.first == 0) continue;
    if (float(it->second.second) > kScrap * float(it->second.first) || count[p.object].second == 0) continue;
    for (auto& child : under->children())
      if (child.get() == p.object)
        if (auto* r = child->get<platform::SpriteRenderer>()) {
          hidden_.push_back({platform::ObjectRef(child), r->color().a});
          r->setAlpha(0);
          dropped = true;
        }
  }
  if (dropped) measure();
}

bool BiteMarks::bite(float x, float y) {
  askedX = x;
  askedY = y;
  measure();
  if (gone_ || !cover_.showsAt(x, y)) return false;
  auto& e = game::engine();
  // The template may be kept inactive, out of the picture.
  if (GameObject* mask = e.findAny("DepthMask")) {
    GameObject* mark = e.instantiate(*mask, {x, y, 0}, game::find("Container"));
    mark->setActive(true);
  }
  if (GameObject* crumbs = game::find("Crumbs")) {
    crumbs->setPosition({x, y, crumbs->position().z});
    game::playParticles("Crumbs");
  }
  game::playAudio("EatSound");
  game::tweens().scale(game::find("ReEat"), {0.7f, 0.7f, 0.7f}, 1).delay(0.5f).ease(platform::Ease::Linear);
  game::tweens().scale(game::find("Back"), {0.8f, 0.8f, 0.8f}, 1).delay(0.5f).ease(platform::Ease::Linear);
  measure();
  eatScraps();
  dropWhatSatOnEaten();
  checkAllGone();
  return true;
}

void BiteInput::onPointerDown() {
  game::logInfo("EatScript Here");
  touchedAt = fingerInWorld();
  lastBiteOnSweet = marks->bite(touchedAt.x, touchedAt.y);
  game::setCursorVisible(false);
  bitten.fire();
}

void BiteInput::update() { marks->update(); }

void BiteInput::onPointerUp() { game::setCursorVisible(true); }

SUGARPLUM_COMPONENT(BiteMarks, "EatRect")
SUGARPLUM_COMPONENT(BiteInput, "EatScript")

}  // namespace components
