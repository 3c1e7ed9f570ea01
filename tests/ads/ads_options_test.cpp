// The command line's ad options: the house network's mode and the consent geography.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/command_line.h"

namespace {

TEST(AdsOptionsTest, ModesAndGeographiesAreReadAndOthersRefused) {
  struct Case {
    std::vector<std::string> args;
    bool ok;
    std::string ads;
    std::string geography;
  };
  // With no arguments the mode stays empty and the geography is "other". Refused rows leave both
  // expectations blank because the loop compares options only after a successful parse.
  const std::vector<Case> cases = {
      {{}, true, "", "other"},
      {{"--ads", "nofill"}, true, "nofill", "other"},
      {{"--ads", "fail-display", "--consent-geography", "eea"}, true, "fail-display", "eea"},
      {{"--ads", "always"}, false, "", ""},
      {{"--ads"}, false, "", ""},
      {{"--consent-geography", "us"}, false, "", ""},
  };
  for (const Case& c : cases) {
    game::AppOptions options;
    std::string error;
    // The options are new for each row, so a value read in one case cannot satisfy the next.
    const bool ok = game::ParseCommandLine(c.args, options, &error);
    EXPECT_EQ(ok, c.ok) << (c.args.empty() ? "" : c.args.back());
    if (ok) {
      EXPECT_EQ(options.ads, c.ads);
      EXPECT_EQ(options.consentGeography, c.geography);
    } else {
      // A refusal has to explain itself as well as return false.
      EXPECT_FALSE(error.empty());
    }
  }
}

}  // namespace
