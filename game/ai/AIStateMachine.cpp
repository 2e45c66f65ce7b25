/*
 * Turns JSON text into state graphs and into the machines that refer to them. A Reader walks the
 * parsed document, writes values into new objects and gathers problems instead of stopping at the
 * first, so one load can report several mistakes. Parse and ParseGraph hand out their object only
 * if that list stayed empty. Parse asks the database for the graph file a machine names, which
 * reaches ParseGraph through the loader set by InstallLoaders, so the loaders must be in place
 * before Parse meets a graph path.
 */
#include "game/ai/AIStateMachine.h"

#include <functional>
#include <limits>

#include "engine/data/AssetDatabase.h"
#include "engine/data/Json.h"
#include "game/ai/AIState.h"
#include "game/ai/FsmState.h"

namespace KelvorCore::Scripts {
namespace {

using engine::Diagnostic;
using engine::JsonValue;

// Typed reads that share one problem list. A value of the wrong type is recorded and the scalar
// target keeps what it held, so reading can go on; whoever uses a Reader must check problems()
// before trusting the objects it filled.
class Reader {
 public:
  explicit Reader(std::string_view file) : _file(file) {}

  void Error(const std::string& pointer, std::string message) {
    _problems.push_back(Diagnostic{_file, pointer, 0, 0, std::move(message)});
  }
  // Mutable so that the parsers can move the list into their failed result.
  std::vector<Diagnostic>& problems() { return _problems; }

  bool ExpectObject(const JsonValue& value, const std::string& pointer) {
    if (value.isObject()) return true;
    Error(pointer, "expected an object, found " + engine::DescribeJson(value));
    return false;
  }

  // Calls `field` for each member; a member it does not know is reported.
  void Members(const JsonValue& object, const std::string& pointer,
               const std::function<bool(const std::string&, const JsonValue&, const std::string&)>& field) {
    for (const engine::JsonMember& m : object.members()) {
      std::string at = pointer;
      engine::AppendPointerToken(at, m.key);
      // The callback's false means only that the key is unknown. A known key with a bad value must
      // still return true, or the same member would be reported twice.
      if (!field(m.key, m.value, at)) Error(at, "unknown field \"" + m.key + "\"");
    }
  }

  void String(const JsonValue& v, const std::string& at, std::string& out) {
    if (v.isString()) {
      out = v.AsString();
    } else {
      Error(at, "expected a string, found " + engine::DescribeJson(v));
    }
  }
  void Bool(const JsonValue& v, const std::string& at, bool& out) {
    if (v.isBool()) {
      out = v.AsBool();
    } else {
      Error(at, "expected true or false, found " + engine::DescribeJson(v));
    }
  }
  void Int(const JsonValue& v, const std::string& at, int32_t& out) {
    // The range is tested on the wide integer before the cast: 3000000000 is reported as a problem
    // instead of being narrowed to some other number. isInteger comes first so that AsInteger is
    // called only on an integer.
    if (v.isInteger() && v.AsInteger() >= std::numeric_limits<int32_t>::min() &&
        v.AsInteger() <= std::numeric_limits<int32_t>::max()) {
      out = static_cast<int32_t>(v.AsInteger());
    } else {
      Error(at, "expected an integer, found " + engine::DescribeJson(v));
    }
  }
  void Strings(const JsonValue& v, const std::string& at, std::vector<std::string>& out) {
    if (!v.isArray()) {
      Error(at, "expected an array, found " + engine::DescribeJson(v));
      return;
    }
    for (size_t i = 0; i < v.items().size(); ++i) {
      std::string item;
      String(v.items()[i], at + "/" + std::to_string(i), item);
      // An item of the wrong type is still added, as an empty string, so later items keep their
      // index. The recorded problem makes the parse fail in the end.
      out.push_back(std::move(item));
    }
  }
  // Calls `each` only for items that are objects; others are reported and skipped. The pointer
  // handed on carries the index in the file, so the third item of "/states" is "/states/2" even if
  // an earlier one was skipped.
  template <class Each>
  void Objects(const JsonValue& v, const std::string& at, Each each) {
    if (!v.isArray()) {
      Error(at, "expected an array, found " + engine::DescribeJson(v));
      return;
    }
    for (size_t i = 0; i < v.items().size(); ++i) {
      const std::string itemAt = at + "/" + std::to_string(i);
      if (ExpectObject(v.items()[i], itemAt)) each(v.items()[i], itemAt);
    }
  }

