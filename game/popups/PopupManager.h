#pragma once
// Opens the game's modal popups: one designer template per popup type (popupBaseList), created
// on request (or re-shown when persistent), opened with their animation, queued to show one after
// another. Layouts bind its Open... operations to buttons; no gameplay code opens popups. With
// pauseGameWhileOpen the game's time stands still while any popup is open.
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/data/AssetRef.h"
#include "engine/data/Registration.h"
#include "game/popups/PopupBase.h"
#include "game/popups/PopupType.h"
#include "game/upgrades/UpgradeBase.h"

namespace KelvorCore::GenericSystems {

class Chronometer;
class CooldownPopupBase;
class ICooldownTarget;
class IPopupOffer;
class MiniOfferPopup;
class OfferPopupBase;
class UpgradePopupOffer;

class PopupManager : public engine::Behaviour {
 public:
  KV_COMPONENT_TYPE(PopupManager);

  using PopupCallback = std::function<void(PopupBase&)>;

  std::vector<engine::PrefabRef<PopupBase>> popupBaseList;
  engine::Ref<engine::GameObject> cooldownSpawnTransform;
  engine::Ref<engine::GameObject> miniOfferSpawnTransform;
  bool pauseGameWhileOpen = false;

  // The live manager; nullptr when none. Transient.
  static PopupManager* Instance() { return _instance.get(); }

  // The loaded templates by type (inactive objects under the manager, copied for each popup).
  std::map<PopupType, engine::Ref<PopupBase>> PopupDict;
  engine::Event<> LoadNextPopup;

  OfferPopupBase* OpenOfferPopupCentered(IPopupOffer& offer);
  OfferPopupBase* OpenOfferZonePopupCentered(IPopupOffer& offer);
  OfferPopupBase* OpenSpecialOfferPopup(IPopupOffer& offer);
  OfferPopupBase* OpenUpgradeOffer(UpgradeBase& upgrade);
  MiniOfferPopup* OpenMiniOfferPopup(IPopupOffer& offer);
  CooldownPopupBase* OpenCooldownPopup(ICooldownTarget& target, std::shared_ptr<Chronometer> chronometer);
  PopupBase* OpenUpgradeReminder(const std::vector<UpgradeBase*>& upgrades);
  void OpenUpgradePopup();
  void OpenUpgradePopupTabs(const std::string& title);
  void OpenUpgradePopupSingle(const std::string& title);
  void OpenUpgradePopupSingleOfType(UpgradeType type, const std::string& title);
  void OpenUpgradePopupSingleOfTypes(const std::vector<UpgradeType>& types, const std::string& title);
  void OpenLessonPopup();
  // Throws engine::InvalidOperationException when the lesson popup was never opened.
  void CloseLessonPopup();
  void QueuePopup(PopupType type);
  // Binding form of QueuePopup for layouts (the type's data name, "Offer").
  void QueuePopupByName(const std::string& type);
  void OpenPopup();
  void CloseAllPopups();
  // Creates (or re-shows) and opens a popup of `type`; throws engine::KeyNotFoundException when
  // the type has no template.
  PopupBase& LoadPopup(PopupType type, PopupCallback onBuilt = {}, PopupCallback onOpened = {},
                       PopupCallback onClosed = {}, engine::GameObject* spawnTransform = nullptr);
  // Binding form of LoadPopup for layouts (the type's data name, "PopupClaim").
  void LoadPopupByName(const std::string& type);
  void NextPopup();

  size_t QueuedCount() const { return _popupQueue.size(); }
  size_t OpenCount() const { return _openPopups.size(); }
  // Popups report their opening and closing (for pausing the game).
  void NotePopupOpened(PopupBase& popup);
  void NotePopupClosed(PopupBase& popup);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  static inline engine::Ref<PopupManager> _instance;
  std::deque<PopupType> _popupQueue;
  std::map<PopupType, engine::Ref<PopupBase>> _persistentPopupDict;
  std::vector<engine::Ref<PopupBase>> _openPopups;
  engine::Ref<engine::GameObject> _templates;
  engine::Subscription _next;
  float _pausedTimeScale = 1.0f;
  bool _paused = false;
};

}  // namespace KelvorCore::GenericSystems
