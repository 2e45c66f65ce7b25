/*
 * Checks boxes and rectangles on small shapes whose edges can be worked out by hand. The two types
 * treat edges differently: a box includes all its faces, while a rectangle includes its min edges
 * and leaves out its max edges. Many cases therefore sit exactly on an edge or just past it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "MathTestUtil.h"
#include "engine/math/Bounds.h"
#include "engine/math/Rect.h"

using engine::Bounds;
using engine::Rect;
using engine::Vector2;
using engine::Vector3;
using mathtest::Near;

namespace {

TEST(Bounds, ContainsAndIntersectsIncludeTheFaces) {
  // The constructor takes the centre and the full size, so each face lies half the size away: 4 in
  // y gives -2 to 2.
  const Bounds box({0, 0, 0}, {2, 4, 6});
  EXPECT_EQ(box.min(), (Vector3{-1, -2, -3}));
  EXPECT_EQ(box.max(), (Vector3{1, 2, 3}));
  EXPECT_EQ(box.size(), (Vector3{2, 4, 6}));
  EXPECT_TRUE(box.Contains({1, 2, 3}));
  EXPECT_TRUE(box.Contains({0, 0, 0}));
  EXPECT_FALSE(box.Contains({1.01f, 0, 0}));
  // The box ends at x = 1 and the other spans 1 to 3. Moved to 2.1 below, it starts at 1.1 and
  // misses.
  EXPECT_TRUE(box.Intersects(Bounds({2, 0, 0}, {2, 2, 2})));  // touching faces
  EXPECT_FALSE(box.Intersects(Bounds({2.1f, 0, 0}, {2, 2, 2})));
  EXPECT_TRUE(box.Intersects(Bounds({0, 0, 0}, {0.1f, 0.1f, 0.1f})));  // inside
}

TEST(Bounds, EncapsulateExpandAndSetMinMax) {
  Bounds b({0, 0, 0}, {2, 2, 2});
  // Only the sides the point lies beyond move: max x goes from 1 to 3 and min z from -1 to -2.
  b.Encapsulate(Vector3{3, 0, -2});
  EXPECT_EQ(b.min(), (Vector3{-1, -1, -2}));
  EXPECT_EQ(b.max(), (Vector3{3, 1, 1}));
  b.Encapsulate(Bounds({0, 5, 0}, {1, 1, 1}));
  EXPECT_EQ(b.max().y, 5.5f);
  // The amount is added to the whole size, so each face moves by half of it: min x goes from -1 to
  // -2.
  b.Expand(2.0f);
  EXPECT_EQ(b.min(), (Vector3{-2, -2, -3}));
  Bounds c;
  c.SetMinMax({1, 2, 3}, {3, 6, 9});
  EXPECT_EQ(c.center, (Vector3{2, 4, 6}));
  EXPECT_EQ(c.extents, (Vector3{1, 2, 3}));
}

TEST(Bounds, ClosestPointAndSqrDistance) {
  const Bounds box({0, 0, 0}, {2, 2, 2});
  // Each axis is clamped on its own: 5 becomes 1, 0.5 stays, -7 becomes -1.
  EXPECT_EQ(box.ClosestPoint({5, 0.5f, -7}), (Vector3{1, 0.5f, -1}));
  EXPECT_EQ(box.ClosestPoint({0.2f, 0.3f, 0.4f}), (Vector3{0.2f, 0.3f, 0.4f}));
  // The closest point is (1, 1, 0), leaving offsets of 3 and 4.
  EXPECT_FLOAT_EQ(box.SqrDistance({4, 5, 0}), 9.0f + 16.0f);
  EXPECT_EQ(box.SqrDistance({0.5f, 0, 0}), 0.0f);
}

TEST(Bounds, IntersectRay) {
  const Bounds box({0, 0, 0}, {2, 2, 2});
  struct Case {
    Vector3 origin;
    Vector3 direction;
    bool hit;
    float distance;
  };
  // In the diagonal hit, x and y both enter at parameter 4, which is 4 * sqrt(2) units along (1,
  // 1, 0). With direction (1, 2, 0) the ray is inside the y slab for parameters 2 to 3 but reaches
  // the x slab only at 4, so it misses.
  const Case cases[] = {
      {{-5, 0, 0}, {1, 0, 0}, true, 4.0f},
      {{-5, 0, 0}, {3, 0, 0}, true, 4.0f},  // distance is in world units, not ray parameter
      {{-5, 0, 0}, {-1, 0, 0}, false, 0.0f},
      {{0, 0, 0}, {0, 1, 0}, true, 0.0f},    // starts inside
      {{-5, 2, 0}, {1, 0, 0}, false, 0.0f},  // parallel, outside the y slab
      {{-5, 1, 0}, {1, 0, 0}, true, 4.0f},   // grazes the top face
      {{-5, -5, 0}, {1, 1, 0}, true, 4.0f * std::sqrt(2.0f)},
      {{-5, -5, 0}, {1, 2, 0}, false, 0.0f},
      {{0, 5, 0}, {0, 0, 0}, false, 0.0f},  // no direction
  };
  for (const Case& c : cases) {
    float distance = -1.0f;
    EXPECT_EQ(box.IntersectRay(c.origin, c.direction, distance), c.hit)
        << c.origin << " along " << c.direction;
    // The distance is checked for hits only; its value after a miss is left open.
    if (c.hit) {
      EXPECT_NEAR(distance, c.distance, 1e-5f) << c.origin << " along " << c.direction;
    }
  }
}

TEST(Rect, EdgesContainmentAndOverlap) {
  const Rect r(10, 20, 30, 40);
  EXPECT_EQ(r.xMax(), 40.0f);
  EXPECT_EQ(r.yMax(), 60.0f);
  EXPECT_EQ(r.center(), (Vector2{25, 40}));
  EXPECT_EQ(r.size(), (Vector2{30, 40}));
  EXPECT_TRUE(r.Contains({10, 20}));   // min edges count
  EXPECT_FALSE(r.Contains({40, 30}));  // max edges do not
  EXPECT_FALSE(r.Contains({9.9f, 30}));
  // The first rectangle ends at (40, 60) and this one starts at (39, 59), so they share one unit
  // each way.
  EXPECT_TRUE(r.Overlaps(Rect(39, 59, 10, 10)));
  EXPECT_FALSE(r.Overlaps(Rect(40, 20, 10, 10)));  // only touching
  // A negative size runs back from the start: x covers 10 to 40 and y covers 20 to 60, and xMin
  // gives the smaller edge.
  const Rect flipped(40, 60, -30, -40);
  EXPECT_EQ(flipped.xMin(), 10.0f);
  EXPECT_TRUE(flipped.Contains({25, 40}));
  EXPECT_EQ(Rect::MinMaxRect(1, 2, 4, 6), Rect(1, 2, 3, 4));
}

}  // namespace
