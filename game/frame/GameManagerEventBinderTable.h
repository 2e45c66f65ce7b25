/*
 * Gives the binder lookup its compile-time list of concrete classes. Handlers run in subscription
 * order, so where two binders subscribe to the same event, the one listed first reacts first;
 * reordering the list can change behaviour.
 */
#pragma once
// The game's event binders, in the fixed order in which they bind: audio, game manager, input,
// level manager, score, UI, upgrade.
#include "game/frame/AudioManagerEventBinding.h"
#include "game/frame/GameManagerEventBinding.h"
#include "game/frame/IGameManagerEventBinder.h"
#include "game/frame/InputManagerEventBinding.h"
#include "game/frame/LevelManagerEventBinding.h"
#include "game/frame/ReflectionHelper.h"
#include "game/frame/ScoreManagerEventBinding.h"
#include "game/frame/UIManagerEventBinding.h"
#include "game/upgrades/UpgradeManagerEventBinding.h"

// This specialization has to be visible before the same ImplementationsOf type is first
// instantiated in a source file, since C++ does not allow specializing it afterwards.
template <>
struct KelvorCore::Scripts::ImplementationsOf<KelvorCore::Scripts::IGameManagerEventBinder> {
  using Types = ImplementationList<Game::Scripts::Managers::AudioManagerEventBinding,
                                   Game::Scripts::Managers::GameManagerEventBinding,
                                   Game::Scripts::Managers::InputManagerEventBinding,
                                   Game::Scripts::Managers::LevelManagerEventBinding,
                                   Game::Scripts::Managers::ScoreManagerEventBinding,
                                   Game::Scripts::Managers::UIManagerEventBinding,
                                   Game::Scripts::Managers::UpgradeManagerEventBinding>;
};
