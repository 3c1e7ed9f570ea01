#pragma once
// A fresh engine whose resource root is an empty temporary folder the test fills, so each
// test decides which assets exist.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/engine.h"

namespace data_testing {

class DataTest : public ::testing::Test {
 protected:
  DataTest();
  ~DataTest() override;
  /// Ends the engine (hooks run while the test's members exist); the folder stays until the
  /// fixture goes, so a test may end one engine and start another over the same files.
  void TearDown() override;

  platform::Engine& engine() { return *engine_; }
  const std::filesystem::path& root() const { return root_; }
  /// Writes `text` to `relative` under the resource root, creating folders.
  void WriteAsset(const std::string& relative, const std::string& text) const;
  /// Makes "Levels/Level<n>" loadable as a registered prefab.
  static void RegisterTemplate(int n);

 private:
  std::filesystem::path root_;
  std::unique_ptr<platform::Engine> engine_;
};

}  // namespace data_testing
