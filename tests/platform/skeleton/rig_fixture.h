#pragma once
// A small rig for the skeleton tests, and a journal of what an animation state notifies.
//
// Bones: root; arm at (1, 0) turned 90 degrees, so its x axis points up; hand 2 along the arm,
// at (1, 2) in the setup pose. Slots back to front: "a" on the arm (attachments "p" and "q"),
// "b" on the hand, tinted half-transparent red.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/resources.h"
#include "platform/skeleton/animation_state.h"
#include "platform/skeleton/skeleton_data.h"

namespace skeleton_testing {

inline constexpr const char* kRig = R"({
  "name": "Rig",
  "bones": [
    {"name": "root"},
    {"name": "arm", "parent": "root", "x": 1, "rotation": 90, "length": 2},
    {"name": "hand", "parent": "arm", "x": 2}
  ],
  "slots": [
    {"name": "a", "bone": "arm", "attachment": "p", "attachments": {
      "p": {"sprite": "Skeletons/Sample/bulb", "width": 1, "height": 1},
      "q": {"sprite": "Skeletons/Sample/bulb", "width": 1, "height": 0.5}
    }},
    {"name": "b", "bone": "hand", "color": "#FF000080", "attachment": "p", "attachments": {
      "p": {"sprite": "Skeletons/Sample/bulb", "width": 2, "height": 1}
    }}
  ],
  "events": {"tick": {"int": 7, "string": "x"}, "end": {}},
  "animations": {
    "Loop": {
      "duration": 1,
      "bones": {"arm": {"rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 90}]}},
      "events": [{"time": 0, "name": "tick"}, {"time": 0.5, "name": "tick", "int": 1}, {"time": 1, "name": "end"}]
    },
    "Once": {
      "bones": {"hand": {"translate": [{"time": 0, "x": 0}, {"time": 0.5, "x": 1}]}},
      "slots": {"a": {"attachment": [{"time": 0, "name": "p"}, {"time": 0.25, "name": "q"}]}}
    },
    "Other": {"duration": 1, "events": [{"time": 0.25, "name": "tick"}]},
    "Wave": {"bones": {"arm": {"rotate": [{"time": 0, "angle": 30}]}}},
    "Swap": {"drawOrder": [{"time": 0, "order": ["b", "a"]}]}
  }
})";

/// The rig above, loaded through `cache`; fails the test when it does not load.
inline std::shared_ptr<platform::SkeletonData> LoadRig(platform::ResourceCache& cache) {
  std::string error;
  auto data = platform::SkeletonData::FromText(kRig, "Rig.json", cache, &error);
  EXPECT_TRUE(data) << error;
  return data;
}

/// Writes every notification of a state as "start:Loop", "event:tick@0.5", "complete:Loop#1",
/// "end:Loop".
class Journal {
 public:
  explicit Journal(platform::AnimationState& state) {
    state.onStart.Add([this](platform::TrackEntry& e) { lines.push_back("start:" + e.GetAnimation().name); });
    state.onComplete.Add([this](platform::TrackEntry& e) {
      lines.push_back("complete:" + e.GetAnimation().name + "#" + std::to_string(e.GetCompletionCount()));
    });
    state.onEnd.Add([this](platform::TrackEntry& e) { lines.push_back("end:" + e.GetAnimation().name); });
    state.onEvent.Add([this](platform::TrackEntry&, const platform::AnimationEvent& ev) {
      std::string time = std::to_string(ev.time);
      time.erase(time.find_last_not_of('0') + 1);
      if (time.back() == '.') time.pop_back();
      lines.push_back("event:" + ev.GetData().name + "@" + time);
    });
  }
  /// The lines that start with `prefix`.
  int Count(const std::string& prefix) const {
    int n = 0;
    for (const std::string& l : lines) n += l.rfind(prefix, 0) == 0 ? 1 : 0;
    return n;
  }
  std::vector<std::string> lines;
};

}  // namespace skeleton_testing
