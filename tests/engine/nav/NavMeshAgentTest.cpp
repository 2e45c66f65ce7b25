/*
 * Tests path planning on the ground plane and the agent component that follows such paths. The
 * planner tests call FindPath directly with a start, a goal, a clearance radius and a list of
 * boxes, and check the returned corner points. The agent tests run a whole engine: SetDestination
 * plans at once, then each tick moves the agent along the path until it arrives, is stopped or is
 * disabled. Expected lengths come from growing each box by the radius and walking round its
 * corners.
 */
#include "engine/nav/NavMeshAgent.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/PathPlanner.h"

namespace {

using engine::Bounds;
using engine::Vector3;
using engine::nav::FindPath;
using engine::nav::NavMeshAgent;
using engine::nav::NavMeshObstacle;

// Measures in x and z only, ignoring height. An empty or single-point path has length 0, because
// the loop starts at the second point.
float Length(const std::vector<Vector3>& path) {
  float total = 0.0f;
  for (size_t i = 1; i < path.size(); ++i) total += std::hypot(path[i].x - path[i - 1].x, path[i].z - path[i - 1].z);
  return total;
}

// True when the point lies inside the box grown by `radius` in x and z (edges excluded).
bool InsideGrown(const Bounds& box, Vector3 p, float radius) {
  // The 1e-3 margin lets a path run exactly along the grown edge without counting as inside.
  return std::fabs(p.x - box.center.x) < box.extents.x + radius - 1e-3f &&
         std::fabs(p.z - box.center.z) < box.extents.z + radius - 1e-3f;
}

TEST(PathPlannerTest, StraightWhenClearAroundTheNearCornersOfABoxAndOutOfBoxes) {
  const auto clear = FindPath({{0, 0, -5}, {0, 0, 5}, 0.5f}, {});
  ASSERT_TRUE(clear);
  EXPECT_EQ(clear->size(), 2u);
  EXPECT_FLOAT_EQ(Length(*clear), 10.0f);

  // A 2 x 2 counter in the way, half a unit of clearance: around two corners at x = +-1.5.
  const std::vector<Bounds> counter{Bounds({0, 0.5f, 0}, {2, 1, 2})};
  const auto around = FindPath({{0, 0, -5}, {0, 0, 5}, 0.5f}, counter);
  ASSERT_TRUE(around);
  ASSERT_EQ(around->size(), 4u);
  // The grown corners lie at 1 + 0.5 = 1.5, so each slanted leg is hypot(1.5, 5 - 1.5), about
  // 3.81, and the side between them is 3; about 10.62 in all.
  EXPECT_NEAR(Length(*around), 2.0f * std::hypot(1.5f, 3.5f) + 3.0f, 1e-3f);
  // Left and right are equally short, so either side is accepted.
  EXPECT_NEAR(std::fabs((*around)[1].x), 1.5f, 1e-4f);
  // Every leg keeps its clearance: sample the legs.
  for (size_t i = 1; i < around->size(); ++i) {
    for (float t = 0.0f; t <= 1.0f; t += 0.01f) {
      EXPECT_FALSE(InsideGrown(counter[0], Vector3::Lerp((*around)[i - 1], (*around)[i], t), 0.5f));
    }
  }

  // A goal inside the counter is moved to its nearest grown edge; a start inside walks out.
  const auto into = FindPath({{0, 0, -5}, {0.2f, 0, -0.5f}, 0.5f}, counter);
  ASSERT_TRUE(into);
  // From (0.2, -0.5) the edge z = -1.5 is 1.0 away and the edge x = 1.5 is 1.3 away, so the goal
  // moves in z.
  EXPECT_NEAR(into->back().z, -1.5f, 1e-4f);
  const auto outOf = FindPath({{0.8f, 0, 0.9f}, {5, 0, 5}, 0.5f}, counter);
  ASSERT_TRUE(outOf);
  // The first point is the start itself. From there z = 1.5 is 0.6 away and x = 1.5 is 0.7 away,
  // so the way out keeps x at 0.8.
  EXPECT_NEAR((*outOf)[1].x, 0.8f, 1e-4f);
  EXPECT_NEAR((*outOf)[1].z, 1.5f, 1e-4f);

  // Walled in on every side: no path.
  const std::vector<Bounds> walls{Bounds({0, 0, 3}, {8, 1, 1}), Bounds({0, 0, -3}, {8, 1, 1}),
                                  Bounds({3, 0, 0}, {1, 1, 8}), Bounds({-3, 0, 0}, {1, 1, 8})};
  // The walls overlap at the corners and leave no gap, so the result is empty and must be tested
  // before it is dereferenced.
  EXPECT_FALSE(FindPath({{0, 0, 0}, {10, 0, 10}, 0.5f}, walls));
}

class NavMeshAgentTest : public ::testing::Test {
 protected:
  engine::Engine engine;
  // Points at a component created in SetUp; the fixture does not own it.
  NavMeshAgent* agent = nullptr;

