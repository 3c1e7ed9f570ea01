/*
 * Gives each data test a temporary asset folder and an engine rooted in it, removes both
 * afterwards, and offers helpers that write assets and register level prefabs.
 */
#include "data_fixture.h"

#include <unistd.h>

#include <fstream>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"

namespace data_testing {

namespace {
int g_counter = 0;
}

DataTest::DataTest() {
  platform::Log::SetConsoleOutput(false);
  // The process id separates concurrent runs, the counter the tests within one.
  root_ = std::filesystem::temp_directory_path() /
          ("reelhand-data-" + std::to_string(::getpid()) + "-" + std::to_string(++g_counter));
  std::filesystem::remove_all(root_);
  std::filesystem::create_directories(root_);
  platform::Engine::Settings settings;
  settings.assetsDir = root_.string();
  engine_ = std::make_unique<platform::Engine>(settings);
}

DataTest::~DataTest() {
  // The engine goes before its folder. The error_code overload below keeps a failed removal from
  // throwing out of the destructor.
  engine_.reset();
  std::error_code ec;
  std::filesystem::remove_all(root_, ec);
  platform::Log::SetConsoleOutput(true);
}

void DataTest::TearDown() { engine_.reset(); }

void DataTest::WriteAsset(const std::string& relative, const std::string& text) const {
  const auto file = root_ / relative;
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

void DataTest::RegisterTemplate(int n) {
  platform::Resources::RegisterPrefab("Levels/Level" + std::to_string(n), [n](platform::Transform* parent) {
    return platform::GameObject::Create("Level" + std::to_string(n), parent);
  });
}

}  // namespace data_testing
