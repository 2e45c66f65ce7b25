#pragma once
// A brick of the score tower: its score, where it stands, and its pulse.
namespace engine {
class Behaviour;
class Transform;
}  // namespace engine

namespace Game::Scripts::InGame::Finish {

class IBrick {
 public:
  virtual ~IBrick() = default;
  virtual float Score() const = 0;
  virtual engine::Transform& GetTransform() = 0;
  virtual void SetScale(float multiplier, float duration) = 0;
  // The scene component behind the brick, for handles that outlive a call.
  virtual engine::Behaviour& AsBehaviour() = 0;
};

}  // namespace Game::Scripts::InGame::Finish
