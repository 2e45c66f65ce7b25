/*
 * Checks the Singleton registry against two kinds of type: engine components, which it looks for
 * among the scene's active objects, and plain classes, which it constructs and owns itself. The
 * small types at the top record what the registry does to them in g_initialized, in static
 * counters and in per-instance counts. The fixture empties the registry and resets the shared
 * records before each test, so tests can compare exact numbers. The IBinder types cover a third
 * request, for all implementations of an interface, whose order comes from a table specialized
 * below. Later tests cover requests made from inside Initialize() and from several threads at
 * once.
 */
#include "game/frame/Singleton.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/frame/IInitializable.h"

namespace kv_frame_test {

using KelvorCore::Scripts::IInitializable;
using KelvorCore::Scripts::Singleton;

// Every Initialize() call of the test types, in order.
std::vector<std::string> g_initialized;

// Initialize() has no guard here, unlike GameLikeManager's, so a second call by the registry would
// show as a count of 2.
class CountingManager : public engine::Behaviour, public IInitializable {
 public:
  void Initialize() override {
    ++initializeCount;
    g_initialized.push_back("CountingManager");
  }
  int initializeCount = 0;
};

// Derives from Behaviour alone: a lookup has nothing to initialize on it and must still return it.
class UninitializedComponent : public engine::Behaviour {};

// Has no engine base, so the registry builds it instead of searching the scene. The static
// counters outlive the instances, which lets a test compare how many were built with how many were
// destroyed; initializeCount belongs to one instance and starts again at 0 in a replacement.
class PlainService : public IInitializable {
 public:
  PlainService() { ++constructed; }
  ~PlainService() { ++destroyed; }
  void Initialize() override { ++initializeCount; }
  static inline int constructed = 0;
  static inline int destroyed = 0;
  int initializeCount = 0;
  std::string payload = "alive";
};

// The game's managers ask for each other from Initialize(); the registry must allow that on one
// thread, including a request for the manager that is being initialized.
class LevelLikeManager;

// One half of a deliberate cycle with LevelLikeManager: each asks for the other from Initialize().
// The guard in this half is what ends it.
class GameLikeManager : public engine::Behaviour, public IInitializable {
 public:
  void Initialize() override {
    ++initializeCalls;
    if (_initialized) return;
    // Must be set before the level manager is requested. That request comes back here through
    // LevelLikeManager::Initialize(), and with the flag still false the nested call would go round
    // the cycle again.
    _initialized = true;
    g_initialized.push_back("GameLikeManager");
    level = Singleton::Get<LevelLikeManager>();
  }
  int initializeCalls = 0;
  LevelLikeManager* level = nullptr;

 private:
  bool _initialized = false;
};

// The other half of the cycle, without a guard. It still logs only once, because the nested
// GameLikeManager::Initialize() returns before it asks for the level manager again.
class LevelLikeManager : public engine::Behaviour, public IInitializable {
 public:
  void Initialize() override {
    g_initialized.push_back("LevelLikeManager");
    game = Singleton::Get<GameLikeManager>();
    service = Singleton::Get<PlainService>();
  }
  GameLikeManager* game = nullptr;
  PlainService* service = nullptr;
};

// A plain class whose Initialize() needs both kinds of type, so the registry must serve nested
// requests while it is still busy creating this one.
class PlainWithDependencies : public IInitializable {
 public:
  void Initialize() override {
    service = Singleton::Get<PlainService>();
    manager = Singleton::Get<CountingManager>();
  }
  PlainService* service = nullptr;
  CountingManager* manager = nullptr;
};

// Does not derive from IInitializable, so whether a binder gets initialized depends on the
// concrete class and not on the interface it was requested through.
class IBinder {
 public:
  virtual ~IBinder() = default;
  virtual std::string Name() const = 0;
};

class FirstBinder : public IBinder, public IInitializable {
 public:
  std::string Name() const override { return "FirstBinder"; }
  void Initialize() override { g_initialized.push_back(Name()); }
};

// Not initializable: it must appear among the implementations but never in g_initialized.
class SecondBinder : public IBinder {
 public:
  std::string Name() const override { return "SecondBinder"; }
};

// The bases are in the opposite order to FirstBinder's, so the IBinder part need not start at the
// address of the whole object. Going from the stored instance to IBinder* therefore needs a real
// conversion, not a reinterpreted pointer.
class ThirdBinder : public IInitializable, public IBinder {
 public:
  std::string Name() const override { return "ThirdBinder"; }
  void Initialize() override { g_initialized.push_back(Name()); }
};

// Has a pure virtual function and no engine base, so it can be neither constructed nor found in
// the scene.
class AbstractManager {
 public:
  virtual ~AbstractManager() = default;
  virtual void Run() = 0;
};

}  // namespace kv_frame_test

