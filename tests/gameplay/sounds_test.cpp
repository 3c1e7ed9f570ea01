// The game sound player: the music and sound switches of the record, overlapping one-shots, and
// one controller for the whole run.
#include <gtest/gtest.h>

#include "audio/music_controller.h"
#include "data/data_controller.h"
#include "game_fixture.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/resources.h"

using namespace platform;
using game::DataController;
using game::MusicController;

namespace {

// Each test flips a switch in the saved record or makes a controller, then looks at the result
// through the mute flags of its sources and the voices the audio system reports as audible.
class SoundsTest : public GameTest {
 protected:
  // Voices are matched by clip pointer, so two overlapping plays of one clip count as 2 and voices
  // of other clips, such as the music, add nothing.
  int Audible(const std::shared_ptr<AudioClip>& clip) {
    int n = 0;
    for (const auto* voice : audio().GetAudible()) n += voice->clip == clip ? 1 : 0;
    return n;
  }
  MusicController& music() { return *MusicController::Get(); }
};

TEST_F(SoundsTest, TwoQuickClicksOverlap) {
  LoadLevel(0);
  music().PlaySoundBtn();
  music().PlaySoundBtn();
  EXPECT_EQ(Audible(music().soundBtn), 2);
}

TEST_F(SoundsTest, SoundOffSilencesEffectsAndTheCollisionButNotTheMusic) {
  LoadLevel(0);
  DataController::Get()->saveData.offsound = true;
  // The call takes no argument, so the new value has to be in the record before it runs.
  music().ChangeSettingSound();
  music().PlaySoundBtn();
  music().PlaySoundCollide();
  EXPECT_EQ(Audible(music().soundBtn), 0);
  EXPECT_FALSE(audio().GetAudible().empty());  // the music plays on
  EXPECT_TRUE(music().hand->GetMute());
  EXPECT_FALSE(music().music->GetMute());
}

TEST_F(SoundsTest, MusicOffMutesTheMusicAndEffectsStillPlay) {
  LoadLevel(0);
  DataController::Get()->saveData.offmusic = true;
  music().ChangeSettingMusic();
  music().PlaySoundWin();
  EXPECT_TRUE(music().music->GetMute());
  EXPECT_EQ(Audible(music().soundWin), 1);
  DataController::Get()->saveData.offmusic = false;
  music().ChangeSettingMusic();
  EXPECT_FALSE(music().music->GetMute());
}

TEST_F(SoundsTest, ASecondControllerDestroysItselfAndTheFirstStays) {
  LoadLevel(0);
  MusicController* first = MusicController::Get();
  GameObject* copy = Instantiate(Resources::Load<Prefab>("Persistent/Sounds"));
  // No step runs between creation and this check: the copy has to destroy itself while Instantiate
  // is still running, and the caller gets back an object that is already dead.
  EXPECT_FALSE(copy->IsAlive());
  EXPECT_EQ(MusicController::Get(), first);
  LoadLevel(1);
  EXPECT_EQ(MusicController::Get(), first);
}

TEST_F(SoundsTest, TheRecordSwitchesApplyWhenTheControllerFirstWakes) {
  // The switch is set before the controller exists and ChangeSettingMusic is not called
  // afterwards, so the mute checked at the end has to come from the controller's own start-up.
  DataController::Get()->saveData.offmusic = true;
  // A fresh controller (the first one of a new run) reads the switches on its first enable.
  DestroyImmediate(MusicController::Get()->GetGameObject());
  // Cleared before the next Instantiate so that the new controller counts as the first one; a
  // second one destroys itself, as the test above shows.
  MusicController::instance = nullptr;
  GameObject* sounds = Instantiate(Resources::Load<Prefab>("Persistent/Sounds"));
  ASSERT_TRUE(sounds->IsAlive());
  EXPECT_TRUE(MusicController::Get()->music->GetMute());
}

}  // namespace
