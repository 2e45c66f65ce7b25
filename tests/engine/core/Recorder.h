#pragma once
// A behaviour that writes every lifecycle call it receives to a shared list, so tests can compare
// whole call sequences against a table.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace kvtest {

using CallLog = std::vector<std::string>;

class Recorder : public engine::Behaviour {
 public:
  Recorder(CallLog& log, std::string tag) : _log(&log), _tag(std::move(tag)) {}

  void Awake() override { Write("Awake"); }
  void OnEnable() override { Write("OnEnable"); }
  void Start() override { Write("Start"); }
  void FixedUpdate() override { Write("FixedUpdate"); }
  void Update() override {
    Write("Update");
    if (onUpdate) onUpdate(*this);
  }
  void LateUpdate() override { Write("LateUpdate"); }
  void OnDisable() override { Write("OnDisable"); }
  void OnDestroy() override { Write("OnDestroy"); }

  std::function<void(Recorder&)> onUpdate;

 private:
  void Write(const char* call) { _log->push_back(_tag + "." + call); }
  CallLog* _log;
  std::string _tag;
};

// A behaviour with only Update, to check that steps it does not override are not called.
class UpdateOnly : public engine::Behaviour {
 public:
  int updates = 0;
  void Update() override { ++updates; }
};

}  // namespace kvtest
