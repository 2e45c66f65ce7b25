/*
 * Asks the camera manager to look at focusTransform for a while and schedules onFocusEnd for
 * later.
 */
#include "game/zones/ZoneCameraFocus.h"

#include "engine/data/ComponentRegistry.h"
#include "game/frame/Singleton.h"
#include "game/services/CameraManager.h"

namespace KelvorCore::GenericSystems {

KV_COMPONENT(ZoneCameraFocus, "ZoneCameraFocus", KV_BASE(ZoneComponentBase), KV_FIELD(focusTransform), KV_FIELD(state),
             KV_FIELD(betweenTime), KV_FIELD(easeInOutTime), KV_FIELD(focusEndTime), KV_FIELD(onFocusEnd),
             KV_METHOD(Focus), KV_METHOD(OnFocusEnd))

void ZoneCameraFocus::Focus() {
  auto* camera = Scripts::Singleton::Get<Scripts::CameraManager>();
  if (camera == nullptr) return;
  // The camera state is read at this moment and passed along as the one to come back to.
  camera->ChangeCameraFollowForAWhile(state, focusTransform.get(), betweenTime, easeInOutTime,
                                      camera->CurrentCameraState());
  // The delay counts from this call, not from the camera's return; without a camera manager the
  // event is not raised.
  Invoke(&ZoneCameraFocus::OnFocusEnd, focusEndTime);
}

}  // namespace KelvorCore::GenericSystems
