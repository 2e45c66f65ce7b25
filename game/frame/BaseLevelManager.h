#pragma once
// Decides which level template is played, creates it at the world origin and destroys the one
// before, announcing each load before and after. The game manager's save rules advance the
// level index through levelList in order; once the last listed level has been won the game
// plays in random mode: the random pool in order, or without a pool random draws from levelList
// past its tutorial levels.
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/data/AssetRef.h"
#include "engine/data/Registration.h"
#include "game/frame/AfterLevelLoadEventArgs.h"
#include "game/frame/EventArgs.h"
#include "game/frame/IInitializable.h"
#include "game/frame/LevelMono.h"

namespace KelvorCore::Scripts {

class BaseLevelManager : public engine::Behaviour, public IInitializable {
 public:
  KV_COMPONENT_TYPE(BaseLevelManager);

  // Designer values.
  bool playSpecificLevel = false;  // testing: always play levelToPlay
  std::vector<engine::PrefabRef<LevelMono>> levelList;
  std::vector<engine::PrefabRef<LevelMono>> randomLevelList;  // optional pool for random mode
  int32_t levelToPlay = 0;
  int32_t tutorialLevelCount = 0;  // leading entries of levelList that random draws skip
  int32_t previousLevelCount = 0;  // size of the recent-levels window

  bool PlaySpecificLevel() const { return playSpecificLevel; }
  const std::vector<engine::PrefabRef<LevelMono>>& LevelList() const { return levelList; }
  int32_t LevelToPlay() const { return levelToPlay; }
  void SetLevelToPlay(int32_t index) { levelToPlay = index; }

  // Checks the designer values when the game scene loads: an empty levelList, or values that
  // leave random mode without a level to draw besides the one just played, throw
  // engine::ArgumentException naming the values.
  void Initialize() override;

  // levelToPlay when playSpecificLevel is set, else CurrentLevelIndex.
  void LoadLevel();
  // Updates the recent-levels window, raises OnBeforeLevelLoad, destroys the current level,
  // creates the chosen template at the origin and raises OnAfterLevelLoad. An index out of range
  // for the list used plays index 0 (with a warning); a template that cannot be built is logged
  // and nothing is raised after the load.
  void LoadLevel(int32_t levelIndex);
  // Throws engine::ArgumentException "There is no next level." past the last listed level.
  void LoadNextLevel();
  void LoadRandom();
  // The next index of random mode (see the class comment); stores it only when walking the pool.
  int32_t RandomizeLevelIndex();
  void SetRandomLevelIndex() { _currentLevelIndex = RandomizeLevelIndex(); }
  void DestroyCurrentLevel();

  int32_t CurrentLevelIndex() const { return _currentLevelIndex; }
  void SetCurrentLevelIndex(int32_t index) { _currentLevelIndex = index; }
  bool IsRandom() const { return _isRandom; }
  void SetIsRandom(bool isRandom) { _isRandom = isRandom; }
  // The recent-levels window, oldest first.
  const std::deque<int32_t>& PreviousLevelList() const { return previousLevelList; }
  void SetPreviousLevelList(const std::deque<int32_t>& queue) { previousLevelList = queue; }
  // The level created last; empty once destroyed. Transient pointer.
  LevelMono* CurrentLevel() const { return _currentLevel.get(); }

  EventHandler<> OnBeforeLevelLoad;
  EventHandler<AfterLevelLoadEventArgs> OnAfterLevelLoad;

 protected:
  BaseLevelManager() = default;

 private:
  void UpdatePreviousLevelList(int32_t levelIndex);
  // Empty when random mode always has a level to draw, else why not.
  std::string RandomModeProblem() const;

  std::deque<int32_t> previousLevelList;
  engine::Ref<LevelMono> _currentLevel;
  int32_t _currentLevelIndex = 0;
  bool _isRandom = false;
};

}  // namespace KelvorCore::Scripts
