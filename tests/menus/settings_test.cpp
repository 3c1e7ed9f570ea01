// The settings popup: switches that mute at once (the sound switch clicks only when it turns
// sound on), vibration that really stops, the language list applied only on confirm with every
// label following, the channel link, and the grow-in and shrink-out.
#include <gtest/gtest.h>

#include "audio/haptic_manager.h"
#include "data/data_controller.h"
#include "menus/menu_controller.h"
#include "menus/setting_pop_up.h"
#include "menus/text_need_translate.h"
#include "menus_fixture.h"
#include "platform/core/game_object.h"
#include "platform/core/preferences.h"
#include "platform/localization/localization_manager.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

using namespace game;
using platform::LocalizationManager;

namespace {

// Opens the popup through the menu that owns it, calls its button methods directly, and compares
// the save record, the icons and labels on screen, and the audio, vibration, language and browser
// services. Growing and shrinking take time, so tests step frames around opening and closing.
// Switches and a confirmed language are checked with no frame in between, because they must take
// effect within the call. Record() gives the live save record, so a flipped flag shows there at
// once.
class SettingsTest : public MenusTest {
 protected:
  SaveData& Record() { return DataController::Get()->saveData; }
  size_t Voices() { return audio().GetVoices().size(); }
};

}  // namespace

TEST_F(SettingsTest, TheSettingsGrowInAndShrinkAwayAndGrowAgainFromNothing) {
  SettingPopUp& settings = OpenSettings();
  EXPECT_TRUE(settings.GetGameObject()->IsActiveSelf());
  EXPECT_NEAR(settings.rect->GetLocalScale().x, 1.0f, 1e-3f);
  settings.CloseMe();
  // 0.1 s lands inside the shrink and the next 0.3 s passes its end. Only then is the object
  // switched off, with its scale left at exactly 0 for the next opening to grow from.
  StepSeconds(0.1f);
  EXPECT_TRUE(settings.GetGameObject()->IsActiveSelf()) << "still shrinking";
  EXPECT_LT(settings.rect->GetLocalScale().x, 1.0f);
  StepSeconds(0.3f);
  EXPECT_FALSE(settings.GetGameObject()->IsActiveSelf());
  EXPECT_EQ(settings.rect->GetLocalScale().x, 0.0f);
  MenuController::instance.Get()->ShowSetting();
  // The menu reopens the same popup rather than building another, which also keeps the settings
  // reference valid.
  EXPECT_EQ(MenuController::instance.Get()->settingPanel.Get(), &settings);
  StepSeconds(0.3f);
  EXPECT_NEAR(settings.rect->GetLocalScale().x, 1.0f, 1e-3f);
}

TEST_F(SettingsTest, EachSwitchFlipsItsSettingAndItsIcons) {
  SettingPopUp& settings = OpenSettings();
  // Each row ties a button method to its flag and its two icons through member pointers, so one
  // loop body checks all three switches and a button wired to another's flag or icon fails. The
  // flags are inverted: offmusic false means the music plays, so the "on" icon goes with false.
  struct Case {
    void (SettingPopUp::*press)();
    bool SaveData::*flag;
    platform::Ref<platform::GameObject> SettingPopUp::*on;
    platform::Ref<platform::GameObject> SettingPopUp::*off;
  };
  for (const Case c :
       {Case{&SettingPopUp::BtnMusic, &SaveData::offmusic, &SettingPopUp::onMusic, &SettingPopUp::offMusic},
        Case{&SettingPopUp::BtnSound, &SaveData::offsound, &SettingPopUp::onSound, &SettingPopUp::offSound},
        Case{&SettingPopUp::BtnVibra, &SaveData::offvibra, &SettingPopUp::onVibra, &SettingPopUp::offVibra}}) {
    EXPECT_FALSE(Record().*c.flag);
    EXPECT_TRUE((settings.*c.on)->IsActiveSelf());
    (settings.*c.press)();
    EXPECT_TRUE(Record().*c.flag);
    EXPECT_FALSE((settings.*c.on)->IsActiveSelf());
    EXPECT_TRUE((settings.*c.off)->IsActiveSelf());
    (settings.*c.press)();
    EXPECT_FALSE(Record().*c.flag);
    EXPECT_TRUE((settings.*c.on)->IsActiveSelf());
  }
}

TEST_F(SettingsTest, SwitchingSoundOffIsSilentAndSwitchingItOnClicks) {
  SettingPopUp& settings = OpenSettings();
  audio().ForgetEnded();
  auto audible = [&] { return audio().GetAudible().size(); };
  // Audible voices are counted rather than all voices, so a click started while muted adds
  // nothing. No frame runs between the counts, so an older voice cannot end and hide a new one.
  const size_t before = audible();
  settings.BtnSound();
  EXPECT_EQ(audible(), before) << "the click of switching sound off is muted";
  settings.BtnSound();
  EXPECT_GT(audible(), before) << "switching sound on clicks";
}

