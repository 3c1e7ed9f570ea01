// What a player hears: the audio manager's track and tap, at the volumes the manager plays
// them with, land at the game's own music and effect levels (music -27 dBFS over the loop,
// effects -18 dBFS at their loudest 100 ms), measured with the synthesiser's analysis on the
// clips as the game loads them (the music is Ogg Vorbis, decoded with libvorbisfile like the
// mixer does).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "audio/audio_manager.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/resources.h"
#include "support/test_support.h"
#include "tools/synth/analysis.h"
#include "tools/synth/ogg.h"
#include "tools/synth/wav.h"

namespace {

// The clip at "Sounds/<path>" loaded by the game's own resource loader, then decoded.
game::synth::Signal Clip(const std::string& path) {
  std::string error;
  const auto clip = platform::Resources::Cache().Load<platform::AudioClip>("Sounds/" + path, &error);
  EXPECT_TRUE(clip) << path << ": " << error;
  if (!clip) return {};
  const std::vector<std::uint8_t> bytes(clip->bytes.begin(), clip->bytes.end());
  const game::synth::WavResult read = clip->format == platform::AudioClip::Format::OggVorbis
                                          ? game::synth::DecodeOggVorbis(bytes)
                                          : game::synth::DecodeWav(bytes);
  EXPECT_TRUE(read.ok()) << path << ": " << read.error;
  // The header's length, which the game's sources time the clip by, is the decoded length.
  EXPECT_EQ(read.wav.samples.size(), clip->samples * static_cast<std::uint64_t>(clip->channels)) << path;
  return read.wav.Channel(0);
}

double Db(float volume) { return 20.0 * std::log10(static_cast<double>(volume)); }

class LoudnessTest : public testing_support::EngineTest {};

TEST_F(LoudnessTest, ManagerTrackAndTapSitAtTheGamesLevels) {
  platform::GameObject* go = platform::GameObject::Create("Audio");
  go->SetActive(false);
  auto* manager = go->AddComponent<game::AudioManager>();
  for (auto* field : {&manager->m_BgmSource, &manager->m_SfxSource, &manager->m_VoiceSource}) {
    auto* source = platform::GameObject::Create("Source", go->GetTransform())->AddComponent<platform::AudioSource>();
    source->playOnAwake = false;
    *field = source;
  }
  go->SetActive(true);
  const float trackVolume = manager->m_BgmSource->GetVolume();
  manager->PlayButtonTapSfx();
  const float tapVolume = manager->m_SfxSource->GetVolume();

  const game::synth::Signal music = Clip("Game/music");
  const game::synth::Signal managerTrack = Clip("Bgm/bg1");
  // Long enough that the repeat is not heard within a level.
  EXPECT_GE(static_cast<double>(music.size()) / game::synth::kSampleRate, 90.0);
  EXPECT_GE(static_cast<double>(managerTrack.size()) / game::synth::kSampleRate, 90.0);
  const double gameMusic = game::synth::IntegratedLevelDb(music);
  const double track = game::synth::IntegratedLevelDb(managerTrack) + Db(trackVolume);
  EXPECT_NEAR(gameMusic, -27.0, 1.0);
  EXPECT_NEAR(track, gameMusic, 1.0) << "bg1 as the manager plays it";

  const double gameButton = game::synth::ShortTermLevelDb(Clip("Game/button"));
  const double tap = game::synth::ShortTermLevelDb(Clip("Sfx/sfx_button_tap")) + Db(tapVolume);
  EXPECT_NEAR(gameButton, -18.0, 1.0);
  EXPECT_NEAR(tap, gameButton, 1.0) << "the tap as the manager plays it";
}

}  // namespace
