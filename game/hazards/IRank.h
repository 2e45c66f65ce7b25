#pragma once
// A block of the rank ladder: its value, the high-score badge and where it stands.
#include "engine/math/Vector3.h"

namespace engine {
class Behaviour;
class Transform;
}  // namespace engine

namespace Game::Scripts::InGame::Finish {

class IRank {
 public:
  virtual ~IRank() = default;
  virtual float RankValue() const = 0;
  virtual void SetHighScore() = 0;
  virtual engine::Vector3 GetPosition() const = 0;
  virtual engine::Transform& GetTransform() = 0;
  // The scene component behind the block, for handles that outlive a call.
  virtual engine::Behaviour& AsBehaviour() = 0;
};

}  // namespace Game::Scripts::InGame::Finish
