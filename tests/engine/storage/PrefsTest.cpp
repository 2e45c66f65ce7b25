/*
 * Covers the typed key-value store in memory and on disk: values are set, saved, and read back
 * through a second Prefs on the same path, so that the answer comes from the file and not from
 * memory. It also pins down what happens to files that cannot be parsed, to saves that fail, and
 * to the shared default store. Log messages are captured where an error must be reported. The
 * default store takes its location from DataFolder, so the override must be in place before it is
 * first used.
 */
#include "engine/storage/Prefs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>

#include "TempFolder.h"
#include "engine/core/Log.h"
#include "engine/storage/DataFolder.h"

using namespace engine;
using engine::testing::TempFolder;
namespace fs = std::filesystem;

namespace {

// A failed read turns into visible text, so a comparison fails with a readable message instead of
// dereferencing an empty optional.
std::string ReadText(const fs::path& path) { return ReadFile(path).bytes.value_or("<missing>"); }

void WriteText(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// Matches on the prefix alone, since the rest of the name is not fixed. The order is unspecified,
// so callers check the count before taking an element.
std::vector<fs::path> CorruptCopies(const fs::path& folder) {
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().filename().string().rfind("prefs.json.corrupt-", 0) == 0) found.push_back(entry.path());
  }
  return found;
}

}  // namespace

TEST(Prefs, ValuesSurviveSaveAndReloadWithTheirTypes) {
  TempFolder folder;
  const fs::path file = folder / "prefs.json";
  {
    // This scope ends before the reload, so nothing below can be answered from the first object's
    // memory.
    Prefs prefs(file);
    prefs.SetInt("coins", -42);
    prefs.SetInt("max", std::numeric_limits<int32_t>::max());
    prefs.SetInt("min", std::numeric_limits<int32_t>::min());
    prefs.SetFloat("volume", 0.1f);
    prefs.SetFloat("whole", 1.0f);
    // JSON has no number for NaN or infinity, so these two need a different form in the file and
    // still have to come back as floats.
    prefs.SetFloat("broken", std::numeric_limits<float>::quiet_NaN());
    prefs.SetFloat("floor", -std::numeric_limits<float>::infinity());
    prefs.SetString("name", "Kelvor \xe8\xb7\x91\xe8\x80\x85");
    prefs.SetString("empty", "");
    ASSERT_TRUE(prefs.Save().ok());
  }
  Prefs reloaded(file);
  EXPECT_EQ(reloaded.GetInt("coins"), -42);
  EXPECT_EQ(reloaded.GetInt("max"), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(reloaded.GetInt("min"), std::numeric_limits<int32_t>::min());
  // Compared exactly: 0.1f has no finite binary form, so the file must carry enough digits to
  // restore the same float.
  EXPECT_EQ(reloaded.GetFloat("volume"), 0.1f);
  EXPECT_EQ(reloaded.GetFloat("whole", 7.0f), 1.0f);
  EXPECT_EQ(reloaded.GetInt("whole", 7), 7) << "a whole float came back as an int";
  // NaN is unequal even to itself, so equality cannot be used here.
  EXPECT_TRUE(std::isnan(reloaded.GetFloat("broken")));
  EXPECT_EQ(reloaded.GetFloat("floor"), -std::numeric_limits<float>::infinity());
  EXPECT_EQ(reloaded.GetString("name"), "Kelvor \xe8\xb7\x91\xe8\x80\x85");
  EXPECT_TRUE(reloaded.HasKey("empty"));
  // The default differs from the stored value, which separates a saved empty string from a missing
  // key.
  EXPECT_EQ(reloaded.GetString("empty", "default"), "");
}

TEST(Prefs, WrongTypeOrMissingKeyGivesTheDefault) {
  TempFolder folder;
  Prefs prefs(folder / "prefs.json");
  prefs.SetInt("int", 3);
  prefs.SetFloat("float", 2.5f);
  // Text that looks like a number must still not be converted when read as an int or float.
  prefs.SetString("string", "12");

  EXPECT_EQ(prefs.GetInt("float", -1), -1);
  EXPECT_EQ(prefs.GetInt("string", -1), -1);
  EXPECT_EQ(prefs.GetFloat("int", -1.0f), -1.0f);
  EXPECT_EQ(prefs.GetFloat("string", -1.0f), -1.0f);
  EXPECT_EQ(prefs.GetString("int", "d"), "d");
  EXPECT_EQ(prefs.GetString("float", "d"), "d");
  EXPECT_EQ(prefs.GetInt("missing", 9), 9);

  // Setting another type replaces the value and its type.
  prefs.SetString("int", "now text");
  EXPECT_EQ(prefs.GetInt("int", -1), -1);
  EXPECT_EQ(prefs.GetString("int"), "now text");
}

TEST(Prefs, OnlySavedChangesReachTheFile) {
  TempFolder folder;
  const fs::path file = folder / "prefs.json";
  {
    Prefs prefs(file);
    prefs.SetInt("kept", 1);
    prefs.SetInt("deleted", 2);
    ASSERT_TRUE(prefs.Save().ok());
    prefs.DeleteKey("deleted");
    EXPECT_FALSE(prefs.HasKey("deleted"));
    ASSERT_TRUE(prefs.Save().ok());
    // Set after the last save and then dropped with the object, so destroying a Prefs must not
    // write pending changes.
    prefs.SetInt("unsaved", 3);
  }
  {
    Prefs prefs(file);
    EXPECT_TRUE(prefs.HasKey("kept"));
    EXPECT_FALSE(prefs.HasKey("deleted"));
    EXPECT_FALSE(prefs.HasKey("unsaved"));
    prefs.DeleteAll();
    ASSERT_TRUE(prefs.Save().ok());
  }
  // A new Prefs reads the file again, which shows that DeleteAll reached the disk and not just the
  // object above.
  EXPECT_FALSE(Prefs(file).HasKey("kept"));
}

TEST(Prefs, UnreadableFileIsMovedAsideAndReported) {
  const struct {
    const char* name;
    std::string content;
  } cases[] = {
      {"not json", "coins=3"},
      {"truncated", R"({"version": 1, "values": {"coins": {"int": 3)"},
      {"not an object", "[1, 2]"},
      {"no version", R"({"values": {}})"},
      {"future version", R"({"version": 2, "values": {}})"},
      {"untyped value", R"({"version": 1, "values": {"coins": 3}})"},
      {"unknown type", R"({"version": 1, "values": {"coins": {"long": 3}}})"},
      {"int too large", R"({"version": 1, "values": {"coins": {"int": 2147483648}}})"},
      {"float not a number", R"({"version": 1, "values": {"volume": {"float": "loud"}}})"},
      {"string not a string", R"({"version": 1, "values": {"name": {"string": 5}}})"},
      {"a number beyond a double", R"({"version": 1, "values": {"coins": {"int": 3}, "volume": {"float": 1e400}}})"},
      {"a folder in the way", ""},
  };
  // Each row gets its own folder, so exactly one corrupt copy is expected every time. Two rows sit
  // at number limits: 2147483648 is one more than the largest int32_t, and 1e400 is beyond a
  // double's maximum of about 1.8e308.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    const fs::path file = folder / "prefs.json";
    const bool isFolder = std::string(c.name) == "a folder in the way";
    if (isFolder) {
      fs::create_directory(file);
    } else {
      WriteText(file, c.content);
    }

    LogCapture log;
    Prefs prefs(file);
    // Holds even for the 1e400 row, whose "coins" entry is valid on its own: one bad value rejects
    // the whole file instead of loading half of it.
    EXPECT_FALSE(prefs.HasKey("coins"));
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "prefs.json"));

    const std::vector<fs::path> copies = CorruptCopies(folder.path());
    // Fatal, because the next step takes the first element.
    ASSERT_EQ(copies.size(), 1u);
    if (!isFolder) {
      // The copy must keep the original bytes, so the player's data can still be recovered by
      // hand.
      EXPECT_EQ(ReadText(copies[0]), c.content);
    }

    prefs.SetInt("coins", 5);
    // Moving the bad file aside frees the path, so the store is usable again at once, even where a
    // folder stood.
    ASSERT_TRUE(prefs.Save().ok());
    EXPECT_EQ(Prefs(file).GetInt("coins"), 5);
  }
}

