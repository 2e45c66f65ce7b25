#pragma once
// A box of the box-placing stage: macarons fly into its slots one after another; closing the box
// adds its value to the run's score and slides its lid shut a second later.
#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/data/Registration.h"
#include "engine/math/AnimationCurve.h"

namespace engine {
class Transform;
}

namespace Game::Scripts::InGame {

class MacaronStack;

class MacaronBox : public engine::Behaviour {
 public:
  KV_COMPONENT_TYPE(MacaronBox);

  // Designer values.
  std::vector<engine::Ref<engine::Transform>> macaronTransformList;  // the slots, in filling order
  engine::AnimationCurve yCurve;  // height of a flying macaron's pieces over the flight, 0..1
  engine::Ref<engine::Transform> sliderParent;  // the lid that slides when the box closes
  int32_t value = 0;

  const std::vector<engine::Ref<engine::Transform>>& MacaronTransformList() const { return macaronTransformList; }
  int32_t Value() const { return value; }
  int32_t MacaronCount() const { return _macaronCount; }
  bool IsFinished() const { return _isFinished; }

  // Puts the macaron into the next slot: it leaves the pile (without touching the score) and
  // flies there in 0.5 s. A full box closes instead; a closed one takes nothing.
  void PlaceMacaron(MacaronStack& macaron);
  // Closes the box once and pays its value into the run's score.
  void FinishBox();

 private:
  engine::Routine FlyRoutine(engine::Ref<engine::Transform> macaron, engine::Ref<engine::Transform> piece,
                             engine::Ref<engine::Transform> slot);
  engine::Routine SlideRoutine();

  int32_t _macaronCount = 0;
  bool _isFinished = false;
};

}  // namespace Game::Scripts::InGame
