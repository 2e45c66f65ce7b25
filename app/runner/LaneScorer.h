#pragma once
// How the autoplay bot judges the lanes. It reads a level's track once (trays, macarons,
// operators, doors, machines, the fold section, gaps, obstacles, enemies) and then, whenever the
// bot asks, plays the column forward along each lane through what lies ahead and scores where
// that leaves it (see Score in the source for the rules and weights).
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Bounds.h"

namespace kelvor::app {

class LaneScorer {
 public:
  // Runner x of the lanes the bot steers between.
  static constexpr float kLanes[] = {-2.4f, -1.2f, 0.0f, 1.2f, 2.4f};

  enum class Hazard { None, Obstacle, Hole, Enemy };

  // A tray as the bot accounts it: its value and how far its dough target has come.
  struct Tray {
    int64_t value = 0;
    bool target = false, dough = false, baked = false, creamed = false;
  };

  // Looks the current level's track up (a scene search: once per level, not per frame).
  void Read();
  // The best lane for the runner now: the highest score (moving costs a little, so equal lanes
  // keep the runner where it is).
  float BestLane() const;
  // The hazard touching the main tray (its bounds), if any.
  Hazard HazardAt(const engine::Bounds& tray) const;

 private:
  enum class Kind {
    Tray, Macaron, Operator, AddDoor, RemoveDoor, ConverterDoor, DoughMachine, BakeGate, CreamMachine, FoldEnter,
    Obstacle, Enemy, Hole, Finish
  };
  struct Piece {
    Kind kind;
    engine::Bounds bounds;  // where it stands (obstacles: all the ground a mover sweeps)
    int32_t points = 0;     // a machine's gain
    bool moving = false;    // an obstacle on a mover
    engine::Ref<engine::Component> ref;  // the live object for what moves or gets used up
  };
  struct Seen {
    const Piece* piece;
    engine::Bounds bounds;  // where it is now
    const engine::Component* live;
  };
  struct View {
    float current = 0;  // the runner's x
    float runnerZ = 0;
    float backZ = 0;   // the main tray's back edge
    float frontZ = 0;  // the column's front end
    float halfWidth = 0;  // half the column's width (its widest tray), with room to spare
    std::vector<Seen> ahead;
  };
  static bool FullWidth(Kind kind);
  static bool Moves(Kind kind);
  // Fills and returns _view.
  const View& Look() const;
  // The score of holding `lane` from now on (a loss ahead makes it negative).
  float Score(float lane, const View& view) const;
  std::vector<Piece> _pieces;  // in track order (by near edge)
  // Reused at every look, so the bot's steering allocates nothing per frame once its lists
  // have grown: what lies ahead, and the carried trays of the column a lane plays forward.
  mutable View _view;
  mutable std::vector<Tray> _carried;
};

}  // namespace kelvor::app
