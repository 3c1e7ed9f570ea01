// The SDL_mixer device on SDL's dummy output: voices start, stop, pause and end, sources play
// through it as through any device, and the game's shipped clips (Ogg Vorbis music, WAV
// effects) decode through it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/backend/sdl_audio_backend.h"
#include "platform/core/game_object.h"
#include "platform/core/resources.h"
#include "support/test_support.h"

using namespace platform;

namespace {

// Tests never open the machine's real output, whatever the environment says.
std::unique_ptr<SdlAudioBackend> OpenDummyOutput(std::string* error) {
  // The last argument replaces any value already set. This has to come before Open, as SDL
  // consults the variable when it starts audio.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  return SdlAudioBackend::Open(error);
}

TEST(SdlAudioBackendTest, VoicesLiveUntilStoppedOrPlayedOut) {
  std::string error;
  auto device = OpenDummyOutput(&error);
  ASSERT_TRUE(device) << error;
  auto longClip = AudioClip::CreateSilent("long", 5);
  auto shortClip = AudioClip::CreateSilent("short", 0.05f);

  const VoiceId a = device->Play(longClip, {1, 1, false, false}, nullptr);
  const VoiceId b = device->Play(longClip, {0.5f, 2, true, true}, nullptr);  // resampled for the pitch
  // Zero is the id that means no voice, as the null clip at the end of this test shows.
  ASSERT_NE(a, 0u);
  ASSERT_NE(b, 0u);
  EXPECT_NE(a, b);
  EXPECT_TRUE(device->IsAlive(a));
  EXPECT_TRUE(device->IsAlive(b));
  device->SetPaused(a, true);
  // Alive means not yet stopped or finished, so a paused voice still counts.
  EXPECT_TRUE(device->IsAlive(a));
  device->Stop(a);
  EXPECT_FALSE(device->IsAlive(a));
  EXPECT_TRUE(device->IsAlive(b));

  const VoiceId c = device->Play(shortClip, {}, nullptr);
  // This device plays in real time, so the test waits instead of stepping frames. It polls for up
  // to about a second (100 times 10 ms) for a 0.05 s clip and leaves as soon as the voice ends,
  // which keeps a slow machine from failing it.
  for (int i = 0; i < 100 && device->IsAlive(c); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_FALSE(device->IsAlive(c));
  device->Tick(0);
  EXPECT_EQ(device->Play(nullptr, {}, nullptr), 0u);
}

class SdlAudioSourceTest : public testing_support::EngineTest {};

TEST_F(SdlAudioSourceTest, ASourcePlaysThroughTheInstalledDevice) {
  std::string error;
  auto device = OpenDummyOutput(&error);
  ASSERT_TRUE(device) << error;
  // Ownership passes to the audio system and the local pointer is empty afterwards, so the rest of
  // the test looks only at the source.
  engine().GetSystem<AudioSystem>().SetBackend(std::move(device));
  // Null once another device is installed, so code that wants the recorded voices must check for
  // it.
  EXPECT_EQ(engine().GetSystem<AudioSystem>().GetNullBackend(), nullptr);
  auto* source = GameObject::Create("Music")->AddComponent<AudioSource>();
  // Five seconds each, so neither sound can run out in real time before the checks below.
  source->SetClip(AudioClip::CreateSilent("music", 5));
  source->Play();
  source->PlayOneShot(AudioClip::CreateSilent("click", 5));
  EXPECT_TRUE(source->IsPlaying());
  EXPECT_EQ(source->GetOneShotCount(), 1);
  source->SetMute(true);
  source->Stop();
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_EQ(source->GetOneShotCount(), 0);
}

TEST_F(SdlAudioSourceTest, TheShippedMusicAndEffectsDecodeAndPlay) {
  std::string error;
  // Kept local and not installed, so each clip is played on the device directly, with no source in
  // between.
  auto device = OpenDummyOutput(&error);
  ASSERT_TRUE(device) << error;
  struct Case {
    const char* path;
    AudioClip::Format format;
    // A lower bound and not the exact length, so a clip may be re-edited without breaking the test
    // as long as it stays this long.
    float shortestSeconds;
  };
  const Case cases[] = {
      {"Sounds/Game/music", AudioClip::Format::OggVorbis, 90.0f},
      {"Sounds/Bgm/bg1", AudioClip::Format::OggVorbis, 90.0f},
      {"Sounds/Game/button", AudioClip::Format::Wav, 0.05f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // The paths carry no extension, so the format check below also shows which kind of file was
    // found.
    const auto clip = Resources::Cache().Load<AudioClip>(c.path, &error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->format, c.format);
    EXPECT_GE(clip->GetLength(), c.shortestSeconds);
    // A clip SDL_mixer cannot decode gets no voice.
    const VoiceId looped = device->Play(clip, {1, 1, true, false}, nullptr);
    EXPECT_NE(looped, 0u);
    // Looping keeps even the button sound, which may be as short as 0.05 s, from ending before
    // this check.
    EXPECT_TRUE(device->IsAlive(looped));
    device->Stop(looped);
    EXPECT_FALSE(device->IsAlive(looped));
  }
}

}  // namespace
