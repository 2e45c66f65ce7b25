/*
 * Checks without a network how a request is described for the log, where the credential must
 * vanish but the method, URL and other headers stay, and which headers are refused.
 */
#include "engine/net/WebRequest.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(WebRequest, DescriptionRedactsAuthorizationInAnyCase) {
  for (const char* name : {"Authorization", "authorization", "AUTHORIZATION", "aUtHoRiZaTiOn"}) {
    const std::string line =
        DescribeForLog({HttpMethod::Post, "https://x.test/e", {{"X-Game", "kelvor"}, {name, "Bearer s3cr3t"}}, "{}"});
    EXPECT_EQ(line.find("s3cr3t"), std::string::npos) << line;
    EXPECT_NE(line.find("X-Game: kelvor"), std::string::npos) << line;
    EXPECT_NE(line.find("POST https://x.test/e"), std::string::npos) << line;
  }
}

TEST(WebRequest, HeadersThatWouldSplitTheRequestAreRejected) {
  const struct {
    WebHeader header;
    bool valid;
  } cases[] = {
      {{"Content-Type", "application/json; charset=utf-8"}, true},
      {{"X-Empty", ""}, true},
      {{"X-Id", "a\r\nX-Evil: 1"}, false},
      {{"X-Id", "a\nb"}, false},
      {{"X-Evil: 1\r\nX-Id", "a"}, false},
      {{"Bad Name", "a"}, false},
      {{"", "a"}, false},
  };
  for (const auto& c : cases) {
    // An empty result means the headers are acceptable. Each case is validated alone, so one bad
    // header cannot hide the verdict on another.
    EXPECT_EQ(ValidateHeaders({c.header}).empty(), c.valid) << c.header.name << ": " << c.header.value;
  }
}
