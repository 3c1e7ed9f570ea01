// Every shipped level template loads; bad content fails to load naming the file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "data/data_controller.h"
#include "data/data_param.h"
#include "game_fixture.h"
#include "gameplay/hand_control.h"
#include "gameplay/level_manager.h"
#include "platform/core/component_registry.h"
#include "platform/core/game_object.h"
#include "platform/core/json_prefab.h"
#include "platform/core/resource_root.h"
#include "platform/core/resources.h"

using namespace platform;

namespace {

class TemplatesTest : public GameTest {};

// The directory iterator does not descend into subfolders, so nested folders are listed by
// themselves. Resource paths carry no extension: a file a.json in Levels/Parts is loaded as
// "Levels/Parts/a". A failed load is reported with its error and the loop goes on, so one run
// lists all the bad files.
TEST_F(TemplatesTest, EveryShippedTemplateAndPrefabLoads) {
  const std::filesystem::path root(platform::DefaultResourceRoot());
  int checked = 0;
  for (const char* folder : {"Levels", "Levels/Parts", "Levels/Parts/Characters", "Scenes", "Persistent"}) {
    for (const auto& entry : std::filesystem::directory_iterator(root / folder)) {
      if (entry.path().extension() != ".json") continue;
      const std::string path = std::string(folder) + "/" + entry.path().stem().string();
      std::string error;
      EXPECT_TRUE(Resources::Cache().Load<Prefab>(path, &error)) << path << ": " << error;
      ++checked;
    }
  }
  // Without this the test would also pass if the folders held no JSON files at all.
  EXPECT_GT(checked, 10);
}

TEST_F(TemplatesTest, EveryShippedCatalogueRowPlaysALevelWithAHandAndHintPoints) {
  // The catalogue is emptied first, so the rows checked below come from ReadFromLocal and not from
  // what an earlier setup left there.
  game::DataParam::createLevel = game::CreateLevel{};
  game::DataParam::ReadFromLocal();
  const auto& rows = game::DataParam::createLevel.get().info;
  ASSERT_FALSE(rows.empty());
  // A position equal to maxLevel wraps to the first level, so the limit has to match the row count
  // for each row to be played as itself.
  game::DataController::Get()->maxLevel = static_cast<int>(rows.size());
  for (size_t p = 0; p < rows.size(); ++p) {
    LoadLevel(static_cast<int>(p), 1);
    // Stops the test here, because level() below needs a living level manager; the other checks go
    // on to the next row.
    ASSERT_TRUE(game::LevelManager::Get()) << "row " << p;
    EXPECT_TRUE(game::HandControl::Get()) << "row " << p;
    EXPECT_FALSE(level().ArrayHintPoints.empty()) << "row " << p;
    EXPECT_TRUE(level().charController) << "row " << p;
  }
}

// One faulty prefab: a label for failure output, the JSON text, and a piece of the error that must
// name the culprit.
struct BadTemplate {
  const char* what;
  const char* json;
  const char* message;
};

TEST_F(TemplatesTest, BadContentFailsLoudlyWithTheFileNamed) {
  // Each text has a single fault, so the error can be tied to it. Two are near misses:
  // "HandControll" has one letter too many, and "countNeedTowin" differs from the real field
  // countNeedToWin only in the case of one letter, so field names must match exactly.
  const BadTemplate cases[] = {
      {"missing sprite", R"({"name": "L", "components": [{"type": "SpriteRenderer", "sprite": "Sprites/Nope"}]})",
       "missing resource 'Sprites/Nope'"},
      {"missing tag", R"({"name": "L", "tag": "Lava"})", "tag 'Lava'"},
      {"missing component", R"({"name": "L", "components": [{"type": "HandControll"}]})", "HandControll"},
      {"missing field", R"({"name": "L", "components": [{"type": "HandControl", "countNeedTowin": 1}]})",
       "countNeedTowin"},
      {"missing reference", R"({"name": "L", "components": [{"type": "LevelManager", "pointWin": "#nowhere"}]})",
       "#nowhere"},
  };
  for (const BadTemplate& c : cases) {
    std::string error;
    // The text is parsed from memory; the path serves as the name that the error has to repeat.
    EXPECT_FALSE(JsonPrefab::FromText(c.json, "Levels/LevelBad.json", &error)) << c.what;
    EXPECT_NE(error.find("Levels/LevelBad.json"), std::string::npos) << c.what << ": " << error;
    EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
  }
}

}  // namespace
