/*
 * Pins the compile-time questions that sort types into engine objects, plain classes and neither.
 * Nearly all checks are static_asserts, so a wrong answer stops the build before any test runs.
 */
#include "game/frame/TypeExtensions.h"

#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "game/frame/IInitializable.h"

namespace kv_frame_test {
namespace {

using KelvorCore::Scripts::IInitializable;
using KelvorCore::Scripts::TypeExtensions;

class Mover : public engine::Behaviour {};
class Marker : public engine::Component {};
class Manager : public IInitializable {
 public:
  void Initialize() override {}
};

// Derivation is strict, and the registry's lookup order depends on these answers.
static_assert(TypeExtensions::IsEngineObject<Mover>());
static_assert(TypeExtensions::IsEngineObject<Marker>());
static_assert(!TypeExtensions::IsEngineObject<engine::Object>());
static_assert(!TypeExtensions::IsEngineObject<Manager>());

static_assert(TypeExtensions::IsEngineBehaviour<Mover>());
static_assert(!TypeExtensions::IsEngineBehaviour<Marker>());
static_assert(!TypeExtensions::IsEngineBehaviour<engine::Behaviour>());

static_assert(TypeExtensions::IsPlainObject<Manager>());
// A component counts as plain too, so the answers overlap: code that chooses between the two has
// to ask IsEngineObject first.
static_assert(TypeExtensions::IsPlainObject<Mover>());
static_assert(TypeExtensions::IsPlainObject<int>());
static_assert(!TypeExtensions::IsPlainObject<IInitializable>());
static_assert(!TypeExtensions::IsPlainObject<engine::Object>());

static_assert(TypeExtensions::CheckIfImplements<Manager, IInitializable>());
// A type implements itself here, whereas the engine questions above exclude the base class itself.
static_assert(TypeExtensions::CheckIfImplements<Manager, Manager>());
static_assert(!TypeExtensions::CheckIfImplements<IInitializable, Manager>());

TEST(TypeExtensionsTest, FullNameIsTheQualifiedName) {
  // How an unnamed namespace is spelled differs between compilers, so this expectation is tied to
  // the toolchain in use.
  EXPECT_EQ(TypeExtensions::FullName<Manager>(), "kv_frame_test::(anonymous namespace)::Manager");
  EXPECT_EQ(TypeExtensions::FullName<IInitializable>(), "KelvorCore::Scripts::IInitializable");
}

}  // namespace
}  // namespace kv_frame_test
