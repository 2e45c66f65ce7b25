#pragma once
// A jump line of the finish layouts: points kept for them, with no behaviour of its own.
#include <cstdint>

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/data/Registration.h"

namespace engine {
class Transform;
}

namespace Game::Scripts::InGame::Finish {

class BuckJumpLine : public engine::Behaviour {
 public:
  KV_COMPONENT_TYPE(BuckJumpLine);
  std::vector<engine::Ref<engine::Transform>> transformList;

 private:
  int32_t _index = 0;
};

}  // namespace Game::Scripts::InGame::Finish