TEST(Prefs, FailedSaveKeepsValuesAndRetries) {
  TempFolder folder;
  const fs::path file = folder / "sub" / "prefs.json";
  // A regular file named "sub" makes it impossible to create the parent folder of prefs.json.
  WriteText(folder / "sub", "a file where the folder should be");
  Prefs prefs(file);
  prefs.SetInt("coins", 7);
  {
    // Starts after the constructor has run, so the captured messages come from the save alone.
    LogCapture log;
    const WriteResult failed = prefs.Save();
    EXPECT_FALSE(failed.ok());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "prefs.json"));
  }
  EXPECT_EQ(prefs.GetInt("coins"), 7);

  fs::remove(folder / "sub");
  // No value was set since the failure, so this passes only if the failed save left the changes
  // marked as unsaved. It must also create the "sub" folder.
  ASSERT_TRUE(prefs.Save().ok()) << "the failed save was forgotten";
  EXPECT_EQ(Prefs(file).GetInt("coins"), 7);
}

TEST(Prefs, DefaultStoreLivesInTheDataFolder) {
  TempFolder folder;
  DataFolder::SetOverride(folder / "data");
  // Drops a store that an earlier test may have created for another folder; the next Default()
  // call then picks up the override.
  Prefs::ResetDefaultForTests();
  Prefs::Default().SetString("player", "Kel");
  ASSERT_TRUE(Prefs::Default().Save().ok());
  EXPECT_EQ(Prefs::Default().file(), folder / "data" / "prefs.json");
  EXPECT_EQ(Prefs(folder / "data" / "prefs.json").GetString("player"), "Kel");
  // The temporary folder is about to vanish, so later tests must not inherit a store or an
  // override pointing into it.
  Prefs::ResetDefaultForTests();
  DataFolder::ResetForTests();
}
