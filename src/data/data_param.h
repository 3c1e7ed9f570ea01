#pragma once
// DataParam holds the values several screens share for one run and never persist: scene
// hand-over flags, the moments ad intervals count from, the shop's redraw notification and
// the level catalogue with its remote text. Every member goes back to its initial value with
// each new Engine.

#include <chrono>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "data/create_level.h"
#include "platform/core/event.h"
#include "platform/core/routine.h"
#include "platform/core/statics.h"

namespace platform {
class TextAsset;
}

namespace game {

class DataParam {
 public:
  using Clock = std::chrono::system_clock;

  DataParam() = delete;

  /// The preferences key of the save record.
  static inline const std::string SAVEDATA = "savedata";
  /// Half-height of the camera view in world units, published once per run by CheckResolution.
  static inline platform::Static<float> camHeight{0.0f};
  /// Half-width of the camera view in world units, published with camHeight.
  static inline platform::Static<float> camWidth{0.0f};
  /// Wall-clock moment the interval between interstitials counts from; the earliest time at first.
  static inline platform::Static<Clock::time_point> beginShowInter{Clock::time_point::min()};
  /// Wall-clock moment the collapsible banner was last closed; the earliest time at first.
  static inline platform::Static<Clock::time_point> timeDelayShowCollapsible{Clock::time_point::min()};
  /// Seconds before a fresh native ad is requested.
  static inline platform::Static<float> timeDelayLoadNative{30.0f};

 private:
  // Working text of the local load: the asset name, then the asset's text.
  static inline platform::Static<std::string> path{};
  static inline platform::Static<std::shared_ptr<platform::TextAsset>> textAsset{};

 public:
  /// The catalogue in use; replaced as a whole by a successful load, never emptied.
  static inline platform::Static<CreateLevel> createLevel{};
  /// The remote catalogue text as delivered by remote configuration; empty when none came.
  static inline platform::Static<std::string> wwwLevel{};

 private:
  // The remote text after the syntax check.
  static inline platform::Static<nlohmann::json> json{};
  // Set once the remote text has failed the syntax check; never cleared in a run.
  static inline platform::Static<bool> jsonError{false};

 public:
  /// The loading panel lets its prepared scene replace the current one once this is true.
  static inline platform::Static<bool> loadDoneLevel{false};
  /// The loading panel has made its once-per-run hand-over (app-open ad, catalogue load).
  static inline platform::Static<bool> showOpenAds{false};
  /// The rating popup has been shown in this run.
  static inline platform::Static<bool> isShowRating{false};
  /// Raised when the hand shop's slots must redraw; the shop subscribes and unsubscribes.
  static inline platform::Static<platform::Event<>> actionBtn{};

  /// Loads the catalogue from `wwwLevel`, or from the local asset when the remote text is
  /// absent, "[]", not valid JSON (now or earlier in this run), not in the catalogue's shape,
  /// without rows, or names a template that does not exist. Logs which source it used.
  static void LoadInfoLevel();
  /// Loads the catalogue from the text asset "TextAsset/Level" and stamps its version "ver" +
  /// the app version. A missing asset changes nothing; an empty, "[]", row-less or unreadable
  /// text keeps the rows already loaded (the last is logged as a content error).
  static void ReadFromLocal();
  /// A routine that sets `loadDoneLevel` after `time` seconds of scaled game time (never on the
  /// frame it starts); start it on one of the caller's components, which then owns it.
  static platform::Routine WaitForLoading(float time);

  /// True when the template `row` plays can be loaded: a registered prefab or a file under the
  /// resource root (checked without loading it).
  static bool TemplateExists(const InfoCreateLevel& row);
};

}  // namespace game
