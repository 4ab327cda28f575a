// The parents' gate asks afresh each time it opens.
#include "frame/parents_gate.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>

#include "platform/engine.h"

namespace frame {
namespace {

// Over many openings every digit is asked and the keys stand in ever new
// orders, yet each time all nine are there, one on each of the nine places.
// A child who learnt where a grown-up tapped learnt nothing for next time.
TEST(ParentsGate, AsksForAnyDigitOverTheKeysInANewOrderEachTime) {
  platform::Engine e("/nonexistent", "/nonexistent");
  for (int d = 1; d <= 9; ++d) e.sprites.add({"gate-ask-" + std::to_string(d), "art/a.png", {4.4f, 0.8f}});
  std::set<std::string> asked;
  std::set<std::map<std::pair<float, float>, std::string>> layouts;
  constexpr int kOpenings = 60;
  for (int i = 0; i < kOpenings; ++i) {
    askParents(nullptr);
    platform::GameObject* gate = e.find("ParentsGate");
    ASSERT_TRUE(gate);
    asked.insert(gate->findChild("GateRequest")->get<platform::SpriteRenderer>()->sprite());
    std::map<std::pair<float, float>, std::string> layout;
    for (int d = 1; d <= 9; ++d) {
      platform::GameObject* key = gate->findChild("GateKey" + std::to_string(d));
      ASSERT_TRUE(key) << d;
      layout[{key->localPosition().x, key->localPosition().y}] = key->name();
    }
    EXPECT_EQ(layout.size(), 9u) << "two keys on one place";
    layouts.insert(layout);
    e.destroy(gate);
    e.frame();
  }
  EXPECT_EQ(asked.size(), 9u);
  EXPECT_GT(layouts.size(), size_t(kOpenings * 9 / 10));
}

}  // namespace
}  // namespace frame
