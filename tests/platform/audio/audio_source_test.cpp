// Audio sources through the null device, which records what would be heard: the source's own
// clip, overlapping one-shots, and volume and mute reaching sounds already playing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_module.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/core/component_registry.h"
#include "platform/core/game_object.h"
#include "platform/core/json_prefab.h"
#include "platform/core/log.h"
#include "support/test_support.h"

using namespace platform;

namespace {

// Gives each test a source named "Sound", a name the misuse test looks for in the log, and the
// null backend on which its voices are recorded. Tests act through the source and then read the
// backend, so a setting counts only if it reached the voice itself.
class AudioSourceTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    null = engine().GetSystem<AudioSystem>().GetNullBackend();
    // A fatal failure in SetUp makes gtest skip the test body, so no test goes on to dereference a
    // null backend.
    ASSERT_NE(null, nullptr);
    source = GameObject::Create("Sound")->AddComponent<AudioSource>();
  }

  // Looked up afresh on each call, so it moves on to the newest voice after every start. Null when
  // nothing has been recorded, so tests dereference it only after starting a sound.
  const NullAudioBackend::Voice* Last() const {
    return null->GetVoices().empty() ? nullptr : &null->GetVoices().back();
  }

  NullAudioBackend* null = nullptr;
  AudioSource* source = nullptr;
  std::shared_ptr<AudioClip> music = AudioClip::CreateSilent("music", 30);
  // Short enough to run out within seven frames of 1/60 s, which the timing tests rely on.
  std::shared_ptr<AudioClip> click = AudioClip::CreateSilent("click", 0.1f);
};

TEST_F(AudioSourceTest, OneShotsOverlapWithoutReplacingTheSourcesClip) {
  source->SetClip(music);
  source->SetLoop(true);
  source->Play();
  source->PlayOneShot(click);
  source->PlayOneShot(click);

  EXPECT_EQ(source->GetClip(), music);
  EXPECT_TRUE(source->IsPlaying());
  EXPECT_EQ(source->GetOneShotCount(), 2);
  // Fatal because the lines below index entries 0 to 2.
  ASSERT_EQ(null->GetAudible().size(), 3u);
  EXPECT_EQ(null->GetAudible()[0]->clip, music);
  EXPECT_TRUE(null->GetAudible()[0]->settings.loop);
  // Entries 1 and 2 are the one-shots. They must not loop even though their source does, or they
  // would never end.
  for (int i = 1; i < 3; ++i) {
    EXPECT_EQ(null->GetAudible()[static_cast<size_t>(i)]->clip, click);
    EXPECT_FALSE(null->GetAudible()[static_cast<size_t>(i)]->settings.loop);
    EXPECT_EQ(null->GetAudible()[static_cast<size_t>(i)]->source, source);
  }
}

TEST_F(AudioSourceTest, MuteSilencesOneShotsAlreadyPlayingAndThoseStartedLater) {
  source->PlayOneShot(click);
  // The id is kept because Last() will mean the second sound once that one starts.
  const VoiceId before = Last()->id;
  source->SetMute(true);
  EXPECT_TRUE(null->Find(before)->settings.muted);
  source->PlayOneShot(click);
  EXPECT_TRUE(Last()->settings.muted);
  EXPECT_TRUE(null->GetAudible().empty());
  EXPECT_EQ(source->GetOneShotCount(), 2);  // muted sounds still run their course

  // Both voices become audible again, including the one that was started while muted.
  source->SetMute(false);
  EXPECT_EQ(null->GetAudible().size(), 2u);
}

TEST_F(AudioSourceTest, VolumeScalesOneShotsAndFollowsLaterChanges) {
  source->SetVolume(0.5f);
  source->PlayOneShot(click, 0.5f);
  // The source's 0.5 times the one-shot's own 0.5.
  EXPECT_FLOAT_EQ(Last()->settings.volume, 0.25f);
  source->SetVolume(1);
  // The one-shot's own scale has to be remembered apart from the source's volume: 1 * 0.5 gives
  // 0.5, where a product fixed at the start would stay at 0.25.
  EXPECT_FLOAT_EQ(Last()->settings.volume, 0.5f);
  // Volume is held to at most 1, so 7 reads back as 1.
  source->SetVolume(7);
  EXPECT_FLOAT_EQ(source->GetVolume(), 1);
}

TEST_F(AudioSourceTest, SoundsEndAfterTheirLengthUnlessLooped) {
  source->SetClip(click);
  source->Play();
  source->PlayOneShot(click);
  engine().StepFrames(3);  // 0.05 s
  EXPECT_TRUE(source->IsPlaying());
  EXPECT_EQ(source->GetOneShotCount(), 1);
  // Seven frames in all, about 0.117 s. Six would land on 0.1 s itself and leave the result to
  // float rounding.
  engine().StepFrames(4);  // past 0.1 s
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_EQ(source->GetOneShotCount(), 0);

  source->SetLoop(true);
  source->Play();
  // Half a second, five times the clip's length.
  engine().StepFrames(30);
  EXPECT_TRUE(source->IsPlaying());
}