TEST_F(SettingsTest, TheVibrationSwitchAlsoStopsTheVibrationTheGamePlays) {
  // The fake takes the place of the vibration service and counts the calls that reach it: 1 after
  // the first, still 1 while switched off, 2 once switched on again.
  auto& vibration = testing_support::InstallFake<testing_support::FakeVibration>(platform::Vibration::service);
  SettingPopUp& settings = OpenSettings();
  HapticManager::Vibrate();
  EXPECT_EQ(vibration.peeks, 1);
  settings.BtnVibra();
  HapticManager::Vibrate();
  EXPECT_EQ(vibration.peeks, 1) << "vibration is off";
  settings.BtnVibra();
  HapticManager::Vibrate();
  EXPECT_EQ(vibration.peeks, 2);
}

TEST_F(SettingsTest, ALanguageIsAppliedOnlyOnConfirmAndEveryLabelFollowsAtOnce) {
  // Set before the settings open, since the menu label is already built by then: stored level 4 of
  // 20 gives "Level 5/20".
  Catalogue(20);
  Record().hightestLevel = 4;
  SettingPopUp& settings = OpenSettings();
  auto* menu = MenuController::instance.Get();
  ASSERT_EQ(LocalizationManager::Get().GetCurrentLanguage(), "English");
  EXPECT_EQ(menu->textlv->GetText(), "Level 5/20");

  // Marked, then the list closed: nothing changes, and the next opening marks English again.
  settings.BtnShowMultiLanguage();
  StepSeconds(0.3f);
  // A click only moves the mark to index 2; the language in use stays English until
  // SelectLanguageBtn.
  settings.ClickLanguage(2);
  EXPECT_EQ(settings.GetMarkedLanguage(), 2);
  settings.BtnCloseMultiLanguage();
  StepSeconds(0.3f);
  EXPECT_FALSE(settings.multiLanguagePanel->GetGameObject()->IsActiveSelf());
  EXPECT_EQ(LocalizationManager::Get().GetCurrentLanguage(), "English");
  settings.BtnShowMultiLanguage();
  // Opening the list takes the mark from the applied language, so an abandoned choice cannot be
  // confirmed by accident later.
  EXPECT_EQ(settings.GetMarkedLanguage(), 0);
  // The mark is one object moved under the chosen icon, so its parent tells which language is
  // marked.
  EXPECT_EQ(settings.languageSelect->GetTransform()->GetParent(), settings.languageIcon[0]->GetTransform());

  settings.ClickLanguage(2);
  EXPECT_EQ(settings.languageSelect->GetTransform()->GetParent(), settings.languageIcon[2]->GetTransform());
  // Index 2 must pick matching entries everywhere: the name "French", the icon it is marked on and
  // the sprite shown in the settings.
  settings.SelectLanguageBtn();
  EXPECT_EQ(LocalizationManager::Get().GetCurrentLanguage(), "French");
  EXPECT_EQ(settings.label->GetText(), "French");
  EXPECT_EQ(settings.languageImg->sprite, settings.laguageS[2]);
  EXPECT_EQ(menu->textlv->GetText(), "Niveau 5/20") << "the menu label keeps its numbers in the new language";
  EXPECT_EQ(platform::PlayerPrefs::GetString(LocalizationManager::kLanguagePreference), "French")
      << "the choice is kept for the next launch";
  EXPECT_TRUE(settings.multiLanguagePanel->GetGameObject()->IsActiveSelf()) << "the list stays open";
}

TEST_F(SettingsTest, ALanguageThePackageDoesNotHaveChangesNothingShown) {
  SettingPopUp& settings = OpenSettings();
  // Only the name in slot 5 is replaced; its icon and index stay valid, so the language lookup is
  // the one step that can fail.
  settings.languageName[5] = "Klingon";
  settings.BtnShowMultiLanguage();
  settings.ClickLanguage(5);
  settings.SelectLanguageBtn();
  EXPECT_EQ(LocalizationManager::Get().GetCurrentLanguage(), "English");
  EXPECT_EQ(settings.label->GetText(), "English");
  EXPECT_EQ(settings.languageImg->sprite, settings.laguageS[0]);
  // The popup's own index moves to 5 although English, index 0, is still applied. Until the
  // settings are reopened, this value tells what was confirmed, not what is in use.
  EXPECT_EQ(settings.GetCurrentLanguage(), 5);
  // Opening the settings again reads the applied language back from the package.
  settings.CloseMe();
  StepSeconds(0.6f);
  MenuController::instance.Get()->ShowSetting();
  EXPECT_EQ(settings.GetCurrentLanguage(), 0);
}

TEST_F(SettingsTest, TheChannelButtonOpensTheChannelPage) {
  SettingPopUp& settings = OpenSettings();
  settings.BtnChannel();
  // The list size is asserted first because the next line reads its first entry.
  ASSERT_EQ(browser().opened.size(), 1u);
  EXPECT_EQ(browser().opened[0], SettingPopUp::kChannelUrl);
}
