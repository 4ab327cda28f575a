#pragma once
// The plum friend who eats along in the final scenes. Once the sweet is
// served (the serving step makes "Bg" edible) it hops in beside the plate,
// keeps its eyes on the child's finger, chews and smacks its lips after
// each bite that lands on the sweet, and cheers when the sweet is all gone,
// setting off the celebration: confetti and a fanfare ("Party"), a shine
// on the plate ("Shine"), and the end buttons bouncing forward.
//
// Any screen can show it: take the library's "Friend" with `eatsAlong`
// false and a scale of its own, and call cheer() or point() as it needs.
// At rest it leaves its place and size to the screen; a chew or a cheer
// squashes and hops it about where it stood when it began.
#include "components/drag_frame.h"

namespace components {

class BiteInput;

class Friend : public platform::Component {
 public:
  SUGARPLUM_TYPE()
  static void describe(platform::TypeBuilder<Friend>& t);
  bool eatsAlong = true;   // waits for the served sweet and eats along
  Vec3 lookAt{0, 0.5f, 0};  // where it looks before any finger came
  float size = 0.85f;       // the scale it hops in to

  enum class Mood { Rest, Chewing, Smacking, Cheering, Pointing };
  Mood mood() const { return mood_; }

  void start() override;
  void update() override;
  void onDestroy() override;
  // A mouthful: a few chews, then a smack of the lips.
  void chew();
  // Arms up, a hop and a happy shout.
  void cheer();
  // One arm held out toward a world point, until the next mood.
  void point(Vec3 at);

 private:
  GameObject* part(const char* name) const;
  void setMouth(const char* sprite);
  void setArms(float left, float right, float seconds);
  void play(const char* sound);
  void comeIn(BiteInput& input);
  void bitten();
  void allGone();
  void celebrate();
  void follow();

  Mood mood_ = Mood::Rest;
  float moodTime_ = 0;  // seconds in the current mood
  bool seated_ = false;  // in its place: squash and hop are its own
  bool moving_ = false;  // squashed or hopping last frame
  Vec3 seatScale_{1, 1, 1};
  Vec3 seatPos_{};
  bool fingerSeen_ = false;
  std::weak_ptr<BiteInput> input_;
  DragEvent::Callback onBite_, onGone_;
};

}  // namespace components
