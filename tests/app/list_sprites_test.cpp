// The sprite names a scene may write: the whole catalogue, or through a
// scene's sprite scope, where the scope's sprite stands in for a plain one
// of the same name and its full names are not repeated.
#include <gtest/gtest.h>

#include "app/app.h"

namespace app {
namespace {

TEST(ListSprites, NamesAsTheSceneWritesThemWithTheirSizes) {
  platform::SpriteCatalogue sprites;
  sprites.add({"Shape1", "art/Shape1.png", {1, 1}});
  sprites.add({"gummy.Shape1", "art/gummy.Shape1.png", {2, 0.5f}});
  sprites.add({"gummy.Flavor1", "art/gummy.Flavor1.png", {2.6f, 0.56f}});
  sprites.add({"bg", "art/bg.png", {6, 10}});
  EXPECT_EQ(listSprites(sprites, ""),
            "Shape1  1 x 1\n"
            "bg  6 x 10\n"
            "gummy.Flavor1  2.6 x 0.56\n"
            "gummy.Shape1  2 x 0.5\n");
  EXPECT_EQ(listSprites(sprites, "gummy"),
            "Flavor1  2.6 x 0.56  (gummy.Flavor1)\n"
            "Shape1  2 x 0.5  (gummy.Shape1)\n"
            "bg  6 x 10\n");
}

}  // namespace
}  // namespace app
