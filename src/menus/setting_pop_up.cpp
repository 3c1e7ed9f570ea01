/*
 * Runs the settings popup and the language list nested in it. Each switch flips an "off" flag in
 * the player record, redraws the icons from that record, and passes the change on to the music
 * controller or the vibration preference. Language choice has two stages: a tap only moves the
 * marker and currentLanguageTemp, and the confirm button copies that into currentLanguage and
 * hands the name to LocalizationManager. The vectors laguageS, languageName and languageIcon share
 * one index, so they must stay in the same order.
 */
#include "menus/setting_pop_up.h"

#include "ads/gdpr_script.h"
#include "audio/haptic_manager.h"
#include "audio/music_controller.h"
#include "bases/base_hooks.h"
#include "data/data_controller.h"
#include "menus/menu_controller.h"
#include "platform/core/component_registry.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/preferences.h"
#include "platform/core/transform.h"
#include "platform/localization/localization_manager.h"
#include "platform/render/sprite.h"
#include "platform/services/url_opener.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace game {

using namespace platform;

namespace {

// Shows exactly one object of the pair when both are set. The saved flags mean "off", so false
// lights the `on` object.
void Switch(const Ref<GameObject>& on, const Ref<GameObject>& off, bool isOff) {
  if (on) on->SetActive(!isOff);
  if (off) off->SetActive(isOff);
}

void Click() { BaseHooks::Call(BaseHooks::playButtonSound); }

// Where the channel button sits alone in its row, and beside the privacy options.
constexpr float kChannelAloneX = 0;
constexpr float kChannelBesideX = -300;

}  // namespace

// ---- MultiLanguagePopup ----------------------------------------------------------------------

void MultiLanguagePopup::Awake() { SetRect(true); }

// OpenMe1 of the settings popup calls this every time, often with the list already hidden; the
// check keeps the closing coroutine from being started on an inactive object.
void MultiLanguagePopup::CloseMe() {
  if (GetGameObject()->IsActiveInHierarchy()) StartCoroutine(Close());
}

void MultiLanguagePopup::Reflect(TypeBuilder<MultiLanguagePopup>& t) { t.Base<PopupProperties>(); }

// ---- SettingPopUp ----------------------------------------------------------------------------

void SettingPopUp::DisplaySetting() {
  // Without a player record the switches keep their last look, but the language label is still
  // refreshed.
  if (const DataController* data = DataController::Get()) {
    Switch(onMusic, offMusic, data->saveData.offmusic);
    Switch(onSound, offSound, data->saveData.offsound);
    Switch(onVibra, offVibra, data->saveData.offvibra);
  }
  if (label) label->SetText(LocalizationManager::Get().GetCurrentLanguage());
}

void SettingPopUp::OpenMe1() {
  PopupProperties::OpenMe1();
  DisplaySetting();
  DisplayPrivacyOptions();
  const std::string current = LocalizationManager::Get().GetCurrentLanguage();
  // languageName drives the loop, and a flag is set only where both the image and its sprite
  // exist. If no name equals the current language, currentLanguage keeps its earlier value, 0 at
  // first.
  for (size_t i = 0; i < languageName.size(); ++i) {
    if (i < languageIcon.size() && languageIcon[i] && i < laguageS.size()) languageIcon[i]->sprite = laguageS[i];
    if (languageName[i] == current) currentLanguage = static_cast<int>(i);
  }
  if (languageImg && static_cast<size_t>(currentLanguage) < laguageS.size()) {
    languageImg->sprite = laguageS[currentLanguage];
  }
  // Settings should open with the language list put away, even if it was left open last time.
  if (multiLanguagePanel) multiLanguagePanel->CloseMe();
}

void SettingPopUp::CloseMe() {
  Click();
  StartCoroutine(Close());
}

void SettingPopUp::BtnMusic() {
  DataController* data = DataController::Get();
  ERR_FAIL_IF(!data, "the music switch has no player record");
  // The flag is flipped before the redraw and before the controller is notified, so both run with
  // the new value in the record.
  data->saveData.offmusic = !data->saveData.offmusic;
  DisplaySetting();
  if (MusicController* music = MusicController::Get()) music->ChangeSettingMusic();
  Click();
}

void SettingPopUp::BtnSound() {
  DataController* data = DataController::Get();
  ERR_FAIL_IF(!data, "the sound switch has no player record");
  data->saveData.offsound = !data->saveData.offsound;
  DisplaySetting();
  if (MusicController* music = MusicController::Get()) music->ChangeSettingSound();
  // After the mute: switching sound off is silent, switching it on clicks.
  Click();
}

void SettingPopUp::BtnVibra() {
  DataController* data = DataController::Get();
  ERR_FAIL_IF(!data, "the vibration switch has no player record");
  // The record stores "off" while the preference stores "on", hence the inversion below: offvibra
  // true writes 0, false writes 1.
  data->saveData.offvibra = !data->saveData.offvibra;
  // The vibration the game plays listens to its own preference; a switch that left it
  // buzzing would do nothing the player can feel.
  PlayerPrefs::SetInt(HapticManager::kPreference, data->saveData.offvibra ? 0 : 1);
  DisplaySetting();
  Click();
}

