// What a player hears: the audio manager's track and tap, at the volumes the manager plays
// them with, land at the game's own music and effect levels (music -27 dBFS over the loop,
// effects -18 dBFS at their loudest 100 ms), measured with the synthesiser's analysis.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "audio/audio_manager.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/resource_root.h"
#include "support/test_support.h"
#include "tools/synth/analysis.h"
#include "tools/synth/wav.h"

namespace {

game::synth::Signal Clip(const std::string& path) {
  const game::synth::WavResult read =
      game::synth::ReadWav(platform::DefaultResourceRoot() + "/Sounds/" + path + ".wav");
  EXPECT_TRUE(read.ok()) << read.error;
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

  const double gameMusic = game::synth::IntegratedLevelDb(Clip("Game/music"));
  const double track = game::synth::IntegratedLevelDb(Clip("Bgm/bg1")) + Db(trackVolume);
  EXPECT_NEAR(gameMusic, -27.0, 1.0);
  EXPECT_NEAR(track, gameMusic, 1.0) << "bg1 as the manager plays it";

  const double gameButton = game::synth::ShortTermLevelDb(Clip("Game/button"));
  const double tap = game::synth::ShortTermLevelDb(Clip("Sfx/sfx_button_tap")) + Db(tapVolume);
  EXPECT_NEAR(gameButton, -18.0, 1.0);
  EXPECT_NEAR(tap, gameButton, 1.0) << "the tap as the manager plays it";
}

}  // namespace
