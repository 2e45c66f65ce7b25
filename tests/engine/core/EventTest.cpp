#include <gtest/gtest.h>

#include <thread>

#include "engine/core/Event.h"

using engine::Event;
using engine::Subscription;

TEST(Event, HandlersRunInSubscriptionOrderAndNoHandlerIsFine) {
  Event<int> e;
  e.Raise(1);  // nothing subscribed: nothing happens
  std::vector<std::string> seen;
  e.Subscribe([&](int v) { seen.push_back("a" + std::to_string(v)); });
  Subscription b = e.Subscribe([&](int v) { seen.push_back("b" + std::to_string(v)); });
  e.Subscribe([&](int v) { seen.push_back("c" + std::to_string(v)); });
  e.Raise(1);
  e.Unsubscribe(b);
  e.Unsubscribe(b);  // twice is harmless
  e.Unsubscribe(Subscription{});
  e.Raise(2);
  EXPECT_EQ(seen, (std::vector<std::string>{"a1", "b1", "c1", "a2", "c2"}));
}

TEST(Event, ChangesDuringARaiseTakeEffectFromTheNextRaise) {
  Event<> e;
  std::vector<std::string> seen;
  Subscription second;
  Subscription first = e.Subscribe([&] {
    seen.push_back("first");
    e.Unsubscribe(first);   // itself
    e.Unsubscribe(second);  // a later handler: still runs in this raise
    e.Subscribe([&] { seen.push_back("added"); });
  });
  second = e.Subscribe([&] { seen.push_back("second"); });
  e.Raise();
  e.Raise();
  EXPECT_EQ(seen, (std::vector<std::string>{"first", "second", "added"}));
}

TEST(Event, SubscribingFromOtherThreadsWhileRaisingLosesNothing) {
  Event<> e;
  std::atomic<int> calls{0};
  std::atomic<bool> stop{false};
  std::thread raiser([&] {
    while (!stop) e.Raise();
  });
  std::vector<std::thread> subscribers;
  for (int t = 0; t < 4; ++t) {
    subscribers.emplace_back([&] {
      for (int i = 0; i < 250; ++i) e.Subscribe([&] { ++calls; });
    });
  }
  for (auto& t : subscribers) t.join();
  stop = true;
  raiser.join();
  EXPECT_EQ(e.handlerCount(), 1000u);
  calls = 0;
  e.Raise();
  EXPECT_EQ(calls, 1000);
}

// Replaced handler lists are recycled; a handler copy dying in that recycling may run code that
// changes the same event (here a captured object's destructor unsubscribes another handler).
TEST(Event, AHandlerWhoseCaptureChangesTheEventAsItDiesIsSafe) {
  Event<> e;
  struct Leaver {
    Event<>* event = nullptr;
    Subscription other;
    ~Leaver() {
      if (event != nullptr) event->Unsubscribe(other);
    }
  };
  int otherRuns = 0;
  const Subscription other = e.Subscribe([&] { ++otherRuns; });
  auto leaver = std::make_shared<Leaver>();
  leaver->event = &e;
  leaver->other = other;
  const Subscription mine = e.Subscribe([leaver] {});
  leaver.reset();  // only the handler's copies keep it alive now
  e.Unsubscribe(mine);
  int added = 0;
  e.Subscribe([&] { ++added; });  // refills a recycled list: the last copy of `mine` dies
  e.Subscribe([&] { ++added; });
  e.Raise();
  EXPECT_EQ(otherRuns, 0) << "the dying capture unsubscribed it";
  EXPECT_EQ(added, 2);
  EXPECT_EQ(e.handlerCount(), 2u);
}