// One marker object is shared by all the languages and moved under the chosen flag. An index out
// of range, or one with no image, leaves it where it was.
void SettingPopUp::Mark(int index) {
  if (!languageSelect || index < 0 || static_cast<size_t>(index) >= languageIcon.size() || !languageIcon[index]) return;
  Transform* marker = languageSelect->GetTransform();
  marker->SetParent(languageIcon[index]->GetTransform(), false);
  // Zeroing the local position puts the marker at its new parent's origin, whatever offset it had
  // under the previous flag.
  marker->SetLocalPosition({0, 0, 0});
}

void SettingPopUp::BtnShowMultiLanguage() {
  Click();
  // Drops a mark that was never confirmed: with language 2 applied, tapping 4 and closing the
  // list, the next opening marks 2 again.
  currentLanguageTemp = currentLanguage;
  Mark(currentLanguageTemp);
  if (languageSelect) languageSelect->GetTransform()->SetLocalScale({1, 1, 0});
  if (multiLanguagePanel) multiLanguagePanel->OpenMe1();
}

// The index is stored unchecked, even when Mark ignores it; SelectLanguageBtn does the range check
// before using it to read a name.
void SettingPopUp::ClickLanguage(int index) {
  currentLanguageTemp = index;
  Mark(index);
}

void SettingPopUp::SelectLanguageBtn() {
  Click();
  currentLanguage = currentLanguageTemp;
  if (currentLanguage < 0 || static_cast<size_t>(currentLanguage) >= languageName.size()) return;
  LocalizationManager& package = LocalizationManager::Get();
  const std::string& name = languageName[currentLanguage];
  // A language the package does not have is logged and refused, leaving the label and flag as they
  // were.
  if (!package.HasLanguage(name, true, true, true)) {
    Log::Debug("======language '{}' is not shipped", name);
    return;
  }
  package.SetCurrentLanguage(name);
  // The label takes the name back from the manager, the same source DisplaySetting uses, so both
  // show the same text.
  if (label) label->SetText(package.GetCurrentLanguage());
  if (languageImg && static_cast<size_t>(currentLanguage) < laguageS.size()) {
    languageImg->sprite = laguageS[currentLanguage];
  }
  // Called after the language has been set, so that SetTextLv already runs under the new one.
  if (MenuController* menu = MenuController::instance.Get()) menu->SetTextLv();
}

// Closes without applying: the marked index stays in currentLanguageTemp until the next opening
// resets it.
void SettingPopUp::BtnCloseMultiLanguage() {
  Click();
  if (multiLanguagePanel) multiLanguagePanel->CloseMe();
}

void SettingPopUp::BtnChannel() {
  Click();
  Browser::OpenURL(kChannelUrl);
}

// One consent answer drives both the entry's visibility and the channel button's place: x is -300
// when the entry is shown and 0 when it is not, with y kept. It runs on each OpenMe1, so a changed
// answer shows at the next opening.
void SettingPopUp::DisplayPrivacyOptions() {
  const bool shown = GDPRScript::PrivacyOptionsRequired();
  if (privacyOptions) privacyOptions->SetActive(shown);
  if (channel) {
    // Anchored positions exist only on a RectTransform; a channel object with another kind of
    // transform stays put.
    if (auto* place = dynamic_cast<RectTransform*>(channel->GetTransform())) {
      place->SetAnchoredPosition({shown ? kChannelBesideX : kChannelAloneX, place->GetAnchoredPosition().y});
    }
  }
}

void SettingPopUp::BtnPrivacyOptions() {
  Click();
  GDPRScript::ShowPrivacyOptionsForm();
}

void SettingPopUp::Reflect(TypeBuilder<SettingPopUp>& t) {
  t.Base<PopupProperties>()
      .Field("onMusic", &SettingPopUp::onMusic)
      .Field("offMusic", &SettingPopUp::offMusic)
      .Field("onSound", &SettingPopUp::onSound)
      .Field("offSound", &SettingPopUp::offSound)
      .Field("onVibra", &SettingPopUp::onVibra)
      .Field("offVibra", &SettingPopUp::offVibra)
      .Field("label", &SettingPopUp::label)
      .Field("languageImg", &SettingPopUp::languageImg)
      .Field("laguageS", &SettingPopUp::laguageS)
      .Field("languageName", &SettingPopUp::languageName)
      .Field("languageIcon", &SettingPopUp::languageIcon)
      .Field("languageSelect", &SettingPopUp::languageSelect)
      .Field("multiLanguagePanel", &SettingPopUp::multiLanguagePanel)
      .Field("channel", &SettingPopUp::channel)
      .Field("privacyOptions", &SettingPopUp::privacyOptions)
      .Method("CloseMe", &SettingPopUp::CloseMe)
      .Method("BtnMusic", &SettingPopUp::BtnMusic)
      .Method("BtnSound", &SettingPopUp::BtnSound)
      .Method("BtnVibra", &SettingPopUp::BtnVibra)
      .Method("BtnShowMultiLanguage", &SettingPopUp::BtnShowMultiLanguage)
      .Method("ClickLanguage", &SettingPopUp::ClickLanguage)
      .Method("SelectLanguageBtn", &SettingPopUp::SelectLanguageBtn)
      .Method("BtnCloseMultiLanguage", &SettingPopUp::BtnCloseMultiLanguage)
      .Method("BtnChannel", &SettingPopUp::BtnChannel)
      .Method("BtnPrivacyOptions", &SettingPopUp::BtnPrivacyOptions);
}

}  // namespace game
