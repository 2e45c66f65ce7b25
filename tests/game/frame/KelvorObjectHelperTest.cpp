/*
 * Checks a static registry that files objects under a type and an id, and reports additions and
 * removals through two events. The fixture subscribes to both events and records each notice as a
 * type and id pair, so a test can compare what was announced with what lookups return. Since the
 * registry outlives a single test, it is emptied before and after each one.
 */
#include "game/frame/KelvorObjectHelper.h"

#include <gtest/gtest.h>

#include <typeindex>
#include <utility>
#include <vector>

namespace kv_frame_test {
namespace {

using KelvorCore::Scripts::IKelvorObject;
using KelvorCore::Scripts::KelvorObjectHelper;

class Numbered : public IKelvorObject {
 public:
  explicit Numbered(int32_t id) : _id(id) {}
  int32_t InstanceID() const override { return _id; }
  void SetInstanceID(int32_t id) override { _id = id; }

 private:
  int32_t _id;
};

// Adds no behaviour; it exists to give the registry a second type key beside its base class.
class Crate : public Numbered {
 public:
  using Numbered::Numbered;
};

using Notice = std::pair<std::type_index, int32_t>;

class KelvorObjectHelperTest : public ::testing::Test {
 protected:
  void SetUp() override {
    KelvorObjectHelper::ClearAll();
    _added = KelvorObjectHelper::OnAddObject.Subscribe([this](std::type_index t, int32_t id) { added.emplace_back(t, id); });
    _removed = KelvorObjectHelper::OnRemoveObject.Subscribe(
        [this](std::type_index t, int32_t id) { removed.emplace_back(t, id); });
  }
  // The handlers capture this fixture, so they must be unsubscribed before it is destroyed.
  void TearDown() override {
    KelvorObjectHelper::OnAddObject.Unsubscribe(_added);
    KelvorObjectHelper::OnRemoveObject.Unsubscribe(_removed);
    KelvorObjectHelper::ClearAll();
  }

  std::vector<Notice> added;
  std::vector<Notice> removed;

 private:
  engine::Subscription _added;
  engine::Subscription _removed;
};

TEST_F(KelvorObjectHelperTest, SecondObjectWithTheSameIdIsIgnored) {
  Crate first(7);
  Crate second(7);
  KelvorObjectHelper::AddObj(first);
  KelvorObjectHelper::AddObj(second);

  Crate* found = nullptr;
  ASSERT_TRUE(KelvorObjectHelper::TryToGetObj<Crate>(7, found));
  EXPECT_EQ(found, &first);
  // One notice for two calls: the rejected duplicate is not announced.
  EXPECT_EQ(added, (std::vector<Notice>{{typeid(Crate), 7}}));
}

TEST_F(KelvorObjectHelperTest, RemoveRaisesOnlyForAStoredObject) {
  Crate crate(3);
  Crate stranger(4);
  // Three of the four removals find nothing: no table, an id never added, and an id already
  // removed.
  KelvorObjectHelper::RemoveObj(crate);  // no table yet
  KelvorObjectHelper::AddObj(crate);
  KelvorObjectHelper::RemoveObj(stranger);
  KelvorObjectHelper::RemoveObj(crate);
  KelvorObjectHelper::RemoveObj(crate);

  EXPECT_EQ(removed, (std::vector<Notice>{{typeid(Crate), 3}}));
  int32_t count = -1;
  ASSERT_TRUE(KelvorObjectHelper::TryToGetObjCount<Crate>(count));
  // The emptied table still exists, so the count succeeds with 0 instead of failing.
  EXPECT_EQ(count, 0);
}

TEST_F(KelvorObjectHelperTest, LookupsWithoutATableFailAndResetTheirOutputs) {
  // The outputs start with stale values, so the checks can tell a reset from an untouched
  // variable.
  Crate stale(1);
  Crate* target = &stale;
  int32_t count = 5;
  std::vector<Crate*> list{&stale};

  EXPECT_FALSE(KelvorObjectHelper::TryToGetObj<Crate>(1, target));
  EXPECT_FALSE(KelvorObjectHelper::TryToGetObjCount<Crate>(count));
  EXPECT_FALSE(KelvorObjectHelper::TryToGetObjList<Crate>(list));
  EXPECT_EQ(target, nullptr);
  EXPECT_EQ(count, 0);
  EXPECT_TRUE(list.empty());

  KelvorObjectHelper::AddObj(stale);
  target = &stale;
  EXPECT_FALSE(KelvorObjectHelper::TryToGetObj<Crate>(2, target)) << "table present, id absent";
  EXPECT_EQ(target, nullptr);
}

TEST_F(KelvorObjectHelperTest, TheTypeKeyIsTheStaticTypeNotTheObjectsClass) {
  Crate a(1);
  Crate b(2);
  Numbered asBase(9);
  KelvorObjectHelper::AddObj<Crate>(a);
  KelvorObjectHelper::AddObj<Crate>(b);
  KelvorObjectHelper::AddObj<Numbered>(asBase);

  std::vector<Crate*> crates;
  ASSERT_TRUE(KelvorObjectHelper::TryToGetObjList<Crate>(crates));
  EXPECT_EQ(crates, (std::vector<Crate*>{&a, &b}));
  Numbered* base = nullptr;
  // Id 1 belongs to a Crate, which is also a Numbered, yet the lookup does not search derived
  // types' tables.
  EXPECT_FALSE(KelvorObjectHelper::TryToGetObj<Numbered>(1, base));
  ASSERT_TRUE(KelvorObjectHelper::TryToGetObj<Numbered>(9, base));
  EXPECT_EQ(base, &asBase);
}

TEST_F(KelvorObjectHelperTest, ClearAllForgetsEverythingSilently) {
  Crate crate(1);
  KelvorObjectHelper::AddObj(crate);
  KelvorObjectHelper::ClearAll();

  int32_t count = 0;
  EXPECT_FALSE(KelvorObjectHelper::TryToGetObjCount<Crate>(count));
  // Clearing drops the crate without a removal notice, so listeners cannot rely on one.
  EXPECT_TRUE(removed.empty());
}

}  // namespace
}  // namespace kv_frame_test
