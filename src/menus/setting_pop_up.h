#pragma once
// The menu's settings popup: music, sound and vibration switches, the language (a list popup
// inside it, applied on confirm), the link to the maker's video channel and, where the player
// was asked for consent, the privacy options that bring the consent form back. It grows in and
// shrinks out; MultiLanguagePopup is the language list.

#include <memory>
#include <string>
#include <vector>

#include "bases/popup_properties.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"

namespace platform {
class Image;
class Sprite;
class Text;
}  // namespace platform

namespace game {

/// The language list inside the settings popup.
class MultiLanguagePopup : public PopupProperties {
 public:
  void Awake() override;
  /// Shrinks the list away when it is open; nothing otherwise.
  void CloseMe() override;
  static void Reflect(platform::TypeBuilder<MultiLanguagePopup>& t);
};

class SettingPopUp : public PopupProperties {
 public:
  /// The maker's video channel.
  static inline const std::string kChannelUrl = "https://www.youtube.com/@reelhandgame";

  platform::Ref<platform::GameObject> onMusic, offMusic;
  platform::Ref<platform::GameObject> onSound, offSound;
  platform::Ref<platform::GameObject> onVibra, offVibra;
  /// Name of the current language.
  platform::Ref<platform::Text> label;
  /// Flag of the current language.
  platform::Ref<platform::Image> languageImg;
  /// Flags, by language index.
  std::vector<std::shared_ptr<platform::Sprite>> laguageS;
  /// The languages offered, in list order (names the localization package knows).
  std::vector<std::string> languageName;
  /// The list's flag images, in the same order.
  std::vector<platform::Ref<platform::Image>> languageIcon;
  /// The list's selection marker.
  platform::Ref<platform::GameObject> languageSelect;
  /// The language list popup.
  platform::Ref<MultiLanguagePopup> multiLanguagePanel;
  /// The channel button; it moves aside when the privacy options share its row.
  platform::Ref<platform::GameObject> channel;
  /// The privacy options entry, shown only where consent was asked for.
  platform::Ref<platform::GameObject> privacyOptions;

  /// Switch icons from the player record, and the current language's name.
  void DisplaySetting();
  /// Grows in, then shows the switches, the flags and the applied language.
  void OpenMe1() override;
  /// Plays the click and shrinks away.
  void CloseMe() override;
  void BtnMusic();
  void BtnSound();
  /// Also switches the device vibration the game uses.
  void BtnVibra();
  /// Opens the language list with the applied language marked.
  void BtnShowMultiLanguage();
  /// Marks language `index` in the list, applying nothing yet.
  void ClickLanguage(int index);
  /// Applies the marked language; every translated label follows.
  void SelectLanguageBtn();
  void BtnCloseMultiLanguage();
  /// Opens the maker's channel page.
  void BtnChannel();
  /// Shows the privacy options entry exactly when the player had to be asked for consent.
  void DisplayPrivacyOptions();
  /// Shows the consent form again, so the player can change the choice.
  void BtnPrivacyOptions();

  int GetCurrentLanguage() const { return currentLanguage; }
  int GetMarkedLanguage() const { return currentLanguageTemp; }

  static void Reflect(platform::TypeBuilder<SettingPopUp>& t);

 private:
  void Mark(int index);
  int currentLanguage = 0;
  int currentLanguageTemp = 0;
};

}  // namespace game
