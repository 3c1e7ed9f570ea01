// The settings' privacy options: offered only where the player had to be asked for consent (in
// the EEA, this launch or an earlier one), beside the channel button; pressing it brings the
// consent form back over the game, and a changed choice is kept under the IAB TCF keys, which
// the house network reads to serve personalised or plain house ads.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ads/gdpr_script.h"
#include "ads/house_ad_network.h"
#include "ads/house_ad_overlay.h"
#include "data/data_controller.h"
#include "menus/menu_controller.h"
#include "menus/setting_pop_up.h"
#include "menus_fixture.h"
#include "platform/core/game_object.h"
#include "platform/core/preferences.h"
#include "platform/core/time.h"
#include "platform/services/consent_sdk.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "support/fake_services.h"

using namespace game;
using platform::PlayerPrefs;

namespace {

class PrivacyOptionsTest : public MenusTest {
 protected:
  /// Places the player in or outside the EEA, with the house ads and their overlay.
  void Geography(bool eea) {
    platform::ConsentSdk::service.Install(std::make_shared<HouseConsent>(eea));
    HouseAdSettings settings;
    settings.ads = {{"Ads/house_kitchen", "Ads/house_icon", "Plain", "", "", "", false},
                    {"Ads/house_skins", "Ads/house_icon", "Personal", "", "", "", true}};
    network = std::make_shared<HouseAdNetwork>(settings);
    overlay = HouseAdOverlay::Create(network);
    ASSERT_NE(overlay, nullptr);
  }
  /// Runs this launch's consent step as the remote configuration's end starts it.
  void RunConsentStep() {
    DataController::Get()->CallGDPR();
    Step(3);
  }
  static float ChannelX(const SettingPopUp& settings) {
    return dynamic_cast<platform::RectTransform*>(settings.channel->GetTransform())->GetAnchoredPosition().x;
  }
  bool FormUp() const { return overlay->consentPanel->IsActiveSelf(); }
  /// Whether any of a few loads serves the personalised house ad.
  bool ServesPersonalised() {
    bool any = false;
    for (int i = 0; i < 4; ++i) any = any || network->PickAd().personalised;
    return any;
  }

  std::shared_ptr<HouseAdNetwork> network;
  HouseAdOverlay* overlay = nullptr;
};

TEST_F(PrivacyOptionsTest, OfferedOnlyWhereConsentWasAsked) {
  struct Case {
    const char* name;
    bool eea;
    const char* storedChoice;  // from an earlier launch, or none
    bool offered;
  };
  const Case cases[] = {
      {"outside the EEA", false, nullptr, false},
      {"outside the EEA, a choice made while travelling", false, "yes", false},
      {"in the EEA, chosen at an earlier launch", true, "no", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerPrefs::DeleteAll();
    if (c.storedChoice) PlayerPrefs::SetString(HouseConsent::kChoiceKey, c.storedChoice);
    Geography(c.eea);
    RunConsentStep();
    EXPECT_FALSE(FormUp()) << "nothing to ask at this launch";
    EXPECT_EQ(GDPRScript::PrivacyOptionsRequired(), c.offered);
    SettingPopUp& settings = OpenSettings();
    ASSERT_TRUE(settings.privacyOptions);
    EXPECT_EQ(settings.privacyOptions->IsActiveInHierarchy(), c.offered);
    EXPECT_FLOAT_EQ(ChannelX(settings), c.offered ? -300.0f : 0.0f) << "the channel makes way only for the entry";
    settings.CloseMe();
    StepSeconds(0.5f);
    platform::Destroy(overlay->GetGameObject());
    Step();
  }
}

TEST_F(PrivacyOptionsTest, AFirstLaunchInTheEeaAsksThenOffersTheWayBack) {
  PlayerPrefs::DeleteAll();
  Geography(true);
  RunConsentStep();
  ASSERT_TRUE(FormUp()) << "the form asks at the first launch";
  overlay->BtnConsent();
  Step();
  SettingPopUp& settings = OpenSettings();
  EXPECT_TRUE(settings.privacyOptions->IsActiveInHierarchy());
}

TEST_F(PrivacyOptionsTest, PressingItShowsTheFormAndAChangedChoiceIsKeptAndServed) {
  PlayerPrefs::DeleteAll();
  HouseConsent::StoreChoice(true);
  Geography(true);
  RunConsentStep();
  EXPECT_TRUE(HouseAdNetwork::PersonalisedAllowed());
  EXPECT_TRUE(ServesPersonalised());

  SettingPopUp& settings = OpenSettings();
  ASSERT_TRUE(settings.privacyOptions->IsActiveInHierarchy());
  settings.privacyOptions->GetComponent<platform::Button>()->Press();
  Step(2);
  ASSERT_TRUE(FormUp()) << "the consent form is back";
  EXPECT_EQ(platform::Time::GetTimeScale(), 0.0f) << "the game stands still behind it";

  overlay->BtnDoNotConsent();
  Step();
  EXPECT_FALSE(FormUp());
  EXPECT_EQ(platform::Time::GetTimeScale(), 1.0f);
  EXPECT_EQ(PlayerPrefs::GetString(HouseConsent::kChoiceKey, ""), "no");
  EXPECT_EQ(PlayerPrefs::GetInt("IABTCF_gdprApplies", -1), 1);
  EXPECT_EQ(PlayerPrefs::GetString("IABTCF_PurposeConsents", ""), "0000000000");
  EXPECT_EQ(PlayerPrefs::GetString("IABTCF_TCString", ""), "reelhand-local.consent.0000000000");
  EXPECT_FALSE(HouseAdNetwork::PersonalisedAllowed());
  EXPECT_FALSE(ServesPersonalised()) << "a refusal gets only the plain house ads";
  EXPECT_TRUE(settings.GetGameObject()->IsActiveSelf()) << "the settings stay open under the form";

  // And back again: the choice can be given after all.
  settings.privacyOptions->GetComponent<platform::Button>()->Press();
  Step(2);
  ASSERT_TRUE(FormUp());
  overlay->BtnConsent();
  Step();
  EXPECT_EQ(PlayerPrefs::GetString("IABTCF_PurposeConsents", ""), "1111111111");
  EXPECT_TRUE(ServesPersonalised());
}

}  // namespace
