/*
 * Builds and checks one template per popup type at wake-up, then serves requests by copying a
 * template or showing a kept persistent popup again. The typed Open... operations go through
 * LoadPopup and afterwards hand the popup, already open by then, its offer, title or upgrades.
 * Queued types wait in _popupQueue until LoadNextPopup is raised, which takes one from the front.
 * NotePopupOpened and NotePopupClosed keep the list of open popups and, from it, decide when the
 * game's time scale is set to 0 and when it is put back.
 */
#include "game/popups/PopupManager.h"

#include <algorithm>

#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/EnumNames.h"
#include "engine/data/Instantiate.h"
#include "game/popups/CooldownPopupBase.h"
#include "game/popups/MiniOfferPopup.h"
#include "game/popups/OfferPopupBase.h"
#include "game/popups/PopupClaimBase.h"
#include "game/popups/UpgradePopupMenuBase.h"
#include "game/popups/UpgradePopupOffer.h"
#include "game/popups/UpgradeReminderPopup.h"

namespace KelvorCore::GenericSystems {

KV_COMPONENT(PopupManager, "PopupManager", KV_FIELD(popupBaseList), KV_FIELD(cooldownSpawnTransform),
             KV_FIELD(miniOfferSpawnTransform), KV_FIELD(pauseGameWhileOpen), KV_METHOD(OpenUpgradePopup),
             KV_METHOD(OpenUpgradePopupTabs), KV_METHOD(OpenUpgradePopupSingle), KV_METHOD(OpenLessonPopup),
             KV_METHOD(CloseLessonPopup), KV_METHOD(QueuePopupByName), KV_METHOD(LoadPopupByName), KV_METHOD(OpenPopup),
             KV_METHOD(CloseAllPopups))

namespace {
std::string TypeName(PopupType type) {
  for (const auto& entry : EnumEntries(type)) {
    if (entry.value == type) return std::string(entry.name);
  }
  // A value without a name is given as its number, so 11 would read "11".
  return std::to_string(static_cast<int>(type));
}

// What a template needs before a player can open it: the card template of a popup that makes
// cards, and on that card the buttons it sells with. Problems name the file and the field.
std::vector<std::string> TemplateProblems(PopupBase& popup) {
  std::vector<std::string> problems;
  // One of the four buttons is enough to pass. A missing card returns at once, because the button
  // test reads through the pointer.
  auto checkCard = [&](CardBase* card, const char* field) {
    if (card == nullptr) {
      problems.push_back(std::string(field) + ": no card template");
      return;
    }
    if (!card->priceButton && !card->directButton && !card->rewardedButton && !card->unlockRewardButton) {
      problems.push_back(std::string(field) + ": the card template has none of its buttons (priceButton, "
                                              "directButton, rewardedButton, unlockRewardButton)");
    }
  };
  if (auto* offer = dynamic_cast<OfferPopupBase*>(&popup)) checkCard(offer->offerCardTemplate.get(), "offerCardTemplate");
  if (auto* menu = dynamic_cast<UpgradePopupMenuBase*>(&popup)) {
    checkCard(menu->upgradeCardTemplate.get(), "upgradeCardTemplate");
    if (menu->upgradePagesList.empty()) problems.push_back("upgradePagesList: no page for the cards");
  }
  if (auto* reminder = dynamic_cast<UpgradeReminderPopup*>(&popup)) {
    checkCard(reminder->upgradeCardTemplate.get(), "upgradeCardTemplate");
  }
  if (auto* mini = dynamic_cast<MiniOfferPopup*>(&popup)) {
    // Unlike a card, a mini offer needs three things together: the price button, the normal
    // button, and either of the two ad buttons.
    if (!mini->priceButton || !mini->normalButton || !(mini->rewardedButton || mini->unlockRewardButton)) {
      problems.push_back("priceButton, normalButton, rewardedButton or unlockRewardButton: a mini offer needs its price "
                         "and normal buttons and an ad button");
    }
  }
  if (auto* claim = dynamic_cast<PopupClaimBase*>(&popup)) {
    // Only the button for the template's own mode is required: with isRewarded set, a missing
    // normalClaimButton is no problem, and the other way round.
    if (claim->isRewarded ? !claim->rewardedClaimButton : !claim->normalClaimButton) {
      problems.push_back(std::string(claim->isRewarded ? "rewardedClaimButton" : "normalClaimButton") +
                         ": no button to claim with");
    }
  }
  return problems;
}

std::string TitleOrDefault(const std::string& title) {
  // An empty title counts as blank too, since all_of is true for an empty range. So "" and "  "
  // become "Upgrades", while " Shop " is kept with its spaces. The unsigned char parameter matters
  // because isspace is undefined for negative values.
  const bool blank = std::all_of(title.begin(), title.end(), [](unsigned char c) { return std::isspace(c) != 0; });
  return blank ? "Upgrades" : title;
}
}  // namespace

void PopupManager::Awake() {
  // The first live manager stays. A second one destroys its object and leaves before it subscribes
  // or builds templates, so _instance and the event are untouched.
  if (PopupManager* live = Instance(); live != nullptr && live != this) {
    engine::Destroy(gameObject());
    return;
  }
  _instance = engine::Ref<PopupManager>(this);
  _next = LoadNextPopup.Subscribe([this] { NextPopup(); });
  // Templates are built once under an inactive holder: they never wake, and each popup is a copy.
  engine::GameObject& holder = engine::GameObject::Create("PopupTemplates", &transform());
  // Has to come before the loop: a template created under an active holder would wake.
  holder.SetActive(false);
  _templates = engine::Ref<engine::GameObject>(&holder);
  for (size_t i = 0; i < popupBaseList.size(); ++i) {
    const auto& ref = popupBaseList[i];
    auto built = engine::Instantiate(ref, engine::Vector3::zero(), engine::Quaternion::identity(), &holder.transform());
    // A bad entry costs only itself; the loop goes on so that the other popup types stay
    // available.
    if (!built) {
      engine::Log::Error("PopupManager: popupBaseList/" + std::to_string(i) + ": " + built.ErrorText(), this);
      continue;
    }
    PopupBase* popup = built.value().get();
    if (popup == nullptr) continue;
    // The first template of a type wins, so the order of popupBaseList decides between duplicates.
    if (PopupDict.contains(popup->popupType)) {
      engine::Log::Error("PopupManager: popupBaseList/" + std::to_string(i) + " (" + ref.path() +
                             "): a second template of popup type " + TypeName(popup->popupType),
                         this);
      continue;
    }
    const std::vector<std::string> problems = TemplateProblems(*popup);
    for (const std::string& problem : problems) {
      engine::Log::Error(ref.path() + ": " + problem + " (popup type " + TypeName(popup->popupType) + " left out)",
                         this);
    }
    // All problems are logged before the template is dropped, so a designer sees them in one run.
    // The type then has no PopupDict entry, and LoadPopup throws for it.
    if (!problems.empty()) continue;
    PopupDict[popup->popupType] = engine::Ref<PopupBase>(popup);
  }
}

void PopupManager::OnDestroy() {
  LoadNextPopup.Unsubscribe(_next);
  // The time scale is global and outlives this object, so a manager destroyed during a pause must
  // put it back or the game would stay at 0.
  if (_paused) engine::Time::SetTimeScale(_pausedTimeScale);
  _paused = false;
  // A duplicate destroyed in Awake must not clear the reference to the live manager.
  if (_instance.get() == this) _instance = {};
}

// Returns a popup that is already open. The callbacks and spawnTransform take effect only when a
// new copy is made; a persistent popup shown again keeps its parent and its earlier subscriptions,
// and the arguments of that call are ignored. Without a spawnTransform the copy goes under the
// manager.
PopupBase& PopupManager::LoadPopup(PopupType type, PopupCallback onBuilt, PopupCallback onOpened,
                                   PopupCallback onClosed, engine::GameObject* spawnTransform) {
  PopupBase* popup = nullptr;
  if (auto it = _persistentPopupDict.find(type); it != _persistentPopupDict.end() && it->second) {
    popup = it->second.get();
  } else {
    auto found = PopupDict.find(type);
    if (found == PopupDict.end() || !found->second) {
      throw engine::KeyNotFoundException("PopupManager: no popup template of type " + TypeName(type) +
                                         " in popupBaseList");
    }
    engine::Transform* parent = spawnTransform != nullptr ? &spawnTransform->transform() : &transform();
    engine::GameObject& copy = engine::Instantiate(found->second->gameObject(), parent);
    // Places the copy at its parent's origin, whatever position and rotation the template had.
    copy.transform().SetLocalPositionAndRotation(engine::Vector3::zero(), engine::Quaternion::identity());
    popup = copy.GetComponent<PopupBase>();
    // Subscribed before Build and OnPopupOpened, so that events raised during those calls already
    // reach the caller.
    if (onBuilt) popup->OnBuilt.Subscribe(std::move(onBuilt));
    if (onOpened) popup->OnOpened.Subscribe(std::move(onOpened));
    if (onClosed) popup->OnClosed.Subscribe(std::move(onClosed));
    popup->Build();
  }
  popup->OnPopupOpened();
  if (popup->isPersistent && !_persistentPopupDict.contains(type)) {
    _persistentPopupDict[type] = engine::Ref<PopupBase>(popup);
  }
  return *popup;
}

void PopupManager::NextPopup() {
  if (_popupQueue.empty()) return;
  const PopupType type = _popupQueue.front();
  // Removed before loading: if LoadPopup throws for a type without a template, that entry is
  // already gone and cannot block the ones behind it.
  _popupQueue.pop_front();
  LoadPopup(type);
}

void PopupManager::QueuePopup(PopupType type) { _popupQueue.push_back(type); }

void PopupManager::QueuePopupByName(const std::string& type) {
  // PopupType{} only selects the enum's name table. The comparison is exact, so "offer" does not
  // match "Offer".
  for (const auto& entry : EnumEntries(PopupType{})) {
    if (entry.name == type) {
      QueuePopup(entry.value);
      return;
    }
  }
  engine::Log::Error("PopupManager: no popup type named \"" + type + "\"", this);
}

// An unknown name is only logged, but a known name whose type has no template still throws from
// LoadPopup.
void PopupManager::LoadPopupByName(const std::string& type) {
  for (const auto& entry : EnumEntries(PopupType{})) {
    if (entry.name == type) {
      LoadPopup(entry.value);
      return;
    }
  }
  engine::Log::Error("PopupManager: no popup type named \"" + type + "\"", this);
}

// Shows the next queued popup by way of the event NextPopup was subscribed to in Awake; with an
// empty queue nothing opens.
void PopupManager::OpenPopup() { LoadNextPopup.Raise(); }

namespace {
// Returns nullptr when the template of the requested type is not an offer popup. The popup has
// been opened by then and stays open without an offer.
OfferPopupBase* GiveOffer(PopupBase& popup, IPopupOffer& offer) {
  auto* offerPopup = dynamic_cast<OfferPopupBase*>(&popup);
  if (offerPopup != nullptr) offerPopup->SetUpgrade(offer);
  return offerPopup;
}
}  // namespace

OfferPopupBase* PopupManager::OpenOfferPopupCentered(IPopupOffer& offer) {
  return GiveOffer(LoadPopup(PopupType::OfferCentered), offer);
}
OfferPopupBase* PopupManager::OpenOfferZonePopupCentered(IPopupOffer& offer) {
  return GiveOffer(LoadPopup(PopupType::OfferZoneCentered), offer);
}
OfferPopupBase* PopupManager::OpenSpecialOfferPopup(IPopupOffer& offer) {
  return GiveOffer(LoadPopup(PopupType::Offer), offer);
}

OfferPopupBase* PopupManager::OpenUpgradeOffer(UpgradeBase& upgrade) {
  auto* popup = dynamic_cast<OfferPopupBase*>(&LoadPopup(PopupType::Offer));
  if (popup == nullptr) return nullptr;
  // The offer is created here, so its ownership passes to the popup. The operations above take an
  // offer that the caller owns.
  popup->AdoptOffer(std::make_unique<UpgradePopupOffer>(upgrade));
  return popup;
}

MiniOfferPopup* PopupManager::OpenMiniOfferPopup(IPopupOffer& offer) {
  auto* popup =
      dynamic_cast<MiniOfferPopup*>(&LoadPopup(PopupType::MiniOffer, {}, {}, {}, miniOfferSpawnTransform.get()));
  if (popup != nullptr) popup->SetOffer(offer);
  return popup;
}

CooldownPopupBase* PopupManager::OpenCooldownPopup(ICooldownTarget& target, std::shared_ptr<Chronometer> chronometer) {
  auto* popup = dynamic_cast<CooldownPopupBase*>(
      &LoadPopup(PopupType::CooldownPopup, {}, {}, {}, cooldownSpawnTransform.get()));
  if (popup != nullptr) popup->SetCard(target, std::move(chronometer));
  return popup;
}

// Returns the popup even when it is not an UpgradeReminderPopup; in that case the upgrades are not
// passed on.
PopupBase* PopupManager::OpenUpgradeReminder(const std::vector<UpgradeBase*>& upgrades) {
  PopupBase& popup = LoadPopup(PopupType::ReminderMenu);
  if (auto* reminder = dynamic_cast<UpgradeReminderPopup*>(&popup)) reminder->SetUpgrade(upgrades);
  return &popup;
}

void PopupManager::OpenUpgradePopup() { LoadPopup(PopupType::PopupUpgrade); }

void PopupManager::OpenUpgradePopupTabs(const std::string& title) {
  PopupBase& popup = LoadPopup(PopupType::PopupUpgrade);
  if (auto* menu = dynamic_cast<UpgradePopupMenuBase*>(&popup)) menu->ChangeTitle(TitleOrDefault(title));
}

void PopupManager::OpenUpgradePopupSingle(const std::string& title) {
  PopupBase& popup = LoadPopup(PopupType::PopupUpgradeSingle);
  if (auto* menu = dynamic_cast<UpgradePopupMenuBase*>(&popup)) menu->ChangeTitle(TitleOrDefault(title));
}

// Sets the title first and then narrows the menu to one type; the variant below does the same for
// a list of types.
void PopupManager::OpenUpgradePopupSingleOfType(UpgradeType type, const std::string& title) {
  PopupBase& popup = LoadPopup(PopupType::PopupUpgradeSingle);
  if (auto* menu = dynamic_cast<UpgradePopupMenuBase*>(&popup)) {
    menu->ChangeTitle(TitleOrDefault(title));
    menu->SetByType(type);
  }
}

void PopupManager::OpenUpgradePopupSingleOfTypes(const std::vector<UpgradeType>& types, const std::string& title) {
  PopupBase& popup = LoadPopup(PopupType::PopupUpgradeSingle);
  if (auto* menu = dynamic_cast<UpgradePopupMenuBase*>(&popup)) {
    menu->ChangeTitle(TitleOrDefault(title));
    menu->SetByType(types);
  }
}

void PopupManager::OpenLessonPopup() { LoadPopup(PopupType::LessonMenu); }

// Searches the persistent popups only, so the lesson template must have isPersistent set to be
// found here.
void PopupManager::CloseLessonPopup() {
  auto it = _persistentPopupDict.find(PopupType::LessonMenu);
  if (it == _persistentPopupDict.end() || !it->second) {
    throw engine::InvalidOperationException("PopupManager: the lesson popup was never opened");
  }
  it->second->OnPopupClosed();
}

// Works from the hierarchy below this object, not from _openPopups. The active test leaves out the
// templates under their inactive holder and persistent popups that are hidden. The pointers are
// gathered first, so closing one popup does not disturb the search.
void PopupManager::CloseAllPopups() {
  std::vector<PopupBase*> popups = gameObject().GetComponentsInChildren<PopupBase>();
  for (PopupBase* popup : popups) {
    if (popup->gameObject().activeInHierarchy()) popup->OnPopupClosed();
  }
}

void PopupManager::NotePopupOpened(PopupBase& popup) {
  // A popup that reports twice is counted once, so a single close report is enough to remove it.
  if (std::any_of(_openPopups.begin(), _openPopups.end(), [&](const auto& p) { return p.get() == &popup; })) return;
  _openPopups.push_back(engine::Ref<PopupBase>(&popup));
  engine::Log::Info("PopupManager: " + TypeName(popup.popupType) + " opened", this);
  // The old time scale is saved only on the way into the pause. With a scale of 2, the first
  // pausing popup stores 2 and sets 0; a second one must not store that 0, or the game would never
  // go on.
  if (pauseGameWhileOpen && popup.pausesGame && !_paused) {
    _paused = true;
    _pausedTimeScale = engine::Time::timeScale();
    engine::Time::SetTimeScale(0.0f);
    engine::Log::Info("PopupManager: the game stands still behind the popup (time scale 0)", this);
  }
}

void PopupManager::NotePopupClosed(PopupBase& popup) {
  const size_t before = _openPopups.size();
  // References to popups that have been destroyed are dropped as well, so they cannot hold the
  // pause.
  std::erase_if(_openPopups, [&](const auto& p) { return !p || p.get() == &popup; });
  if (_openPopups.size() < before) engine::Log::Info("PopupManager: " + TypeName(popup.popupType) + " closed", this);
  // Only popups with pausesGame count. With a pausing popup A and a non-pausing popup B open,
  // closing A lets the game go on while B stays.
  const bool anyPausing =
      std::any_of(_openPopups.begin(), _openPopups.end(), [](const auto& p) { return p && p->pausesGame; });
  if (!anyPausing && _paused) {
    _paused = false;
    engine::Time::SetTimeScale(_pausedTimeScale);
    engine::Log::Info("PopupManager: the game goes on (time scale " + std::to_string(static_cast<int>(_pausedTimeScale)) + ")", this);
  }
}

}  // namespace KelvorCore::GenericSystems