namespace KelvorCore::Scripts {
// A specialization has to be declared in a namespace enclosing its primary template and before the
// first use that would instantiate it, which is why kv_frame_test is closed and reopened around
// it. The order of this list is the order the tests expect back.
template <>
struct ImplementationsOf<kv_frame_test::IBinder> {
  using Types = ImplementationList<kv_frame_test::FirstBinder, kv_frame_test::SecondBinder,
                                   kv_frame_test::ThirdBinder>;
};
}  // namespace KelvorCore::Scripts

namespace kv_frame_test {
namespace {

using KelvorCore::Scripts::ReflectionHelper;

class SingletonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The registry is emptied before the counters are zeroed, so a PlainService destroyed by the
    // reset is not counted in the coming test.
    Singleton::ResetForTests();
    g_initialized.clear();
    PlainService::constructed = 0;
    PlainService::destroyed = 0;
  }
  // GoogleTest calls TearDown before it destroys the fixture, so the registry lets go of its
  // entries while the engine still exists.
  void TearDown() override { Singleton::ResetForTests(); }

  // GoogleTest constructs a new fixture for each test, so each one has its own engine, already in
  // place when SetUp runs.
  engine::Engine engine;
};

TEST_F(SingletonTest, SceneObjectIsFoundOnceAndInitializedOnce) {
  auto& manager = engine::GameObject::Create("Managers").AddComponent<CountingManager>();

  CountingManager* first = Singleton::Get<CountingManager>();
  CountingManager* second = Singleton::Get<CountingManager>();

  EXPECT_EQ(first, &manager);
  EXPECT_EQ(second, &manager);
  EXPECT_EQ(manager.initializeCount, 1);
  // A component that does not implement IInitializable is simply handed out.
  auto& plainComponent = engine::GameObject::Create("Other").AddComponent<UninitializedComponent>();
  EXPECT_EQ(Singleton::Get<UninitializedComponent>(), &plainComponent);
}

TEST_F(SingletonTest, MissingSceneObjectIsNotCachedSoALaterGetFindsIt) {
  // An empty scene gives null and no exception. Had that null been stored, the last lookup of this
  // test would return it too.
  EXPECT_EQ(Singleton::Get<CountingManager>(), nullptr);

  engine::GameObject& holder = engine::GameObject::Create("Holder");
  // Switched off before the component is added, so the manager is not active at any point before
  // the second lookup.
  holder.SetActive(false);
  auto& manager = holder.AddComponent<CountingManager>();
  EXPECT_EQ(Singleton::Get<CountingManager>(), nullptr) << "inactive objects are not searched";
  EXPECT_EQ(manager.initializeCount, 0);

  holder.SetActive(true);
  EXPECT_EQ(Singleton::Get<CountingManager>(), &manager);
  EXPECT_EQ(manager.initializeCount, 1);
}