  void SetUp() override {
    engine::GameObject& object = engine::GameObject::Create("Walker");
    object.transform().SetPosition({0, 0, -5});
    agent = &object.AddComponent<NavMeshAgent>();
    agent->speed = 2.0f;
    agent->acceleration = 8.0f;
    agent->radius = 0.4f;
  }
  // Ticks at a fixed 1/60 second, so 60 frames are one second of simulated time.
  void Step(int frames) {
    for (int i = 0; i < frames; ++i) engine.Tick(1.0f / 60.0f);
  }
};

TEST_F(NavMeshAgentTest, WalksAroundAnObstacleAtItsSpeedAndStopsShortOfTheDestinationFacingItsWay) {
  engine::GameObject& counter = engine::GameObject::Create("Counter");
  // The obstacle is placed before SetDestination because the path is planned inside that call.
  counter.AddComponent<NavMeshObstacle>().size = {2, 1, 2};
  agent->stoppingDistance = 0.5f;
  ASSERT_TRUE(agent->SetDestination({0, 0, 5}));
  EXPECT_TRUE(agent->hasPath());
  EXPECT_FALSE(agent->pathPending());
  // With radius 0.4 the corners lie at 1.4, giving two legs of hypot(1.4, 3.6) and a side of 2.8,
  // about 10.53. The stopping distance is not subtracted.
  EXPECT_NEAR(agent->remainingDistance(), 2.0f * std::hypot(1.4f, 3.6f) + 2.8f, 1e-3f);

  float fastest = 0.0f;
  bool clipped = false;
  // About 10 units at speed 2 take a little over 5 seconds; 600 frames allow 10, so an agent that
  // never arrives fails the test instead of hanging it.
  for (int i = 0; i < 600 && agent->hasPath(); ++i) {
    Step(1);
    fastest = std::max(fastest, agent->velocity().magnitude());
    // Tested with 0.39, just under the agent's radius of 0.4, to tolerate small deviations at the
    // corners.
    clipped = clipped || InsideGrown(counter.GetComponent<NavMeshObstacle>()->WorldBounds(),
                                     agent->transform().position(), 0.39f);
  }
  EXPECT_FALSE(agent->hasPath());
  EXPECT_FALSE(clipped);
  EXPECT_LE(fastest, 2.0f + 1e-4f);
  EXPECT_GT(fastest, 1.9f);
  EXPECT_NEAR(Vector3::Distance(agent->transform().position(), {0, 0, 5}), 0.5f, 0.02f);
  EXPECT_EQ(agent->velocity(), Vector3::zero());
  // It faces along its last leg, from the counter's far corner to the destination.
  const Vector3 forward = agent->transform().forward();
  // The last leg is (1.4, 3.6) over its length 3.86, or about (0.36, 0.93); the sign of x depends
  // on the side taken.
  EXPECT_NEAR(std::fabs(forward.x), 1.4f / std::hypot(1.4f, 3.6f), 0.02f);
  EXPECT_NEAR(forward.z, 3.6f / std::hypot(1.4f, 3.6f), 0.02f);
}

TEST_F(NavMeshAgentTest, AStoppedAgentKeepsItsPathButStandsAndADisabledOneRefuses) {
  ASSERT_TRUE(agent->SetDestination({0, 0, 5}));
  Step(30);
  const Vector3 at = agent->transform().position();
  EXPECT_GT(at.z, -5.0f);
  agent->SetIsStopped(true);
  // A second passes before the rest position is read, so any slowing down is over and the later
  // comparison can be exact.
  Step(60);
  EXPECT_TRUE(agent->hasPath());
  const Vector3 rest = agent->transform().position();
  Step(30);
  EXPECT_EQ(agent->transform().position(), rest);
  agent->SetIsStopped(false);
  Step(10);
  EXPECT_GT(agent->transform().position().z, rest.z);

  // Disabling drops the path, unlike stopping, and new destinations are refused while it lasts.
  agent->SetEnabled(false);
  EXPECT_FALSE(agent->hasPath());
  EXPECT_FALSE(agent->SetDestination({3, 0, 3}));
}

}  // namespace
