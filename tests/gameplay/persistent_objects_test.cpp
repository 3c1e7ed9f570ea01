// The run's keepers (the record, analytics, ads, sounds) are made once and outlive every level
// load; a keeper lost on the first load would silently swallow everything sent to it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ads/app_open_ad_manager.h"
#include "analytics/my_firebase.h"
#include "audio/music_controller.h"
#include "data/data_controller.h"
#include "game_fixture.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"

using namespace platform;

namespace {

struct Keeper {
  const char* name;
  std::function<Component*()> get;
};

class PersistentObjectsTest : public GameTest {};

TEST_F(PersistentObjectsTest, EveryKeeperIsTheSameObjectAfterLevelLoadsAndRestarts) {
  const std::vector<Keeper> keepers = {
      {"DataController", [] { return game::DataController::Get(); }},
      {"MyFirebase", [] { return game::MyFirebase::Get(); }},
      {"AppOpenAdManager", [] { return game::AppOpenAdManager::Get(); }},
      {"MusicController", [] { return game::MusicController::Get(); }},
  };
  std::vector<Component*> first;
  for (const Keeper& keeper : keepers) {
    first.push_back(keeper.get());
    ASSERT_NE(first.back(), nullptr) << keeper.name << " is made at start-up";
  }
  for (int position : {0, 1, 1, 2}) {  // a level, the next, a restart, another
    LoadLevel(position);
    for (size_t i = 0; i < keepers.size(); ++i) {
      EXPECT_EQ(keepers[i].get(), first[i]) << keepers[i].name << " after loading position " << position;
    }
  }
}

TEST_F(PersistentObjectsTest, ASecondAdManagerInASceneIsIgnored) {
  game::AppOpenAdManager* run = game::AppOpenAdManager::Get();
  ASSERT_NE(run, nullptr);
  GameObject::Create("Scene ads")->AddComponent<game::AppOpenAdManager>();
  EXPECT_EQ(game::AppOpenAdManager::Get(), run);
  LoadLevel(0);
  EXPECT_EQ(game::AppOpenAdManager::Get(), run);
}

}  // namespace