TEST_F(AudioSourceTest, PlayRestartsTheClipAndStopEndsEverything) {
  source->SetClip(music);
  source->Play();
  const VoiceId first = Last()->id;
  source->Play();
  // A second Play ends the old voice instead of layering a new one over it, unlike PlayOneShot.
  EXPECT_FALSE(null->IsAlive(first));
  EXPECT_TRUE(source->IsPlaying());

  source->PlayOneShot(click);
  source->Stop();
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_EQ(source->GetOneShotCount(), 0);
  EXPECT_TRUE(null->GetAudible().empty());
}

TEST_F(AudioSourceTest, PauseHoldsTheClipAndOneShotsWhereTheyAre) {
  source->SetClip(click);
  source->Play();
  source->PlayOneShot(click);
  source->Pause();
  EXPECT_FALSE(source->IsPlaying());
  // Half a second would finish both 0.1 s sounds if their time still ran.
  engine().StepFrames(30);  // paused sounds do not run out
  source->UnPause();
  EXPECT_TRUE(source->IsPlaying());
  EXPECT_EQ(source->GetOneShotCount(), 1);
  EXPECT_EQ(null->GetAudible().size(), 2u);
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsWhenEnabledAndDisablingStops) {
  GameObject* go = GameObject::Create("Music");
  // Inactive before the component is added, so the clip is in place by the time activation starts
  // playback. playOnAwake is never set here, so the test depends on it being on by default.
  go->SetActive(false);
  auto* music_source = go->AddComponent<AudioSource>();
  music_source->SetClip(music);
  EXPECT_TRUE(null->GetVoices().empty());
  go->SetActive(true);
  EXPECT_TRUE(music_source->IsPlaying());
  go->SetActive(false);
  EXPECT_TRUE(null->GetAudible().empty());
}

TEST_F(AudioSourceTest, MisuseIsLoggedAndPlaysNothing) {
  LogCapture log;
  source->PlayOneShot(nullptr);
  EXPECT_TRUE(log.Contains("PlayOneShot on 'Sound' was given no clip"));
  source->SetClip(music);
  source->SetEnabled(false);
  source->Play();
  EXPECT_TRUE(log.Contains("AudioSource::Play on 'Sound'"));
  // Checks all recorded voices, not just the audible ones, so a voice started silently would fail
  // too.
  EXPECT_TRUE(null->GetVoices().empty());
}

// Builds its own engine instead of using the fixture, because the assets folder must be in the
// settings before the engine is constructed.
TEST(AudioSourcePrefabTest, PrefabDataSetsEveryFieldAndTheClipByPath) {
  const std::filesystem::path root = std::filesystem::temp_directory_path() / "reelhand_audio_prefab";
  std::filesystem::create_directories(root / "Sounds");
  { std::ofstream(root / "Sounds" / "tap.wav", std::ios::binary) << AudioClip::CreateSilent("tap", 0.25f)->bytes; }
  Engine::Settings settings;
  settings.assetsDir = root.string();
  Engine engine(settings);
  // Done before the prefab is parsed, since its JSON names the component type as text.
  RegisterAudioComponents(engine.GetRegistry());
  std::string error;
  auto prefab = JsonPrefab::FromText(R"({"name": "Tap", "components": [{"type": "AudioSource", "clip": "Sounds/tap",
      "volume": 0.5, "pitch": 1.5, "loop": true, "mute": true, "playOnAwake": false}]})",
                                     "Tap.json", &error);
  ASSERT_TRUE(prefab) << error;
  auto* source = prefab->Instantiate()->GetComponent<AudioSource>();
  ASSERT_NE(source, nullptr);
  ASSERT_TRUE(source->GetClip());
  EXPECT_EQ(source->GetClip()->GetName(), "tap");
  EXPECT_NEAR(source->GetClip()->GetLength(), 0.25f, 1e-4f);
  EXPECT_FLOAT_EQ(source->GetVolume(), 0.5f);
  EXPECT_FLOAT_EQ(source->GetPitch(), 1.5f);
  EXPECT_TRUE(source->GetLoop());
  EXPECT_TRUE(source->GetMute());
  EXPECT_FALSE(source->playOnAwake);
  // Instantiating with playOnAwake false must start no voice, not even a muted one.
  EXPECT_TRUE(engine.GetSystem<AudioSystem>().GetNullBackend()->GetVoices().empty());

  Log::SetConsoleOutput(false);
  // Not fatal, so that console output is switched back on and the temporary folder removed even if
  // this fails.
  EXPECT_FALSE(
      JsonPrefab::FromText(R"({"components": [{"type": "AudioSource", "clip": "Sounds/none"}]})", "Bad.json", &error));
  Log::SetConsoleOutput(true);
  EXPECT_NE(error.find("Sounds/none"), std::string::npos) << error;
  std::filesystem::remove_all(root);
}

}  // namespace
