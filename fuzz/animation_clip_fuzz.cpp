// Fuzzes clip files: a text either fails to read with a message or reads as a clip whose
// curves sample to finite values at and between their keys, before, after and wrapped past
// the clip's length, under every wrap mode.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/ui/clip_animation.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string error;
  const std::shared_ptr<platform::AnimationClip> clip = platform::AnimationClip::Parse(text, "Fuzz", &error);
  if (!clip) {
    if (error.empty()) std::abort();  // a refusal always says why
    return 0;
  }
  using platform::ClipWrapMode;
  for (ClipWrapMode mode : {ClipWrapMode::Once, ClipWrapMode::Loop, ClipWrapMode::PingPong}) {
    for (float t : {-1.0f, 0.0f, clip->length * 0.5f, clip->length, clip->length * 2.5f + 0.1f}) {
      const float wrapped = clip->WrapTime(t, mode);
      if (!std::isfinite(wrapped) || wrapped < 0 || wrapped > clip->length) std::abort();
      for (const platform::ClipCurve& curve : clip->curves) {
        if (!std::isfinite(curve.Evaluate(wrapped))) std::abort();
      }
    }
  }
  return 0;
}
