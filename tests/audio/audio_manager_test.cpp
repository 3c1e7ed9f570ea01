// The audio manager: stored volumes read lazily and written back by Save, music that is never
// restarted and lets its old clip go, the clip cache loading each name once, random picks, the
// button sound, and the rule that it starts no music beside the game's MusicController.
#include <gtest/gtest.h>

#include "audio/audio_manager.h"
#include "audio/music_controller.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/preferences.h"
#include "platform/ui/button.h"
#include "support/test_support.h"

using game::AudioManager;
using platform::AudioSource;
using platform::PlayerPrefs;

namespace {

// Gives each test an engine whose preferences live in memory, so volumes saved on the machine
// cannot affect the results and saves can be counted.
class AudioManagerTest : public testing_support::EngineTest {
 protected:
  AudioManagerTest() {
    auto store = std::make_unique<platform::MemoryPreferenceStore>();
    // The pointer is taken before the move, since the engine owns the store from then on.
    prefs = store.get();
    engine().SetPreferences(std::move(store));
  }
  // A manager with its three sources, made the way a scene makes it: fields set, then woken.
  AudioManager* MakeManager(const std::string& name = "Audio") {
    platform::GameObject* go = platform::GameObject::Create(name);
    // An active object would wake the manager as soon as it is added, before its sources exist; it
    // already starts its music on waking.
    go->SetActive(false);
    auto* manager = go->AddComponent<AudioManager>();
    // Walks the addresses of the three fields so that each receives a source on a child object of
    // its own.
    for (auto* field : {&manager->m_BgmSource, &manager->m_SfxSource, &manager->m_VoiceSource}) {
      auto* source = platform::GameObject::Create("Source", go->GetTransform())->AddComponent<AudioSource>();
      // Keeps the sources quiet on waking, so whatever plays was started by the manager.
      source->playOnAwake = false;
      *field = source;
    }
    go->SetActive(true);
    return manager;
  }
  // Not owned; valid while the engine keeps this store.
  platform::MemoryPreferenceStore* prefs;
};

TEST_F(AudioManagerTest, FirstTrackPlaysAtAFifthWithDefaultVolumes) {
  AudioManager* manager = MakeManager();
  EXPECT_EQ(AudioManager::BgmVolume(), 1.0f);
  EXPECT_EQ(AudioManager::SfxVolume(), 1.0f);
  EXPECT_EQ(AudioManager::VoiceVolume(), 1.0f);
  ASSERT_TRUE(manager->m_BgmSource->GetClip());
  EXPECT_EQ(manager->m_BgmSource->GetClip()->GetName(), "bg1");
  EXPECT_TRUE(manager->m_BgmSource->IsPlaying());
  // The source gets the music volume times the track's own volume: 1.0 * 0.2.
  EXPECT_FLOAT_EQ(manager->m_BgmSource->GetVolume(), 0.2f);
}

TEST_F(AudioManagerTest, VolumesAreReadOnceFromTheStoreAndSavedBack) {
  PlayerPrefs::SetFloat("BGM_VOLUME", 0.5f);
  PlayerPrefs::SetFloat("VOICE_VOLUME", 0.25f);
  // This first call is the one that reads the store, which is why the values were set before it.
  EXPECT_EQ(AudioManager::BgmVolume(), 0.5f);
  EXPECT_EQ(AudioManager::VoiceVolume(), 0.25f);
  PlayerPrefs::SetFloat("BGM_VOLUME", 0.9f);  // read lazily once, not on every use
  EXPECT_EQ(AudioManager::BgmVolume(), 0.5f);
  AudioManager::SetSfxVolume(0.75f);
  // A default of -1 cannot be mistaken for a stored volume, so getting it back shows that the key
  // was not written.
  EXPECT_EQ(PlayerPrefs::GetFloat("SFX_VOLUME", -1), -1);  // written only by Save
  const int saves = prefs->SaveCount();
  AudioManager::Save();
  // Three volumes are written, but the store is saved once.
  EXPECT_EQ(prefs->SaveCount(), saves + 1);
  // The value in use wins over the 0.9 put in the store behind the manager's back.
  EXPECT_EQ(PlayerPrefs::GetFloat("BGM_VOLUME"), 0.5f);
  EXPECT_EQ(PlayerPrefs::GetFloat("SFX_VOLUME"), 0.75f);
  EXPECT_EQ(PlayerPrefs::GetFloat("VOICE_VOLUME"), 0.25f);
  // A new run (fresh statics) over the same store reads them back.
  AudioManager::sfxVolume = -1;
  // At -1 the volume counts as not read yet, so the getter goes to the store again.
  EXPECT_EQ(AudioManager::SfxVolume(), 0.75f);
}

TEST_F(AudioManagerTest, MusicVolumeChangesAtOnceEffectsOnlyOnTheNextPlay) {
  AudioManager* manager = MakeManager();
  AudioManager::SetBgmVolume(0.5f);
  // The track keeps its own 0.2, so the playing source drops to 0.5 * 0.2 = 0.1 without a new
  // PlayBgm.
  EXPECT_FLOAT_EQ(manager->m_BgmSource->GetVolume(), 0.1f);
  manager->PlaySfx("sfx_button_tap");
  EXPECT_FLOAT_EQ(manager->m_SfxSource->GetVolume(), 1.0f);
  AudioManager::SetSfxVolume(0.5f);
  // Changing the setting does not touch the effects source; the next play sets it to 0.5 * 0.5 =
  // 0.25.
  EXPECT_FLOAT_EQ(manager->m_SfxSource->GetVolume(), 1.0f);
  manager->PlaySfx("sfx_button_tap", 0.5f);
  EXPECT_FLOAT_EQ(manager->m_SfxSource->GetVolume(), 0.25f);
}

TEST_F(AudioManagerTest, PlayingTheSameTrackNeverRestartsItAnotherLetsTheOldClipGo) {
  AudioManager* manager = MakeManager();
  const auto first = manager->m_BgmSource->GetClip();
  engine().StepFrames(30);
  // The same name again changes just the volume, to 1.0 * 0.5.
  manager->PlayBgm("bg1", 0.5f);
  EXPECT_EQ(manager->m_BgmSource->GetClip(), first);
  EXPECT_TRUE(manager->m_BgmSource->IsPlaying());
  EXPECT_FLOAT_EQ(manager->m_BgmSource->GetVolume(), 0.5f);
  manager->PlayBgm("missing_track");
  // A track that cannot be found still replaces the old one, so the music stops and no clip is
  // held.
  EXPECT_FALSE(manager->m_BgmSource->GetClip());  // silent, not reported
  EXPECT_FALSE(manager->m_BgmSource->IsPlaying());
  manager->SetPauseBgm(true);
  // Starting a track overrides the earlier pause.
  manager->PlayBgm("bg1");
  EXPECT_TRUE(manager->m_BgmSource->IsPlaying());
  manager->SetPauseBgm(true);
  EXPECT_FALSE(manager->m_BgmSource->IsPlaying());
  manager->SetPauseBgm(false);
  EXPECT_TRUE(manager->m_BgmSource->IsPlaying());
}

TEST_F(AudioManagerTest, EachClipIsLoadedOnceAndAMissingOneReportedOnce) {
  AudioManager* manager = MakeManager();
  // Captures the log before the first play, so every report of a missing clip is counted.
  platform::LogCapture log;
  manager->PlaySfx("sfx_button_tap");
  const auto clip = manager->GetCached("sfx_button_tap");
  ASSERT_TRUE(clip);
  manager->PlaySfx("sfx_button_tap");
  manager->CacheSfx("sfx_button_tap");
  EXPECT_EQ(manager->GetCached("sfx_button_tap"), clip);
  // Two plays were asked for; CacheSfx in between loads without playing.
  EXPECT_EQ(manager->m_SfxSource->GetOneShotCount(), 2);
  for (int i = 0; i < 3; ++i) manager->PlaySfx("no_such_effect");
  // The failed lookup is remembered under its name, so the second and third attempts neither
  // search nor report again.
  EXPECT_EQ(log.Count("audioclip not found Sounds/Sfx/no_such_effect"), 1);
  // One entry for the tap and one for the missing effect.
  EXPECT_EQ(manager->CacheSize(), 2u);
  // Length is 0 both for a remembered miss and for a name nobody asked for, so callers need no
  // check of their own.
  EXPECT_EQ(manager->GetLength("no_such_effect"), 0);
  EXPECT_EQ(manager->GetLength("never_cached"), 0);
  EXPECT_NEAR(manager->GetLength("sfx_button_tap"), clip->GetLength(), 1e-6);
  EXPECT_GT(clip->GetLength(), 0);
  // An effect and a voice line of one name share the entry: the first one loaded wins.
  manager->PlayVoice("sfx_button_tap");
  EXPECT_EQ(manager->GetCached("sfx_button_tap"), clip);
  // Still the one report from the effect above: the voice line found the shared entry and did not
  // search its own folder.
  EXPECT_EQ(log.Count("audioclip not found"), 1);
  manager->ClearCacheClip("sfx_button_tap", true);
  EXPECT_FALSE(manager->GetCached("sfx_button_tap"));
  // Called without a name it empties the whole cache, the remembered miss included.
  manager->ClearCacheClip();
  EXPECT_EQ(manager->CacheSize(), 0u);
}

TEST_F(AudioManagerTest, RandomPicksPlayNothingForAnEmptyList) {
  AudioManager* manager = MakeManager();
  // The vector types are spelled out to pick the overload, by name or by clip; a bare {} would not
  // say which.
  manager->PlaySfx(std::vector<std::string>{});
  manager->PlaySfx(std::vector<AudioManager::Clip>{});
  EXPECT_EQ(manager->m_SfxSource->GetOneShotCount(), 0);
  auto clip = platform::AudioClip::CreateSilent("quiet", 0.5f);
  AudioManager::SetSfxVolume(0.5f);
  manager->PlaySfx(std::vector<AudioManager::Clip>{clip}, 0.5f);
  EXPECT_EQ(manager->m_SfxSource->GetOneShotCount(), 1);
  // Playing by name would have set 0.5 * 0.5 = 0.25 here, as in the volume test above.
  EXPECT_FLOAT_EQ(manager->m_SfxSource->GetVolume(), 1.0f);  // the source's own volume is left alone
  // The result is the 0.5 the clip was created with, not the volume of 1.0 passed in.
  EXPECT_FLOAT_EQ(manager->PlayVoice(clip, 1.0f), 0.5f);
}

TEST_F(AudioManagerTest, ASecondManagerGoesAndButtonAudioTapsThroughTheFirst) {
  AudioManager* first = MakeManager();
  MakeManager("Second");
  engine().StepFrames(1);
  EXPECT_EQ(AudioManager::Get(), first);
  platform::GameObject* go = platform::GameObject::Create("Button");
  auto* button = go->AddComponent<platform::Button>();
  // Nobody hands ButtonAudio a button or a manager; it has to find both itself.
  go->AddComponent<game::ButtonAudio>();
  button->Press();
  // The tap is counted on the first manager's source, so the second one did not take over.
  EXPECT_EQ(first->m_SfxSource->GetOneShotCount(), 1);
  EXPECT_TRUE(first->GetCached("sfx_button_tap"));
}

TEST_F(AudioManagerTest, ButtonAudioWithoutAManagerIsSilent) {
  platform::GameObject* go = platform::GameObject::Create("Button");
  auto* button = go->AddComponent<platform::Button>();
  go->AddComponent<game::ButtonAudio>();
  platform::LogCapture log;
  button->Press();
  // A scene without a manager is a normal case, so the press must pass without a warning or an
  // error.
  EXPECT_EQ(log.CountAtLeast(platform::LogLevel::Warning), 0);
}

TEST_F(AudioManagerTest, NoMusicOfItsOwnBesideTheGamesMusicController) {
  // The controller has to exist before the manager wakes, because waking is when the manager would
  // start bg1.
  platform::GameObject::Create("Music")->AddComponent<game::MusicController>();
  AudioManager* manager = MakeManager();
  EXPECT_FALSE(manager->m_BgmSource->GetClip());
  EXPECT_FALSE(manager->m_BgmSource->IsPlaying());
}

}  // namespace
