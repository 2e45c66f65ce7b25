/*
 * Runs queue followers against one counter and checks how the shared queue count, each agent's own
 * spot index and its movement stay in step. The fixture holds the current queue, and MakeAgent
 * hands that pointer to the follower, so a test calls MakeQueue first. The first test lets a
 * customer driver carry out whole visits; the others call the follower's steps by hand to look at
 * one transition at a time. FireOnInteraction plays the part of a finished service, the event that
 * shortens the line.
 */
#include "game/ai/AIQueueFollower.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "game/ai/AIQueueCustomer.h"
#include "support/GameTestContext.h"

namespace {

using engine::Vector3;
using KelvorCore::Scripts::AIAgentMover;
using KelvorCore::Scripts::AIInteractionHandler;
using KelvorCore::Scripts::AIQueueCustomer;
using KelvorCore::Scripts::AIQueueFollower;
using KelvorCore::Scripts::AIQueueObject;

// A counter at z = 0 facing -z, with spots every 1.2 units down -z, and agents that walk.
class AIQueueFollowerTest : public ::testing::Test {
 protected:
  kvtest::GameTestContext context;
  AIQueueObject* queue = nullptr;

  // The counter stays inactive while its fields and spot list are filled in and is switched on
  // last, so the component never becomes active with half a setup.
  AIQueueObject& MakeQueue(int spots, float interactionTime = 1.0f) {
    engine::GameObject& counter = engine::GameObject::Create("Counter");
    counter.SetActive(false);
    queue = &counter.AddComponent<AIQueueObject>();
    queue->interactionTime = interactionTime;
    engine::GameObject& facing = engine::GameObject::Create("Facing", &counter.transform());
    // This yaw is the rotation an agent must reach at the counter. Agents are created without a
    // rotation of their own, which gives the turn test its 90 degrees to cover.
    facing.transform().SetEulerAngles({0, 90, 0});
    queue->interactionTransform = facing.transform();
    queue->targetTransform = counter.transform();
    for (int i = 0; i < spots; ++i) {
      engine::GameObject& spot = engine::GameObject::Create("Spot" + std::to_string(i), &counter.transform());
      // Four spots lie at z = -1.5, -2.7, -3.9 and -5.1. Spot() repeats this formula for the
      // expected positions, so the two have to change together.
      spot.transform().SetPosition({0, 0, -1.5f - 1.2f * static_cast<float>(i)});
      queue->queuePoints.push_back(spot.transform());
    }
    counter.SetActive(true);
    return *queue;
  }

  // The follower receives whatever queue points to at this moment, which is null before MakeQueue.
  // The object is put together inactive because a follower looks for its mover and interaction
  // handler when it wakes and disables itself if they are absent, as the last test shows.
  AIQueueFollower& MakeAgent(const char* name, Vector3 at, bool customer = false) {
    engine::GameObject& agent = engine::GameObject::Create(name);
    agent.SetActive(false);
    agent.transform().SetPosition(at);
    auto& nav = agent.AddComponent<engine::nav::NavMeshAgent>();
    nav.speed = 3.0f;
    nav.radius = 0.3f;
    agent.AddComponent<AIAgentMover>();
    agent.AddComponent<AIInteractionHandler>();
    auto& follower = agent.AddComponent<AIQueueFollower>();
    follower.queueObject = queue;
    if (customer) {
      auto& driver = agent.AddComponent<AIQueueCustomer>();
      // Far longer than a test runs, so a customer that has been served does not come back for a
      // second turn and disturb ServedCount or the final queue count.
      driver.restDuration = 1000.0f;
    }
    agent.SetActive(true);
    return follower;
  }

