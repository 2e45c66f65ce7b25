#pragma once
#include <cstdint>

#include "engine/data/EnumNames.h"

namespace KelvorCore::GenericSystems {

// The kinds of popup a layout can ask the popup manager for; each has one template.
enum class PopupType : uint8_t {
  PopupClaim = 0,
  PopupUpgrade = 1,
  LessonMenu = 2,
  ReminderMenu = 3,
  Offer = 4,
  PoolShopMenu = 5,
  CooldownPopup = 6,
  PopupUpgradeSingle = 7,
  MiniOffer = 8,
  OfferCentered = 9,
  OfferZoneCentered = 10
};
KV_ENUM_NAMES(PopupType, PopupClaim, PopupUpgrade, LessonMenu, ReminderMenu, Offer, PoolShopMenu, CooldownPopup,
              PopupUpgradeSingle, MiniOffer, OfferCentered, OfferZoneCentered)

// How a popup's panel comes in.
enum class OpeningType : uint8_t { Scale = 0, SyncedPositionAndScale = 1, Position = 2 };
KV_ENUM_NAMES(OpeningType, Scale, SyncedPositionAndScale, Position)

}  // namespace KelvorCore::GenericSystems
