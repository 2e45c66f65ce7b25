/*
 * Computes the hash of "Idle" once, during static initialization.
 */
#include "game/frame/SecondState.h"

#include "engine/anim/Animator.h"

namespace Game::Scripts::Managers {

const int SecondState::Idle = engine::Animator::StringToHash("Idle");

}  // namespace Game::Scripts::Managers
