/*
 * Names the popup layer and then adds the popup component types to the engine's registry, one
 * Register call per type. The layer's index and key both come from PopupBase, and
 * PopupShowroomBase looks the layer up by that same key.
 */
#include "game/popups/PopupComponents.h"

#include <string>

#include "engine/data/ComponentRegistry.h"
#include "engine/physics/LayerMask.h"
#include "game/popups/ButtonEventBinding.h"
#include "game/popups/CardBase.h"
#include "game/popups/CardStack.h"
#include "game/popups/CooldownPopupBase.h"
#include "game/popups/MiniOfferPopup.h"
#include "game/popups/NewZonePopupOffer.h"
#include "game/popups/OfferAfterWin.h"
#include "game/popups/OfferCard.h"
#include "game/popups/OfferPopupBase.h"
#include "game/popups/PopupClaimBase.h"
#include "game/popups/PopupManager.h"
#include "game/popups/PopupShowroomBase.h"
#include "game/popups/RewardClaimPopup.h"
#include "game/popups/TabGroupBase.h"
#include "game/popups/TestPopupOffer.h"
#include "game/popups/TimerPopupButtonBase.h"
#include "game/popups/UnlockRewardButton.h"
#include "game/popups/UpgradeCard.h"
#include "game/popups/UpgradePopupMenuBase.h"
#include "game/popups/UpgradeReminderPopup.h"

namespace Game {

// Must run before a showroom popup shows its model: SetShowroom asks for the layer by name, and
// without a layer of that name it logs an error and leaves the model on the layers it came with.
void RegisterPopupComponents(engine::ComponentRegistry& registry) {
  using namespace KelvorCore::GenericSystems;
  // The layer of the models a showroom popup shows.
  engine::LayerMask::SetLayerName(PopupBase::PopupLayerIndex, std::string(PopupBase::PopupLayerKey));
  registry.Register<PopupManager>();
  registry.Register<PopupBase>();
  registry.Register<PopupButtonBase>();
  // These button variants add no members of their own. They are registered one by one because
  // cards tell them apart by type, so a new variant needs its own line as well.
  registry.Register<DefaultPopupButton>();
  registry.Register<DirectPopupButton>();
  registry.Register<PricePopupButton>();
  registry.Register<RewardedButtonBase>();
  registry.Register<TimerPopupButtonBase>();
  registry.Register<DefaultTimerButton>();
  registry.Register<UnlockRewardButton>();
  registry.Register<CardBase>();
  registry.Register<StartCard>();
  registry.Register<CooldownCard>();
  registry.Register<OfferCard>();
  registry.Register<UpgradeCard>();
  registry.Register<OfferPopupBase>();
  registry.Register<SpecialOfferPopup>();
  registry.Register<CooldownPopupBase>();
  registry.Register<MiniOfferPopup>();
  // These three form a KV_BASE chain, RewardClaimPopup on PopupShowroomBase on PopupClaimBase,
  // which itself rests on PopupBase above. They are listed base first.
  registry.Register<PopupClaimBase>();
  registry.Register<PopupShowroomBase>();
  registry.Register<RewardClaimPopup>();
  registry.Register<PopupMenuBase>();
  registry.Register<UpgradePopupMenuBase>();
  registry.Register<ReminderPopupBase>();
  registry.Register<UpgradeReminderPopup>();
  registry.Register<TabPageBase>();
  registry.Register<UpgradeTabPage>();
  registry.Register<GenderTabPage>();
  registry.Register<TabButtonBase>();
  registry.Register<UpgradeTabButton>();
  registry.Register<TabGroupBase>();
  registry.Register<TestPopupOffer>();
  registry.Register<ButtonEventBinding>();
  registry.Register<CardStack>();
  registry.Register<DesignerPopupOffer>();
  registry.Register<NewZonePopupOffer>();
  registry.Register<FillWaterPopupOffer>();
  registry.Register<OfferAfterWin>();
}

}  // namespace Game
