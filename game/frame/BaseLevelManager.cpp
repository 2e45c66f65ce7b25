#include "game/frame/BaseLevelManager.h"

#include <algorithm>

#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/Instantiate.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "game/frame/RandomExtension.h"

namespace KelvorCore::Scripts {

KV_COMPONENT(BaseLevelManager, "BaseLevelManager", KV_FIELD(playSpecificLevel), KV_FIELD(levelList),
             KV_FIELD(randomLevelList), KV_FIELD(levelToPlay), KV_FIELD(tutorialLevelCount),
             KV_FIELD(previousLevelCount))

std::string BaseLevelManager::RandomModeProblem() const {
  const auto count = static_cast<int32_t>(levelList.size());
  // A pool is walked in order, and a single listed level is simply replayed.
  if (!randomLevelList.empty() || count < 2) return {};
  // Draws come from tutorialLevelCount .. count - 1 and must differ from the level just played,
  // so that range needs two entries.
  if (tutorialLevelCount >= 0 && tutorialLevelCount <= count - 2) return {};
  return "LevelManager: tutorialLevelCount " + std::to_string(tutorialLevelCount) + " with " +
         std::to_string(count) +
         " levels in levelList and an empty randomLevelList leaves random mode no level to draw besides the "
         "one just played; tutorialLevelCount must lie between 0 and " +
         std::to_string(count - 2) + ", or randomLevelList must hold levels";
}

void BaseLevelManager::Initialize() {
  if (levelList.empty()) {
    throw engine::ArgumentException("LevelManager: levelList is empty; the game needs at least one level");
  }
  if (std::string problem = RandomModeProblem(); !problem.empty()) throw engine::ArgumentException(problem);
}

void BaseLevelManager::LoadLevel() { LoadLevel(playSpecificLevel ? levelToPlay : _currentLevelIndex); }

void BaseLevelManager::UpdatePreviousLevelList(int32_t levelIndex) {
  const auto count = static_cast<int32_t>(previousLevelList.size());
  const bool known = std::find(previousLevelList.begin(), previousLevelList.end(), levelIndex) !=
                     previousLevelList.end();
  if (known) return;
  if (count >= previousLevelCount && !previousLevelList.empty()) previousLevelList.pop_front();
  if (count <= previousLevelCount && previousLevelCount != 0) previousLevelList.push_back(levelIndex);
}

void BaseLevelManager::LoadLevel(int32_t levelIndex) {
  const bool fromPool = _isRandom && !randomLevelList.empty();
  const std::vector<engine::PrefabRef<LevelMono>>& list = fromPool ? randomLevelList : levelList;
  if (list.empty()) {
    UpdatePreviousLevelList(levelIndex);
    OnBeforeLevelLoad.Raise(*this, EventArgs::Empty);
    DestroyCurrentLevel();
    engine::Log::Error("LevelManager: levelList is empty; no level to load", this);
    return;
  }
  int32_t index = fromPool ? _currentLevelIndex : levelIndex;
  if (index < 0 || index >= static_cast<int32_t>(list.size())) {
    engine::Log::Warning("LevelManager: level index " + std::to_string(index) + " is out of range for the " +
                             std::to_string(list.size()) + " levels of " +
                             (fromPool ? "randomLevelList" : "levelList") + "; playing index 0",
                         this);
    // The stored progress named a level that no longer exists: play on from the first one.
    if (index == _currentLevelIndex) _currentLevelIndex = 0;
    index = 0;
  }

  // The template is read and checked before anything of the current level is touched: a level
  // that does not load leaves the game where it is.
  const engine::PrefabRef<LevelMono>& level = list[static_cast<size_t>(index)];
  engine::DataResult<std::shared_ptr<const engine::Prefab>> loaded = level.Load();
  if (!loaded) {
    engine::detail::LogProblems(loaded.problems());
    engine::Log::Error("LevelManager: the level " + level.path() + " could not be loaded; the current level stays",
                       this);
    return;
  }
  UpdatePreviousLevelList(levelIndex);
  OnBeforeLevelLoad.Raise(*this, EventArgs::Empty);
  DestroyCurrentLevel();
  engine::GameObject& root = engine::Instantiate(*loaded.value(), engine::Vector3::zero(), engine::Quaternion::identity());
  _currentLevel = root.GetComponent<LevelMono>();
  if (!_currentLevel) {
    engine::Log::Error("LevelManager: the level " + level.path() + " could not be created", this);
    return;
  }
  const AfterLevelLoadEventArgs args(_currentLevel);
  OnAfterLevelLoad.Raise(*this, args);
}

void BaseLevelManager::LoadNextLevel() {
  if (playSpecificLevel) {
    LoadLevel(levelToPlay);
    return;
  }
  const int32_t next = _currentLevelIndex + 1;
  if (next >= static_cast<int32_t>(levelList.size())) throw engine::ArgumentException("There is no next level.");
  _currentLevelIndex = next;
  LoadLevel(next);
}

void BaseLevelManager::LoadRandom() { LoadLevel(playSpecificLevel ? levelToPlay : RandomizeLevelIndex()); }

int32_t BaseLevelManager::RandomizeLevelIndex() {
  const auto poolCount = static_cast<int32_t>(randomLevelList.size());
  if (poolCount > 0) {
    _currentLevelIndex = _currentLevelIndex + 1 >= poolCount || _currentLevelIndex < 0 ? 0 : _currentLevelIndex + 1;
    return _currentLevelIndex;
  }
  const auto count = static_cast<int32_t>(levelList.size());
  if (count > 1) {
    // Initialize rejects these values; a manager used without it must not spin forever.
    const bool onlyCurrent = tutorialLevelCount == count - 1 && _currentLevelIndex == count - 1;
    if (tutorialLevelCount < 0 || tutorialLevelCount > count - 1 || onlyCurrent) {
      throw engine::InvalidOperationException(RandomModeProblem());
    }
    int32_t drawn;
    do {
      drawn = RandomExtension::KvGetRandomInt(tutorialLevelCount, count, false);
    } while (drawn == _currentLevelIndex);
    return drawn;
  }
  // One listed level: it is the only one to play, also right after the switch to random mode,
  // when the current index is still -1.
  return 0;
}

void BaseLevelManager::DestroyCurrentLevel() {
  engine::GameObject* level = nullptr;
  if (LevelMono* current = _currentLevel.get()) level = &current->gameObject();
  if (level == nullptr) return;
  // Destruction waits for the end of the frame; hidden now, the old level can no longer be found
  // by the registry's scene search, which must find the new one.
  level->SetActive(false);
  engine::Destroy(*level);
}

}  // namespace KelvorCore::Scripts