 private:
  std::string _file;
  std::vector<Diagnostic> _problems;
};

// Reads the fields that all state kinds share. The result says whether the key belongs to them,
// not whether its value was valid, so ReadState can try the fields of the special kinds next.
bool ReadStateField(Reader& r, BaseState& state, const std::string& key, const JsonValue& v, const std::string& at) {
  if (key == "name") {
    r.String(v, at, state.name);
  } else if (key == "hasEnterMethod") {
    r.Bool(v, at, state.hasEnterMethod);
  } else if (key == "hasExitMethod") {
    r.Bool(v, at, state.hasExitMethod);
  } else if (key == "hasTickMethod") {
    r.Bool(v, at, state.hasTickMethod);
  } else if (key == "enterMethod") {
    r.Int(v, at, state.enterMethod);
  } else if (key == "exitMethod") {
    r.Int(v, at, state.exitMethod);
  } else if (key == "tickMethod") {
    r.Int(v, at, state.tickMethod);
  } else if (key == "methodNames") {
    r.Strings(v, at, state.methodNames);
  } else if (key == "currentEnterName") {
    r.String(v, at, state.currentEnterName);
  } else if (key == "currentExitName") {
    r.String(v, at, state.currentExitName);
  } else if (key == "currentTickName") {
    r.String(v, at, state.currentTickName);
  } else {
    return false;
  }
  return true;
}

std::shared_ptr<BaseState> ReadState(Reader& r, const JsonValue& object, const std::string& pointer) {
  std::string kind = "BaseState";
  // The kind is looked up ahead of the other members because it decides which class to create and
  // which keys are allowed, wherever it stands in the object. If it is not a string, the problem
  // is recorded and reading goes on as a BaseState.
  if (const JsonValue* k = object.Find("kind")) r.String(*k, pointer + "/kind", kind);
  std::shared_ptr<BaseState> state;
  // These point into the object that `state` owns, and at most one is set. Being non-null also
  // serves as the test of the kind below.
  AIState* aiState = nullptr;
  FsmState* fsmState = nullptr;
  if (kind == "BaseState") {
    state = std::make_shared<BaseState>();
  } else if (kind == "AIState") {
    auto s = std::make_shared<AIState>();
    aiState = s.get();
    state = s;
  } else if (kind == "FsmState") {
    auto s = std::make_shared<FsmState>();
    fsmState = s.get();
    state = s;
  } else {
    r.Error(pointer + "/kind", "unknown state kind \"" + kind + "\" (BaseState, AIState or FsmState)");
    return nullptr;
  }
  r.Members(object, pointer, [&](const std::string& key, const JsonValue& v, const std::string& at) {
    // Already handled above; accepting it here keeps it from being reported as unknown.
    if (key == "kind") return true;
    if (ReadStateField(r, *state, key, v, at)) return true;
    // On any other kind this key falls through to the final false and is reported as an unknown
    // field.
    if (key == "lockMethods" && aiState != nullptr) {
      r.Bool(v, at, aiState->lockMethods);
      return true;
    }
    if (key == "classRef" && (aiState != nullptr || fsmState != nullptr)) {
      std::string text;
      r.String(v, at, text);
      (aiState != nullptr ? aiState->classRef : fsmState->classRef) = ClassTypeReference(std::move(text));
      return true;
    }
    return false;
  });
  // Catches a missing name as well as an empty one. A name of the wrong type is left empty too, so
  // it yields two problems.
  if (state->name.empty()) r.Error(pointer, "a state needs a \"name\"");
  return state;
}

// Shared by both transition row types, whose common fields have the same names. "fromState" is not
// among them: ParseGraph handles it for ordinary rows, and in an "anyDefinedTransitions" row it is
// an unknown field.
template <class Row>
bool ReadRowField(Reader& r, Row& row, const std::string& key, const JsonValue& v, const std::string& at) {
  if (key == "name") {
    r.String(v, at, row.name);
  } else if (key == "isToggle") {
    r.Bool(v, at, row.isToggle);
  } else if (key == "toState") {
    r.Int(v, at, row.toState);
  } else if (key == "condition") {
    r.Int(v, at, row.condition);
  } else if (key == "conditions") {
    r.Strings(v, at, row.conditions);
  } else if (key == "states") {
    r.Strings(v, at, row.states);
  } else {
    return false;
  }
  return true;
}

// Gives both parsers the same start: text that does not parse, or whose root is not an object,
// fails here with its own problems before a Reader exists.
engine::DataResult<JsonValue> ParseObject(std::string_view text, std::string_view path) {
  engine::DataResult<JsonValue> json = engine::ParseJson(text, path);
  if (!json) return json;
  if (!json.value().isObject()) {
    return std::vector<Diagnostic>{
        Diagnostic{std::string(path), "", 0, 0, "expected an object, found " + engine::DescribeJson(json.value())}};
  }
  return json;
}

}  // namespace

std::unique_ptr<AIStateMachine> AIStateMachine::CloneAsset() const {
  auto copy = std::make_unique<AIStateMachine>();
  CopyDesignerFieldsTo(*copy);
  return copy;
}

engine::DataResult<std::shared_ptr<const BaseVisualTransitions>> AIStateMachine::ParseGraph(std::string_view text,
                                                                                            std::string_view path) {
  engine::DataResult<JsonValue> json = ParseObject(text, path);
  if (!json) return json.problems();
  Reader r(path);
  auto graph = std::make_shared<BaseVisualTransitions>();
  // Rows are collected in separate vectors and attached to the graph once the whole file has been
  // read. Both are attached even when the file lists no rows, so a parsed graph has empty lists
  // rather than null pointers.
  auto rows = std::make_shared<std::vector<TransitionDefiner>>();
  auto anyRows = std::make_shared<std::vector<AnyTransitionDefiner>>();
  r.Members(json.value(), "", [&](const std::string& key, const JsonValue& v, const std::string& at) {
    if (key == "states") {
      r.Objects(v, at, [&](const JsonValue& item, const std::string& itemAt) {
        // A state of unknown kind comes back null and is not added. That would shift the index of
        // the states after it, but its problem already prevents this graph from being returned.
        if (auto state = ReadState(r, item, itemAt)) graph->states.push_back(std::move(state));
      });
    } else if (key == "conditions") {
      r.Strings(v, at, graph->conditions);
    } else if (key == "defaultState") {
      r.Int(v, at, graph->defaultState);
    } else if (key == "context") {
      std::string text;
      r.String(v, at, text);
      graph->context = ClassTypeReference(std::move(text));
    } else if (key == "definedTransitions") {
      r.Objects(v, at, [&](const JsonValue& item, const std::string& itemAt) {
        TransitionDefiner row;
        r.Members(item, itemAt, [&](const std::string& k, const JsonValue& value, const std::string& a) {
          if (k == "fromState") {
            r.Int(value, a, row.fromState);
            return true;
          }
          return ReadRowField(r, row, k, value, a);
        });
        rows->push_back(std::move(row));
      });
    } else if (key == "anyDefinedTransitions") {
      r.Objects(v, at, [&](const JsonValue& item, const std::string& itemAt) {
        AnyTransitionDefiner row;
        r.Members(item, itemAt, [&](const std::string& k, const JsonValue& value, const std::string& a) {
          return ReadRowField(r, row, k, value, a);
        });
        anyRows->push_back(std::move(row));
      });
    } else {
      return false;
    }
    return true;
  });
  // One problem anywhere discards the whole graph. The explicit move is needed because problems()
  // returns a reference, which would otherwise be copied.
  if (!r.problems().empty()) return std::move(r.problems());
  graph->definedTransitions = std::move(rows);
  graph->anyDefinedTransitions = std::move(anyRows);
  return std::shared_ptr<const BaseVisualTransitions>(std::move(graph));
}

engine::DataResult<std::shared_ptr<const AIStateMachine>> AIStateMachine::Parse(std::string_view text,
                                                                                std::string_view path,
                                                                                engine::AssetDatabase& database) {
  engine::DataResult<JsonValue> json = ParseObject(text, path);
  if (!json) return json.problems();
  Reader r(path);
  auto machine = std::make_shared<AIStateMachine>();
  r.Members(json.value(), "", [&](const std::string& key, const JsonValue& v, const std::string& at) {
    if (key == "classRef") {
      std::string text;
      r.String(v, at, text);
      machine->classRef = ClassTypeReference(std::move(text));
    } else if (key == "transitions") {
      // Null and an empty path both mean a machine without a graph, which is not an error.
      if (v.isNull()) return true;
      std::string graphPath;
      r.String(v, at, graphPath);
      // A value of the wrong type also leaves the path empty, so it stops here with its one
      // problem and no attempt to load.
      if (graphPath.empty()) return true;
      // Goes through the database rather than reading the file here, so this works only once its
      // graph loader is installed.
      auto graph = database.Load<BaseVisualTransitions>(graphPath);
      if (!graph) {
        // Problems of the graph file are repeated at this machine's "transitions" member, with
        // their own text kept inside the message. A graph with three problems therefore adds three
        // here, and the machine fails to load with it.
        for (const Diagnostic& problem : graph.problems()) {
          r.Error(at, "the state graph " + engine::Quote(graphPath) + " cannot be loaded: " + problem.ToString());
        }
      } else {
        machine->transitions = graph.value();
      }
    } else {
      return false;
    }
    return true;
  });
  if (!r.problems().empty()) return std::move(r.problems());
  return std::shared_ptr<const AIStateMachine>(std::move(machine));
}

// The loaders capture nothing and use the database passed to them on each call, so they do not tie
// one database to another. A failed read returns its problems without parsing.
void AIStateMachine::InstallLoaders(engine::AssetDatabase& database) {
  database.SetLoader<BaseVisualTransitions>([](engine::AssetDatabase& db, const std::string& path)
                                                -> engine::DataResult<std::shared_ptr<const BaseVisualTransitions>> {
    engine::DataResult<std::string> text = db.ReadText(path);
    if (!text) return text.problems();
    return ParseGraph(text.value(), path);
  });
  database.SetLoader<AIStateMachine>([](engine::AssetDatabase& db, const std::string& path)
                                         -> engine::DataResult<std::shared_ptr<const AIStateMachine>> {
    engine::DataResult<std::string> text = db.ReadText(path);
    if (!text) return text.problems();
    return Parse(text.value(), path, db);
  });
}

engine::DataResult<std::shared_ptr<const AIStateMachine>> AIStateMachine::Load(
    const engine::AssetRef<AIStateMachine>& asset) {
  // Installing comes first because the load below may need both loaders, one for the machine and
  // one for its graph. A reference without a database skips this, and its own Load decides the
  // result.
  if (asset.database() != nullptr) InstallLoaders(*asset.database());
  return asset.Load();
}

}  // namespace KelvorCore::Scripts
