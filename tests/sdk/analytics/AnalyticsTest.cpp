/*
 * Checks the path of an analytics event from the call to its back end: the JSON line appended to
 * analytics.jsonl, the ordered parameters it carries, and the fan-out that passes one call to
 * several recorders. The clock is replaced by a fixed one, so whole lines can be compared byte for
 * byte. Where a test uses an inner scope, the writer is destroyed before the file is read. The
 * later tests cover trouble on disk: a torn last line, a missing folder, and a link or FIFO in
 * place of the file.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "sdk/TempFolder.h"
#include "sdk/analytics/FanOutAnalytics.h"
#include "sdk/analytics/JsonLinesAnalytics.h"
#include "sdk/analytics/RecordingAnalytics.h"

using namespace std::chrono;
using engine::LogCapture;
using engine::LogLevel;
using sdk::AnalyticsEvent;
using sdk::AnalyticsEventKind;
using sdk::EventParams;
using sdk::JsonLinesAnalytics;
using sdk::testing::TempFolder;

namespace {

// Counts from noon on 1 March 2025 in UTC, so 250 ms appears in the file as 12:00:00.250Z.
system_clock::time_point At(milliseconds sinceNoon) {
  return sys_days{year{2025} / March / 1} + hours{12} + sinceNoon;
}

// Every call returns the same moment, so all lines from one writer carry the same time.
JsonLinesAnalytics::Clock FixedClock(milliseconds sinceNoon = milliseconds{250}) {
  return [sinceNoon] { return At(sinceNoon); };
}

// Splits at newlines without adding an empty entry for the final one, yet keeps a last line that
// has none: "a\n" gives one line and "a\nb" gives two. An empty line in the middle is kept, so a
// stray newline changes the count.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

}  // namespace

TEST(JsonLinesAnalytics, WritesOneExactLinePerEventKind) {
  struct Case {
    // The events are sent through the base interface, as callers that do not know the back end
    // would send them.
    std::function<void(sdk::PublisherAnalytics&)> send;
    std::string line;
  };
  const std::string t = R"("time":"2025-03-01T12:00:00.250Z")";
  const std::vector<Case> cases = {
      {[](auto& a) { a.LevelStarted(3); }, "{" + t + R"(,"event":"level_started","level":3,"params":{}})"},
      {[](auto& a) { a.LevelCompleted(3); }, "{" + t + R"(,"event":"level_completed","level":3,"params":{}})"},
      {[](auto& a) { a.LevelFailed(4); }, "{" + t + R"(,"event":"level_failed","level":4,"params":{}})"},
      {[](auto& a) { a.CustomEvent("rate_us", -1); }, "{" + t + R"(,"event":"rate_us","level":-1,"params":{}})"},
      // Parameters keep the order they were set in; a double stays a double even when whole.
      {[](auto& a) {
         a.CustomEvent("rw_upgrade_purchased", 5,
                       EventParams().Set("new_upgrade_level", 2).Set("ratio", 2.0).Set("upgrade_name", "Speed"));
       },
       "{" + t +
           R"(,"event":"rw_upgrade_purchased","level":5,"params":{"new_upgrade_level":2,"ratio":2.0,"upgrade_name":"Speed"}})"},
      {[](auto& a) { a.LevelStarted(1, EventParams().Set("share", 0.25)); },
       "{" + t + R"(,"event":"level_started","level":1,"params":{"share":0.25}})"},
  };

  TempFolder folder;
  {
    JsonLinesAnalytics analytics(folder.path(), FixedClock());
    for (const Case& c : cases) c.send(analytics);
  }
  const std::string text = folder.Read("analytics.jsonl");
  ASSERT_FALSE(text.empty());
  // The closing newline lets the next session append without touching this line.
  EXPECT_EQ(text.back(), '\n');
  const std::vector<std::string> lines = Lines(text);
  // Stops the test here on a wrong count, since the loop below indexes lines by case.
  ASSERT_EQ(lines.size(), cases.size());
  for (size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(lines[i], cases[i].line) << "case " << i;
}

TEST(JsonLinesAnalytics, ALaterSessionAppendsAndLeavesEarlierLinesAlone) {
  TempFolder folder;
  {
    JsonLinesAnalytics first(folder.path(), FixedClock(milliseconds{0}));
    first.LevelStarted(1);
    first.LevelCompleted(1);
  }
  const std::string afterFirst = folder.Read("analytics.jsonl");
  {
    // 61,005 ms is one minute and 1.005 s after noon, which must give 12:01:01.005Z with the
    // milliseconds padded to three digits.
    JsonLinesAnalytics second(folder.path(), FixedClock(milliseconds{61'005}));
    second.LevelStarted(2);
  }
  const std::string afterSecond = folder.Read("analytics.jsonl");
  // The old content must be an unchanged prefix of the new, so the file was neither rewritten nor
  // reordered.
  ASSERT_EQ(afterSecond.substr(0, afterFirst.size()), afterFirst);
  EXPECT_EQ(afterSecond.substr(afterFirst.size()),
            R"({"time":"2025-03-01T12:01:01.005Z","event":"level_started","level":2,"params":{}})"
            "\n");
  EXPECT_EQ(Lines(afterSecond).size(), 3u);
}

TEST(JsonLinesAnalytics, ALineTornByACrashStaysOnItsOwnLine) {
  TempFolder folder;
  const std::string whole = R"({"time":"2025-03-01T11:00:00.000Z","event":"level_started","level":1,"params":{}})";
  const std::string torn = R"({"time":"2025-03-01T11:00:01.000Z","event":"lev)";
  // The second line has no newline at its end, as when the process stops halfway through a write.
  folder.Write("analytics.jsonl", whole + "\n" + torn);
  {
    JsonLinesAnalytics analytics(folder.path(), FixedClock());
    analytics.LevelFailed(1);
    analytics.LevelStarted(1);
  }
  const std::vector<std::string> lines = Lines(folder.Read("analytics.jsonl"));
  // Whole line, torn line and two new ones. The torn line has to be ended once before the first
  // new event; a newline before each event would leave an empty line and give five.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], whole);
  EXPECT_EQ(lines[1], torn);
  EXPECT_EQ(lines[2], R"({"time":"2025-03-01T12:00:00.250Z","event":"level_failed","level":1,"params":{}})");
  EXPECT_EQ(lines[3], R"({"time":"2025-03-01T12:00:00.250Z","event":"level_started","level":1,"params":{}})");
}

TEST(JsonLinesAnalytics, NewlinesAndInvalidUtf8InGameTextsCannotBreakTheLine) {
  TempFolder folder;
  {
    JsonLinesAnalytics analytics(folder.path(), FixedClock());
    // The literal is split after \xff because a hex escape takes every hex digit that follows, and
    // the b of "byte" is one.
    analytics.CustomEvent("two\nlines", 7, EventParams().Set("name", "bad\xff"
                                                                     "byte"));
  }
  const std::vector<std::string> lines = Lines(folder.Read("analytics.jsonl"));
  ASSERT_EQ(lines.size(), 1u);
  // In the raw string \n is a backslash and an n, the escaped form that keeps the event on one
  // line. The invalid byte comes out as U+FFFD, whose three UTF-8 bytes need an ordinary literal
  // because raw strings take no escapes.
  EXPECT_EQ(lines[0], R"({"time":"2025-03-01T12:00:00.250Z","event":"two\nlines","level":7,)"
                      R"("params":{"name":"bad)"
                      "\xef\xbf\xbd"
                      R"(byte"}})");
}

TEST(JsonLinesAnalytics, AFolderThatCannotBeWrittenIsReportedOnceAndRetried) {
  TempFolder folder;
  const std::filesystem::path missing = folder / "not-yet";
  LogCapture capture;
  // The folder does not exist yet, and the writer does not create it. Both events below fail, but
  // only the first failure is logged.
  JsonLinesAnalytics analytics(missing, FixedClock());
  analytics.LevelStarted(1);
  analytics.LevelStarted(2);
  ASSERT_EQ(capture.Count(LogLevel::Error), 1u);
  EXPECT_TRUE(capture.Contains(LogLevel::Error, (missing / "analytics.jsonl").string()));

  std::filesystem::create_directories(missing);
  // The next event tries the file again. Levels 1 and 2 are lost, not held back, so the file
  // contains level 3 alone.
  analytics.LevelStarted(3);
  EXPECT_EQ(Lines(folder.Read("not-yet/analytics.jsonl")),
            std::vector<std::string>{
                R"({"time":"2025-03-01T12:00:00.250Z","event":"level_started","level":3,"params":{}})"});
  EXPECT_EQ(capture.Count(LogLevel::Error), 1u);
}

TEST(EventParams, SettingANameAgainReplacesItsValueWhereItStands) {
  // The second "a" takes over the first place and also changes the type, from the integer 1 to the
  // double 2.5.
  const EventParams params = EventParams().Set("a", 1).Set("b", "text").Set("a", 2.5).Set("c", 3);
  const std::vector<EventParams::Entry> expected = {{"a", 2.5}, {"b", std::string("text")}, {"c", 3}};
  EXPECT_EQ(params.Entries(), expected);
}

TEST(PublisherAnalytics, FanOutReachesEveryBackendAndANamelessEventNone) {
  sdk::RecordingAnalytics first;
  sdk::RecordingAnalytics second;
  sdk::FanOutAnalytics analytics;
  // The recorders stay with the test and receive the events themselves, so they must outlive the
  // fan-out.
  analytics.Add(first);
  analytics.Add(second);

  LogCapture capture;
  analytics.LevelStarted(2);
  // An event without a name is stopped before any recorder sees it, parameters included, and
  // leaves an error in the log.
  analytics.CustomEvent("", 2, EventParams().Set("name", "offer"));
  analytics.CustomEvent("rw_spin", 2);

  const std::vector<AnalyticsEvent> expected = {
      {AnalyticsEventKind::LevelStarted, "level_started", 2, {}},
      {AnalyticsEventKind::Custom, "rw_spin", 2, {}},
  };
  EXPECT_EQ(first.Events(), expected);
  EXPECT_EQ(second.Events(), expected);
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "Analytics: a custom event needs a name"));
}

// A link or a FIFO planted as analytics.jsonl must not make the game write elsewhere or block.
TEST(JsonLinesAnalytics, NeverAppendsThroughALinkOrToAFifo) {
  TempFolder folder;
  TempFolder victim;
  victim.Write("victim.txt", "untouched");
  TempFolder fifoFolder;
  std::filesystem::create_symlink(victim / "victim.txt", folder / "analytics.jsonl");
  // Opening a FIFO for writing normally waits for a reader. There is none here, so a writer that
  // opened it that way would hang the test.
  ASSERT_EQ(::mkfifo((fifoFolder / "analytics.jsonl").c_str(), 0600), 0);
  for (const TempFolder* data : {&folder, &fifoFolder}) {
    LogCapture capture;
    JsonLinesAnalytics analytics(data->path(), FixedClock());
    analytics.LevelStarted(1);
    // One event is sent per folder, so each refusal gives exactly one error.
    EXPECT_EQ(capture.Count(LogLevel::Error), 1u);
  }
  EXPECT_EQ(victim.Read("victim.txt"), "untouched");
}