TEST_F(SingletonTest, DestroyedCachedObjectReadsEmptyUntilRemovedThenTheNewOneIsFound) {
  engine::GameObject& oldLevel = engine::GameObject::Create("Level 1");
  oldLevel.AddComponent<CountingManager>();
  ASSERT_NE(Singleton::Get<CountingManager>(), nullptr);

  engine::Destroy(oldLevel);
  // Runs a frame after the request to destroy, so the old level is gone before its replacement is
  // created and looked up.
  engine.Tick(0.02f);
  auto& replacement = engine::GameObject::Create("Level 2").AddComponent<CountingManager>();

  // The entry is kept: the registry does not search again on its own.
  EXPECT_EQ(Singleton::Get<CountingManager>(), nullptr);
  EXPECT_EQ(replacement.initializeCount, 0);

  // Whoever swaps a scene object has to remove its entry; only then does the next Get search the
  // scene and initialize what it finds.
  Singleton::Remove<CountingManager>();
  EXPECT_EQ(Singleton::Get<CountingManager>(), &replacement);
  EXPECT_EQ(replacement.initializeCount, 1);
}

TEST_F(SingletonTest, PlainClassIsCreatedAndInitializedOnce) {
  PlainService* first = Singleton::Get<PlainService>();
  PlainService* second = Singleton::Get<PlainService>();

  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, second);
  EXPECT_EQ(PlainService::constructed, 1);
  EXPECT_EQ(first->initializeCount, 1);
}

// Removing and asking again, over and over, must not pile up instances for the life of the
// process: a removed instance is destroyed.
TEST_F(SingletonTest, RemovedPlainInstanceIsDestroyedAndReplaced) {
  const int destroyedBefore = PlainService::destroyed;
  Singleton::Get<PlainService>();
  Singleton::Remove<PlainService>();
  Singleton::Remove<PlainService>();  // not cached any more: nothing happens
  EXPECT_EQ(PlainService::destroyed, destroyedBefore + 1);

  // Two were constructed in this test, one before the removal and one now. The count on the new
  // instance is 1 because it was initialized in its own right.
  PlainService* fresh = Singleton::Get<PlainService>();
  EXPECT_EQ(PlainService::constructed, 2);
  EXPECT_EQ(fresh->initializeCount, 1);
  // Each round destroys one instance and builds one. The test enters the loop with 2 constructed
  // and 1 destroyed and leaves it with 102 and 101, so the difference stays 1.
  for (int i = 0; i < 100; ++i) {
    Singleton::Remove<PlainService>();
    Singleton::Get<PlainService>();
  }
  EXPECT_EQ(PlainService::constructed - PlainService::destroyed, 1) << "only the cached instance is alive";
}

TEST_F(SingletonTest, ImplementationsComeInTableOrderInitializedOnceAndAreTheSameOnEveryCall) {
  std::vector<IBinder*> first = Singleton::GetImplementationsOf<IBinder>();
  std::vector<IBinder*> second = Singleton::GetImplementationsOf<IBinder>();

  std::vector<std::string> names;
  for (IBinder* binder : first) names.push_back(binder->Name());
  EXPECT_EQ(names, (std::vector<std::string>{"FirstBinder", "SecondBinder", "ThirdBinder"}));
  // Compares the pointers themselves, so the second call must return the same instances and not
  // equal new ones.
  EXPECT_EQ(first, second);
  // Binders that implement IInitializable are initialized, once, in table order.
  EXPECT_EQ(g_initialized, (std::vector<std::string>{"FirstBinder", "ThirdBinder"}));

  // The type list is available without going through instances; entry 1 must be the middle class
  // of the table, with its namespace in the full name.
  auto types = ReflectionHelper::GetImplementationTypesOf<IBinder>();
  ASSERT_EQ(types.size(), 3u);
  EXPECT_EQ(types[1].type, std::type_index(typeid(SecondBinder)));
  EXPECT_EQ(types[1].fullName, "kv_frame_test::SecondBinder");
}

