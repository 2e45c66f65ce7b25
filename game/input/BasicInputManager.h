#pragma once
// Polls the primary pointer every frame and reports it, outside the UI, as begin, continue and
// end notifications with its screen position (pixels, origin bottom left). It does not obey the
// input manager's switch: the level's first touch and the swerve steering listen here.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/data/Registration.h"
#include "engine/math/Vector2.h"
#include "engine/ui/UIHit.h"

namespace KelvorCore::Scripts {

class BasicInputManager : public engine::Behaviour {
 public:
  KV_COMPONENT_TYPE(BasicInputManager);

  bool IsInit() const { return _isInit; }
  void Init() { _isInit = true; }

  // Some UI element is under `position` (pixels, origin bottom left).
  bool IsRaycastHittingUIObject(engine::Vector2 position);

  engine::Event<engine::Vector2> TouchBegin;
  engine::Event<engine::Vector2> TouchContinue;
  engine::Event<engine::Vector2> TouchEnd;

 protected:
  void Update() override;

 private:
  bool _isInit = false;
  std::vector<engine::ui::UIHit> m_RaycastResults;
};

}  // namespace KelvorCore::Scripts