  static Vector3 Spot(int i) { return {0, 0, -1.5f - 1.2f * static_cast<float>(i)}; }
};

TEST_F(AIQueueFollowerTest, ThreeAgentsLineUpInArrivalOrderAndAreServedInTurn) {
  MakeQueue(4, 1.0f);
  // The starting points fix the arrival order. On a straight path A has about 9.0 units to spot 0,
  // B 9.3 to spot 1 and C 10.5 to spot 2, roughly 3.0, 3.1 and 3.5 s at speed 3. By the check at 4
  // s all three stand in place while A's one-second service is still running.
  std::vector<AIQueueFollower*> agents{&MakeAgent("A", {-3, 0, -10}, true), &MakeAgent("B", {0, 0, -12}, true),
                                       &MakeAgent("C", {3, 0, -14}, true)};
  int served = 0;
  queue->OnInteraction.Subscribe([&](engine::Object&, const KelvorCore::Scripts::EventArgs&) { ++served; });
  // Everybody walks to the line and waits: three agents fill a queue of four spots.
  context.StepSeconds(4.0f);
  int waitingOrServed = 0;
  for (AIQueueFollower* a : agents) {
    const auto phase = a->GetComponent<AIQueueCustomer>()->phase();
    waitingOrServed += phase != AIQueueCustomer::Phase::Walking && phase != AIQueueCustomer::Phase::Resting;
  }
  EXPECT_EQ(waitingOrServed, 3);
  EXPECT_EQ(served, 0);
  EXPECT_EQ(queue->QueueCount(), 3);
  // The limit is reported one place early: with four spots, three taken already counts as reached
  // and two does not.
  EXPECT_TRUE(queue->HasReachedQueueLimit());
  // A was nearest: it took spot 0 and is being served; the others stand on spots 1 and 2.
  EXPECT_EQ(agents[0]->GetComponent<AIQueueCustomer>()->phase(), AIQueueCustomer::Phase::Served);
  EXPECT_NEAR(Vector3::Distance(agents[1]->transform().position(), Spot(1)), 0.0f, 0.2f);
  EXPECT_NEAR(Vector3::Distance(agents[2]->transform().position(), Spot(2)), 0.0f, 0.2f);

  // One after the other, each served once; the line moves up as it shortens.
  std::vector<std::string> order;
  // Gives the services up to 12 s at 60 frames per second. A name is noted in the first frame its
  // count reads 1, so the vector records the order in which services finish.
  for (int frame = 0; frame < 60 * 12 && order.size() < 3; ++frame) {
    context.Step();
    for (AIQueueFollower* a : agents) {
      const bool done = a->GetComponent<AIQueueCustomer>()->ServedCount() == 1;
      if (done && std::find(order.begin(), order.end(), a->name()) == order.end()) order.push_back(a->name());
    }
    // After the first service C's index falls from 2 to 1. People are still in line then, so the
    // shared count must not have dropped to zero.
    if (order.size() == 1 && frame > 0 && agents[2]->LocalQueueCount() == 1) {
      EXPECT_GT(queue->QueueCount(), 0);
    }
  }
  EXPECT_EQ(order, (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_EQ(served, 3);
  EXPECT_EQ(queue->QueueCount(), 0);
  EXPECT_FALSE(queue->HasReachedQueueLimit());
}

TEST_F(AIQueueFollowerTest, MovingUpStopsShortOfTheFrontWhileAWalkingAgentStillRetargetsSpotZero) {
  MakeQueue(4);
  AIQueueFollower& waiting = MakeAgent("Waiting", Spot(1));
  AIQueueFollower& walking = MakeAgent("Walking", {0, 0, -12});
  // One place is marked as taken beforehand, so Waiting is given index 1. With Waiting in line the
  // shared count is 2, and that becomes the index of Walking.
  queue->SetQueueCount(1);
  waiting.GoToQueue();
  EXPECT_EQ(waiting.LocalQueueCount(), 1);
  waiting.WaitInQueue();
  EXPECT_EQ(queue->QueueCount(), 2);
  walking.GoToQueue();
  EXPECT_EQ(walking.LocalQueueCount(), 2);
  // The two agents listen to the same event with different handlers: one moves a standing agent
  // up, the other gives a walking agent a nearer spot. Both lower the agent's index by one for
  // each service.
  waiting.SubscribeGoForwardInLineOfDesk();
  walking.SubscribeDecreaseQueueCountAndSetNewTargetQueue();
  const Vector3 before = waiting.transform().position();

  queue->FireOnInteraction();
  // 1 - 1 = 0: the waiting agent stays where it stands; the walking one heads one spot nearer.
  EXPECT_EQ(waiting.LocalQueueCount(), 0);
  EXPECT_EQ(waiting.TargetQueuePosition(), Spot(1));
  EXPECT_FALSE(waiting.AgentMover()->Agent()->enabled());
  EXPECT_EQ(walking.LocalQueueCount(), 1);
  EXPECT_EQ(walking.TargetQueuePosition(), Spot(1));
  queue->FireOnInteraction();
  // The standing agent's index is not held at zero: two services take it through 1, 0 and -1 while
  // its body stays put. The walking agent goes through 2, 1 and 0, and is allowed to head for spot
  // 0 itself.
  EXPECT_EQ(waiting.LocalQueueCount(), -1);
  EXPECT_EQ(walking.LocalQueueCount(), 0);
  EXPECT_EQ(walking.TargetQueuePosition(), Spot(0));
  EXPECT_EQ(walking.AgentMover()->CurrentMoveTarget(), Spot(0));
  context.Step(10);
  EXPECT_EQ(waiting.transform().position(), before);
}

TEST_F(AIQueueFollowerTest, AnAgentMovesUpOneSpotWhenTheOneAheadIsServed) {
  MakeQueue(4);
  AIQueueFollower& agent = MakeAgent("Agent", Spot(2));
  queue->SetQueueCount(2);
  agent.GoToQueue();
  agent.WaitInQueue();
  agent.SubscribeGoForwardInLineOfDesk();
  queue->FireOnInteraction();
  EXPECT_EQ(agent.LocalQueueCount(), 1);
  EXPECT_EQ(agent.TargetQueuePosition(), Spot(1));
  // Index 1 is still above zero, so this time the agent really walks. The gap of 1.2 units takes
  // about 0.4 s at speed 3, well within the two seconds. It may halt anywhere inside
  // kMoveUpDistance of the spot, and its navigation agent is off again afterwards.
  context.StepSeconds(2.0f);
  EXPECT_LE(Vector3::Distance(agent.transform().position(), Spot(1)), AIQueueFollower::kMoveUpDistance);
  EXPECT_FALSE(agent.AgentMover()->Agent()->enabled());
}

TEST_F(AIQueueFollowerTest, TheTurnToTheCounterTakesPhysicsStepsAndEndsAtOnceWhenAlreadyFacingIt) {
  MakeQueue(2);
  AIQueueFollower& agent = MakeAgent("Agent", Spot(0));
  const engine::Quaternion facing = queue->interactionTransform->rotation();
  // Set by hand so that the check after the call can show that turning takes the agent out of the
  // line at once, long before the turn is complete.
  agent.SetIsInQueue(true);
  agent.RotateToQueueInteraction();
  EXPECT_FALSE(agent.IsInQueue());
  // 90 degrees at 480 per second in 0.02 s steps: 9.6 degrees a step, 10 steps, the first one
  // at once.
  EXPECT_NEAR(engine::Quaternion::Angle(agent.transform().rotation(), facing), 80.4f, 0.05f);
  // Eight more steps take 8 x 9.6 = 76.8 degrees off the remaining 80.4. The last 3.6 are less
  // than a full step, so the tenth step must land on the target and not swing past it.
  for (int step = 0; step < 8; ++step) context.engine().Tick(0.02f);
  EXPECT_NEAR(engine::Quaternion::Angle(agent.transform().rotation(), facing), 3.6f, 0.05f);
  context.engine().Tick(0.02f);
  EXPECT_LT(engine::Quaternion::Angle(agent.transform().rotation(), facing), 1e-3f);

  AIQueueFollower& facingAlready = MakeAgent("Facing", Spot(1));
  // Exact equality is expected further down, without any tick, because an agent that already faces
  // the counter has nothing left to turn.
  facingAlready.transform().SetRotation(facing);
  facingAlready.SetIsInQueue(true);
  facingAlready.RotateToQueueInteraction();
  EXPECT_FALSE(facingAlready.IsInQueue());
  EXPECT_EQ(facingAlready.transform().rotation(), facing);
}

TEST_F(AIQueueFollowerTest, ServiceRunsBeforeWaitAfterThenTheQueuesNotification) {
  MakeQueue(2, 0.5f);
  AIQueueFollower& agent = MakeAgent("Agent", Spot(0));
  queue->SetQueueCount(1);
  // Subscribed so that the interaction has something to remove. A handler left in place would take
  // the index from 0 to -1 when the service event fires; the check for 0 at the end rules that
  // out.
  agent.SubscribeGoForwardInLineOfDesk();
  int notified = 0;
  queue->OnInteraction.Subscribe([&](engine::Object&, const KelvorCore::Scripts::EventArgs&) { ++notified; });
  agent.SetIsInQueue(true);
  agent.InteractWithQueueTarget();
  // Before: its own line handlers are gone and it is out of the line.
  EXPECT_FALSE(agent.IsInQueue());
  EXPECT_EQ(agent.InteractionHandler()->CurrentInteractionTarget(), queue);
  // The service lasts 0.5 s, so the two waits look at it from both sides: at 0.4 s nothing has
  // been announced or counted down, at 0.6 s both have happened.
  context.StepSeconds(0.4f);
  EXPECT_EQ(notified, 0);
  EXPECT_EQ(queue->QueueCount(), 1);
  context.StepSeconds(0.2f);
  EXPECT_EQ(notified, 1);
  EXPECT_EQ(queue->QueueCount(), 0);
  EXPECT_EQ(agent.LocalQueueCount(), 0);
  EXPECT_TRUE(agent.InteractionHandler()->IsInteractedWithTarget());
  EXPECT_FALSE(agent.InteractionHandler()->CanInteractWithTarget());
}

TEST_F(AIQueueFollowerTest, AFullQueueRefusesTheAgentWithAnOutOfRangeErrorAndChangesNothing) {
  MakeQueue(4);
  queue->SetQueueCount(3);
  EXPECT_TRUE(queue->HasReachedQueueLimit());
  queue->SetQueueCount(2);
  EXPECT_FALSE(queue->HasReachedQueueLimit());
  // Indices 0 to 3 are taken, so the next agent would get 4, one past the last spot. GoToQueue has
  // to throw before it touches the flag, the index or the destination, otherwise a caller that
  // catches the error keeps an agent that is half on its way.
  queue->SetQueueCount(4);
  AIQueueFollower& agent = MakeAgent("Late", {0, 0, -12});
  EXPECT_THROW(agent.GoToQueue(), engine::ArgumentOutOfRangeException);
  EXPECT_FALSE(agent.IsGoingToQueue());
  EXPECT_EQ(agent.LocalQueueCount(), 0);
  EXPECT_EQ(agent.AgentMover()->CurrentMoveTarget(), Vector3::zero());
  EXPECT_FALSE(agent.AgentMover()->Agent()->hasPath());
  // Spots that were taken are still told apart from ones that do not exist.
  queue->FireOnQueue();
  EXPECT_EQ(queue->QueueCount(), 4);
}

TEST_F(AIQueueFollowerTest, MissingPartsAreLoggedOnceAndLeaveTheComponentsInert) {
  MakeQueue(2);
  engine::LogCapture log;
  engine::GameObject& bare = engine::GameObject::Create("Bare");
  // This object is active from the start, so each component looks for its partners as it is added.
  // The mover added afterwards comes too late for the follower, which has already disabled itself.
  auto& follower = bare.AddComponent<AIQueueFollower>();
  follower.queueObject = queue;
  auto& mover = bare.AddComponent<AIAgentMover>();
  EXPECT_FALSE(follower.ComponentEnabled());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Agent Mover is null. NEED: AIAgentMover Component."));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Interaction Handler is null. NEED: AIInteractionHandler Component."));
  EXPECT_FALSE(mover.ComponentEnabled());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "navigation agent component is missing"));
  // Calls on a disabled follower have no effect and do not throw, while the disabled mover below
  // reports the call in the log.
  follower.GoToQueue();
  EXPECT_FALSE(follower.IsGoingToQueue());
  mover.EnableAgentAndSetDestination();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Component is not active."));

  AIQueueFollower& lost = MakeAgent("Lost", {0, 0, -5});
  // This agent has all its components and lacks just the queue, so the error comes from GoToQueue
  // itself and not from the check at wake-up.
  lost.queueObject = nullptr;
  lost.GoToQueue();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "QueueTarget is null"));
}

}  // namespace