TEST_F(SingletonTest, InterfacesAbstractClassesAndTheRootObjectAreNotSupported) {
  struct Case {
    const char* label;
    std::function<void()> get;
    std::string message;
  };
  // The message carries the qualified name of the requested type. engine::Object fails although
  // components derive from it: TypeExtensions counts it neither as an engine object nor as a plain
  // one.
  const std::vector<Case> cases = {
      {"interface", [] { Singleton::Get<IInitializable>(); },
       "KelvorCore::Scripts::IInitializable cannot be created in Singleton module."},
      {"abstract class", [] { Singleton::Get<AbstractManager>(); },
       "kv_frame_test::AbstractManager cannot be created in Singleton module."},
      {"root object", [] { Singleton::Get<engine::Object>(); },
       "engine::Object cannot be created in Singleton module."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    try {
      c.get();
      // Reached only if nothing was thrown. ADD_FAILURE records the failure without leaving the
      // loop, so the other cases still run.
      ADD_FAILURE() << "no error";
    } catch (const engine::NotSupportedException& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
}

TEST_F(SingletonTest, InitializeMayAskForOtherTypesAndForTheTypeBeingInitialized) {
  auto& game = engine::GameObject::Create("Game").AddComponent<GameLikeManager>();
  auto& level = engine::GameObject::Create("Level").AddComponent<LevelLikeManager>();

  // The nesting is: game Initialize(), request for the level, level Initialize(), request for the
  // game, second game Initialize() that returns at its guard, then the request for PlainService.
  // The log shows the game first because it writes its entry before asking for the level.
  EXPECT_EQ(Singleton::Get<GameLikeManager>(), &game);

  EXPECT_EQ(game.level, &level);
  EXPECT_EQ(level.game, &game) << "the manager being initialized is found and handed out";
  EXPECT_NE(level.service, nullptr);
  // The registry keeps no memory of its own: the game manager's guard absorbed the second call.
  EXPECT_EQ(game.initializeCalls, 2);
  EXPECT_EQ(g_initialized, (std::vector<std::string>{"GameLikeManager", "LevelLikeManager"}));
  EXPECT_EQ(Singleton::Get<LevelLikeManager>(), &level);
  EXPECT_EQ(Singleton::Get<GameLikeManager>(), &game);
}

TEST_F(SingletonTest, PlainInitializeMayAskForPlainAndSceneTypes) {
  auto& manager = engine::GameObject::Create("Managers").AddComponent<CountingManager>();

  PlainWithDependencies* plain = Singleton::Get<PlainWithDependencies>();

  // This outer request must return the instance built during the nested one; a second construction
  // would make the counter 2.
  EXPECT_EQ(plain->service, Singleton::Get<PlainService>());
  EXPECT_EQ(plain->manager, &manager);
  EXPECT_EQ(PlainService::constructed, 1);
}

TEST_F(SingletonTest, ConcurrentFirstRequestsShareOneInstance) {
  constexpr int kThreads = 8;
  std::atomic<int> ready{0};
  std::vector<PlainService*> seen(kThreads, nullptr);
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i) {
    threads.emplace_back([&, i] {
      // A start gate: each thread reports in and then spins until all eight have. Without it an
      // early thread could finish its request before the last one starts, and there would be no
      // contention to test.
      ++ready;
      while (ready.load() < kThreads) std::this_thread::yield();
      // Each thread writes its own element of a vector sized beforehand, so no lock is needed. The
      // index is captured by value because the loop variable moves on.
      seen[i] = Singleton::Get<PlainService>();
    });
  }
  // Joining also makes the threads' writes visible here, so the plain reads below need no further
  // synchronization.
  for (auto& t : threads) t.join();

  for (PlainService* s : seen) EXPECT_EQ(s, seen[0]);
  EXPECT_EQ(PlainService::constructed, 1);
  EXPECT_EQ(seen[0]->initializeCount, 1);
}

}  // namespace
}  // namespace kv_frame_test
