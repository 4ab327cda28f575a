#pragma once
// Eating the served sweet: each tap on it takes a bite (a bite mark that
// cuts the sweet away where it lies, crumbs, a crunch, and after the first
// bite the buttons to make it whole again and to go back grow in). The
// serving step adds BiteInput and BiteMarks to the background "Bg"; `Re` of
// the final scene removes the marks under "Container" again.
//
// The sweet is what a bite cuts: the sprites drawn from the "DepthMask"
// template's `cutsFrom` order up to below its own order. Only a tap on what
// is still to be seen of it bites; a tap in the air beside it, or in a hole
// already bitten, does nothing.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "components/drag_frame.h"

namespace components {

// What is left of the sweet, measured on a grid of small world cells: the
// cells its sprites' own pixels cover, and of those the ones no bite has cut.
struct SweetCover {
  Box area{};         // the grid's extent in the world
  float cell = 0.05f;  // a cell's side, world units
  int across = 0, up = 0;
  std::vector<unsigned char> sweet;  // 1 where the sweet shows
  std::vector<unsigned char> left;   // 1 where it shows and is not bitten
  int sweetCells = 0, leftCells = 0;

  bool showsAt(float x, float y) const;
  float fractionLeft() const { return sweetCells ? float(leftCells) / float(sweetCells) : 1.f; }
};

// The eating mask: where the bite marks are made.
class BiteMarks : public platform::Component {
 public:
  SUGARPLUM_TYPE()
  static void describe(platform::TypeBuilder<BiteMarks>& t);
  float askedX = 0, askedY = 0;  // the last bite asked for

  // Once, when less than this share of the sweet is left.
  static constexpr float kAllGone = 0.05f;
  DragEvent allGone;

  void start() override;
  void update() override;
  // A bite at world (x, y): a copy of "DepthMask" under "Container", crumbs
  // and a crunch, when the point is on what is still to be seen of the
  // sweet. True when it bit.
  bool bite(float x, float y);
  // The share of the sweet's pixels on the screen left: 1 before the first
  // bite (and while none of it is in view).
  float left() const { return left_; }
  // Measures the sweet again from what is drawn now.
  const SweetCover& measure();

 private:
  // A picture's alpha at a size that suits the grid, kept for the scene.
  struct Alpha {
    int width = 0, height = 0;
    std::vector<unsigned char> a;
  };
  const Alpha& alphaOf(const std::string& sprite);
  // Bites only: the rest goes with the bite that leaves it.
  void checkAllGone();
  // The last of it goes at once, under one cut as big as the sweet, so no
  // scrap of it is left in the air.
  void eatTheRest();
  // So do the small scraps a bite cuts off from the rest of their piece.
  void eatScraps();
  // A copy of the bite grown to cover `box` (world).
  void cutOver(const Box& box);
  void dropWhatSatOnEaten();

  // Each sprite of the sweet at the last measure, with the cells it covers.
  struct Part {
    const GameObject* object;
    std::vector<size_t> cells;
  };
  std::vector<Part> parts_;
  // What went with what it sat on, and its alpha, until `Re`.
  std::vector<std::pair<platform::ObjectRef, float>> hidden_;

  SweetCover cover_;
  float left_ = 1;
  bool gone_ = false;
  size_t marksSeen_ = 0;  // "Container"'s children at the last measure
  std::map<std::string, Alpha> alpha_;
};

// The bite input: a finger down on the sweet takes a bite there.
class BiteInput : public platform::Component {
 public:
  SUGARPLUM_TYPE()
  Vec3 touchedAt{};              // the finger's world position at the last tap
  bool lastBiteOnSweet = false;  // whether that tap bit; set before `bitten`
  DragEvent bitten;              // after every tap
  // Its own mask maker: bite() needs nothing of the object it sits on. These
  // are the marks that bite: ask them what is left, and listen to allGone.
  std::shared_ptr<BiteMarks> marks = std::make_shared<BiteMarks>();

  void update() override;
  void onPointerDown() override;
  void onPointerUp() override;
};

}  // namespace components
