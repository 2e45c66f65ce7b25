#include "game/frame/LocalDiskSaveManager.h"

#include <chrono>
#include <ctime>
#include <string>
#include <system_error>
#include <vector>

#include "engine/core/Log.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/FileIO.h"

namespace KelvorCore::Scripts {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// A record of a few numbers and one entry per upgrade and zone: kilobytes. Anything this large
// is not a save of ours and would only exhaust memory.
constexpr size_t kMaxFileBytes = 4 * 1024 * 1024;

// "20250102T030405Z": sorts by time and is a valid file name everywhere.
std::string UtcStamp() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
  return text;
}

// Renames the unusable save out of the way so that no later write replaces it. A rename would
// silently replace an earlier corrupt copy of the same second, so such names get a counter.
fs::path AsideName(const fs::path& path) {
  const std::string base = path.filename().string() + ".corrupt-" + UtcStamp();
  fs::path aside = path.parent_path() / base;
  std::error_code ec;
  for (int n = 2; fs::symlink_status(aside, ec).type() != fs::file_type::not_found; ++n) {
    aside = path.parent_path() / (base + "-" + std::to_string(n));
  }
  return aside;
}

void MoveAside(const fs::path& path, const std::string& why) {
  const fs::path aside = AsideName(path);
  std::error_code ec;
  fs::rename(path, aside, ec);
  if (ec) {
    engine::Log::Error("SaveData: " + path.string() + " " + why + ", and it could not be moved aside (" +
                       ec.message() + "); starting with fresh progress");
    return;
  }
  engine::Log::Error("SaveData: " + path.string() + " " + why + "; kept as " + aside.filename().string() +
                     ", starting with fresh progress");
}

// The record is usable but some values were not: the player keeps the rest, and the original
// bytes stay next to the save for a person to look at.
void KeepCopyAside(const fs::path& path, const std::string& bytes, const std::vector<std::string>& repaired) {
  for (const std::string& problem : repaired) {
    engine::Log::Warning("SaveData: " + path.string() + ": " + problem + "; the default is used");
  }
  const fs::path aside = AsideName(path);
  const engine::WriteResult copy = engine::AtomicWriteFile(aside, bytes);
  if (!copy) {
    engine::Log::Error("SaveData: the original save could not be kept (" + copy.error + ")");
    return;
  }
  engine::Log::Warning("SaveData: the original save is kept as " + aside.filename().string());
}

}  // namespace

fs::path LocalDiskSaveManager::GetInGameSaveDataPath() const { return engine::DataFolder::Path() / kFileName; }

void LocalDiskSaveManager::Save(const ActiveSaveData& data) {
  const fs::path path = GetInGameSaveDataPath();
  std::string bytes(kByteOrderMark);
  bytes += data.ToJson();
  const engine::WriteResult result = engine::AtomicWriteFile(path, bytes);
  if (!result) engine::Log::Error("SaveData: progress not saved: " + result.error);
}

std::optional<ActiveSaveData> LocalDiskSaveManager::Load() {
  const fs::path path = GetInGameSaveDataPath();
  // Left by writes that a crash or a kill interrupted before their rename.
  engine::RemoveStaleTemporaries(path);
  const engine::ReadResult read = engine::ReadFile(path, {kMaxFileBytes});
  if (read.notFound) return std::nullopt;
  if (!read.ok()) {
    MoveAside(path, "cannot be read (" + read.error + ")");
    return std::nullopt;
  }
  std::string error;
  std::vector<std::string> repaired;
  std::optional<ActiveSaveData> data = ActiveSaveData::FromJson(*read.bytes, error, &repaired);
  if (!data) {
    MoveAside(path, "is not a valid save (" + error + ")");
    return data;
  }
  if (!repaired.empty()) KeepCopyAside(path, *read.bytes, repaired);
  return data;
}

}  // namespace KelvorCore::Scripts
