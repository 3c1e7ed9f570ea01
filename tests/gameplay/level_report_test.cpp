// The validator's report: the difficulty made of a level's measure, the check that the shipped
// order never falls by more than a breather, and the figures measured on real templates.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "game_fixture.h"
#include "gameplay/level_validator.h"

using game::LevelValidator;

namespace {

LevelValidator::Measure MakeMeasure(float route, int wraps, int used, int limit, int hazards, float seconds) {
  LevelValidator::Measure m;
  m.routeLength = route;
  m.wraps = wraps;
  m.ropeUsed = used;
  m.ropeLimit = limit;
  m.hazardsNear = hazards;
  m.botSeconds = seconds;
  return m;
}

TEST(LevelReportTest, EachFigureMakesALevelHarder) {
  const LevelValidator::Measure base = MakeMeasure(8, 1, 30, 120, 0, 2);
  const float d = LevelValidator::Difficulty(base);
  struct Case {
    const char* what;
    LevelValidator::Measure harder;
  };
  const std::vector<Case> cases = {
      {"a longer route", MakeMeasure(12, 1, 30, 120, 0, 2)},
      {"another wrap", MakeMeasure(8, 2, 30, 120, 0, 2)},
      {"more of the rope used", MakeMeasure(8, 1, 80, 120, 0, 2)},
      {"the same rope against a shorter limit", MakeMeasure(8, 1, 30, 60, 0, 2)},
      {"a hazard by the route", MakeMeasure(8, 1, 30, 120, 1, 2)},
      {"a slower bot", MakeMeasure(8, 1, 30, 120, 0, 4)},
  };
  for (const Case& c : cases) EXPECT_GT(LevelValidator::Difficulty(c.harder), d) << c.what;
  // A level without a rope limit is still measured (no division by zero).
  EXPECT_FLOAT_EQ(LevelValidator::Difficulty(MakeMeasure(4, 0, 10, 0, 0, 0)), 1.0f);
}

TEST(LevelReportTest, OnlyAFallOfMoreThanABreatherBreaksTheOrder) {
  struct Case {
    std::vector<float> difficulties;
    std::vector<int> drops;
  };
  const float b = LevelValidator::kBreather;
  const std::vector<Case> cases = {
      {{}, {}},
      {{5}, {}},
      {{1, 2, 3, 4}, {}},
      {{6, 6 - b, 7}, {}},              // a breather exactly a breather easier is fine
      {{6, 6 - b - 0.1f, 7}, {1}},      // a little more is not
      {{2, 9, 3, 8, 8.5f, 1}, {2, 5}},  // every fall is named, not only the first
  };
  for (const Case& c : cases) EXPECT_EQ(LevelValidator::OrderDrops(c.difficulties), c.drops);
  EXPECT_EQ(LevelValidator::OrderDrops({10, 7}, 2.5f), std::vector<int>{1});
}

TEST(LevelReportTest, TheLineNamesEveryFigure) {
  const std::string line = LevelValidator::FormatMeasure(MakeMeasure(9.25f, 3, 64, 90, 2, 3.5f));
  EXPECT_EQ(
      line, "route 9.2, wraps 3, rope 64/90, hazards near 2, bot 3.5s, difficulty " + [] {
        std::ostringstream s;
        s.setf(std::ios::fixed);
        s.precision(1);
        s << LevelValidator::Difficulty(MakeMeasure(9.25f, 3, 64, 90, 2, 3.5f));
        return s.str();
      }());
}

class LevelReportPlayTest : public GameTest {
 protected:
  LevelReportPlayTest() { PlayTemplates(1, 2); }
};

// Template 1 is a straight drag to the donut; template 2 goes round the crate past the flame.
TEST_F(LevelReportPlayTest, TheWinningRunIsMeasured) {
  LevelValidator validator(engine());
  const LevelValidator::Result straight = validator.ValidatePosition(0);
  const LevelValidator::Result round = validator.ValidatePosition(1);
  ASSERT_TRUE(straight.ok) << straight.line;
  ASSERT_TRUE(round.ok) << round.line;
  ASSERT_TRUE(straight.measure && round.measure);
  const LevelValidator::Measure& a = *straight.measure;
  const LevelValidator::Measure& b = *round.measure;
  EXPECT_EQ(a.wraps, 0);
  EXPECT_EQ(a.hazardsNear, 0);
  EXPECT_GT(a.routeLength, 3.0f);
  EXPECT_GT(a.ropeUsed, 0);
  EXPECT_EQ(a.ropeLimit, 120);
  EXPECT_GT(a.botSeconds, a.routeLength / validator.fingerSpeed * 0.9f);
  EXPECT_GE(b.wraps, 1);
  EXPECT_GT(b.routeLength, a.routeLength);
  EXPECT_GT(b.ropeUsed, a.ropeUsed);
  EXPECT_GT(LevelValidator::Difficulty(b), LevelValidator::Difficulty(a));
}

TEST_F(LevelReportPlayTest, TheReportEndsWithTheOrderCheck) {
  LevelValidator validator(engine());
  std::ostringstream out;
  const int failures = validator.Run(out, std::nullopt, true);
  const std::string text = out.str();
  EXPECT_EQ(failures, 0) << text;
  EXPECT_NE(text.find("difficulty"), std::string::npos) << text;
  EXPECT_NE(text.find("2 passed, 0 failed"), std::string::npos) << text;
  EXPECT_NE(text.find("order: rises"), std::string::npos) << text;
  // Without the report the lines carry no measure.
  std::ostringstream plain;
  EXPECT_EQ(validator.Run(plain, std::nullopt, false), 0);
  EXPECT_EQ(plain.str().find("difficulty"), std::string::npos) << plain.str();
}

}  // namespace
