/*
 * Reads the ad simulation's settings from a JSON object and lets a named mode overwrite some of
 * them. Load starts from the defaults and hands each member to a Reader check, which either stores
 * the value or adds a problem to a shared list. One problem is enough to return the list in place
 * of the settings. ApplyMode works on an existing object, so it belongs after Load.
 */
#include "sdk/ads/AdsSettings.h"

#include <cmath>
#include <functional>
#include <vector>

#include "engine/data/Json.h"
#include "engine/storage/FileIO.h"

namespace sdk {
namespace {

using engine::Diagnostic;
using engine::JsonValue;

// Each check leaves its output untouched when the value is refused. The problem list is borrowed,
// so it must outlive the reader.
struct Reader {
  std::string file;
  std::vector<Diagnostic>& problems;

  void Problem(std::string_view key, std::string message) {
    problems.push_back(Diagnostic{file, "/" + std::string(key), 0, 0, std::move(message)});
  }
  void Seconds(std::string_view key, const JsonValue& v, float& out) {
    // The type test comes first, so the number is read only from a number. Zero is allowed and
    // means the next tick.
    if (!v.isNumber() || !std::isfinite(v.AsDouble()) || v.AsDouble() < 0.0) {
      Problem(key, "expected a number of seconds, 0 or more, not " + engine::DescribeJson(v));
      return;
    }
    out = v.AsFloat();
  }
  void Rate(std::string_view key, const JsonValue& v, float& out) {
    // Written as a negated range so that NaN, which fails both comparisons, is refused too.
    if (!v.isNumber() || !(v.AsDouble() >= 0.0 && v.AsDouble() <= 1.0)) {
      Problem(key, "expected a rate from 0 to 1, not " + engine::DescribeJson(v));
      return;
    }
    out = v.AsFloat();
  }
  void Bool(std::string_view key, const JsonValue& v, bool& out) {
    if (!v.isBool()) {
      Problem(key, "expected true or false, not " + engine::DescribeJson(v));
      return;
    }
    out = v.AsBool();
  }
  void Text(std::string_view key, const JsonValue& v, std::string& out) {
    if (!v.isString() || v.AsString().empty()) {
      Problem(key, "expected a non-empty string, not " + engine::DescribeJson(v));
      return;
    }
    out = v.AsString();
  }
  // Takes a setter instead of a reference because its targets differ in type. The range is
  // inclusive and checked before the setter runs, so the narrowing casts in Load cannot change the
  // value: for rewardAmount 2147483647 passes and 2147483648 is refused.
  void Int(std::string_view key, const JsonValue& v, int64_t min, int64_t max, std::function<void(int64_t)> out) {
    if (!v.isInteger() || v.AsInteger() < min || v.AsInteger() > max) {
      Problem(key, "expected an integer from " + std::to_string(min) + " to " + std::to_string(max) + ", not " +
                       engine::DescribeJson(v));
      return;
    }
    out(v.AsInteger());
  }
};

}  // namespace

engine::DataResult<AdsSettings> AdsSettings::Load(const std::filesystem::path& file) {
  const std::string name = file.string();
  const engine::ReadResult read = engine::ReadFile(file);
  // Without readable, well-formed JSON there are no members to check, so these early failures
  // return on their own.
  if (!read.ok()) return std::vector<Diagnostic>{Diagnostic{name, "", 0, 0, read.error}};
  auto parsed = engine::ParseJson(*read.bytes, name);
  if (!parsed) return parsed.problems();
  const JsonValue& root = parsed.value();
  if (!root.isObject()) return std::vector<Diagnostic>{Diagnostic{name, "", 0, 0, "expected a JSON object"}};

  AdsSettings s;
  std::vector<Diagnostic> problems;
  Reader r{name, problems};
  // Walks what the file holds, not the list of known names: an absent key keeps its default, an
  // unknown one is reported, and one pass collects the problems of all members.
  for (const engine::JsonMember& m : root.members()) {
    const std::string& k = m.key;
    const JsonValue& v = m.value;
    if (k == "initDelaySeconds") r.Seconds(k, v, s.initDelaySeconds);
    else if (k == "initFails") r.Bool(k, v, s.initFails);
    else if (k == "loadSeconds") r.Seconds(k, v, s.loadSeconds);
    else if (k == "retrySeconds") r.Seconds(k, v, s.retrySeconds);
    else if (k == "interstitialFillRate") r.Rate(k, v, s.interstitialFillRate);
    else if (k == "rewardedFillRate") r.Rate(k, v, s.rewardedFillRate);
    else if (k == "bannerFillRate") r.Rate(k, v, s.bannerFillRate);
    else if (k == "showFails") r.Bool(k, v, s.showFails);
    else if (k == "interstitialSeconds") r.Seconds(k, v, s.interstitialSeconds);
    else if (k == "rewardedSeconds") r.Seconds(k, v, s.rewardedSeconds);
    else if (k == "expireSeconds") r.Seconds(k, v, s.expireSeconds);
    else if (k == "bannerAdUnit") r.Text(k, v, s.bannerAdUnit);
    else if (k == "interstitialAdUnit") r.Text(k, v, s.interstitialAdUnit);
    else if (k == "rewardedAdUnit") r.Text(k, v, s.rewardedAdUnit);
    else if (k == "rewardPlacementName") r.Text(k, v, s.rewardPlacementName);
    else if (k == "rewardAmount") r.Int(k, v, 0, INT32_MAX, [&](int64_t n) { s.rewardAmount = static_cast<int32_t>(n); });
    else if (k == "seed") r.Int(k, v, 0, UINT32_MAX, [&](int64_t n) { s.seed = static_cast<uint32_t>(n); });
    else if (k == "autoResult") {
      // The match is exact, so "Finished" with a capital is refused.
      if (v.isString() && v.AsString() == "finished") s.autoResult = AdAutoResult::Finished;
      else if (v.isString() && v.AsString() == "skipped") s.autoResult = AdAutoResult::Skipped;
      else r.Problem(k, "expected \"finished\" or \"skipped\", not " + engine::DescribeJson(v));
    } else {
      r.Problem(k, "unknown setting");
    }
  }
  if (!problems.empty()) return problems;
  return s;
}

// Fields that a mode does not assign keep their values. Only "always-fill" clears initFails, and
// "no-fill" leaves showFails and autoResult alone, since no ad gets as far as being shown.
bool AdsSettings::ApplyMode(std::string_view mode) {
  if (mode == "always-fill") {
    interstitialFillRate = rewardedFillRate = bannerFillRate = 1.0f;
    initFails = showFails = false;
    autoResult = AdAutoResult::Finished;
  } else if (mode == "no-fill") {
    interstitialFillRate = rewardedFillRate = bannerFillRate = 0.0f;
  } else if (mode == "skip") {
    interstitialFillRate = rewardedFillRate = bannerFillRate = 1.0f;
    showFails = false;
    autoResult = AdAutoResult::Skipped;
  } else if (mode == "fail") {
    interstitialFillRate = rewardedFillRate = bannerFillRate = 1.0f;
    showFails = true;
  } else {
    return false;
  }
  return true;
}

}  // namespace sdk
