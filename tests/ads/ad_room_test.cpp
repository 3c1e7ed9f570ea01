// The screens keep room for the ads: with the collapsed banner up, no button of the menu, the
// level list, the gameplay screen or the shop reaches into it, and the native panel covers
// neither the end panel's buttons nor the hint button, the joystick or the reel; on a 9:16
// phone, a tall one, the cut-out phone with its gesture bar and a tablet.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "ads/ad_room.h"
#include "ads/app_open_ad_manager.h"
#include "ads/house_ad_network.h"
#include "ads/house_ad_overlay.h"
#include "data/check_resolution.h"
#include "game_fixture.h"
#include "gameplay/game_controller.h"
#include "gameplay/hand_control.h"
#include "gameplay/level_manager.h"
#include "menus/menu_controller.h"
#include "menus/text_need_translate.h"
#include "navigation/banner.h"
#include "navigation/device_profile.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/resource_root.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"
#include "platform/services/wall_clock.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_geometry.h"
#include "support/fake_ad_services.h"
#include "support/fake_services.h"
#include "support/test_support.h"

using namespace platform;

namespace {

struct DeviceCase {
  int width;
  int height;
  const char* profile;  // a shipped file under assets/Devices
};

const DeviceCase kDevices[] = {{1080, 1920, "phone"},
                               {1080, 2400, "phone"},
                               {1080, 2340, "phone_cutout"},
                               {1080, 1920, "phone_cutout"},
                               {1536, 2048, "tablet"}};

std::string Name(const DeviceCase& d) {
  return std::to_string(d.width) + "x" + std::to_string(d.height) + " " + d.profile;
}

void PrintTo(const DeviceCase& d, std::ostream* os) { *os << Name(d); }

/// The box an interface element covers on the screen, in pixels.
Rect ScreenBox(const GameObject& object) {
  auto* rect = dynamic_cast<const RectTransform*>(object.GetTransform());
  const Canvas* canvas = rect ? FindCanvasOf(*rect) : nullptr;
  return rect && canvas ? ScreenBoundsOf(*rect, *canvas) : Rect{};
}

bool Below(const Transform* t, const Transform* root) {
  for (; t; t = t->GetParent()) {
    if (t == root) return true;
  }
  return false;
}

class AdRoomTest : public GameTest, public ::testing::WithParamInterface<DeviceCase> {
 protected:
  void SetUp() override { Start(GetParam()); }

  /// Acts as device `d` and starts the house network with every load filling at once; the ad
  /// network starts as the consent step would start it.
  void Start(const DeviceCase& d) {
    Screen::SetSize(d.width, d.height);
    game::CheckResolution::instance.get()->Resolution();
    game::ProfileDevice::Values values;
    std::string error;
    ASSERT_TRUE(game::ProfileDevice::Load(DefaultResourceRoot() + "/Devices/" + d.profile + ".json", values, &error))
        << error;
    game::Device::service.Install(std::make_shared<game::ProfileDevice>(values));
    testing_support::InstallFake<testing_support::FakeWallClock>(WallClock::service);
    game::HouseAdSettings settings;
    settings.latencySeconds = 0.1f;
    settings.ApplyMode("fill");
    network = std::make_shared<game::HouseAdNetwork>(settings);
    MediationSdk::service.Install(network);
    AdNetworkSdk::service.Install(network);
    overlay = game::HouseAdOverlay::Create(network);
    ASSERT_NE(overlay, nullptr);
    game::AppOpenAdManager::Get()->InitAdsAfterGDPR();
  }

  /// Waits for the banner, collapses it as the player would and lets the screens follow.
  void CollapseBanner() {
    for (int frame = 0; frame < 120 && !overlay->bannerExpanded->IsActiveSelf(); ++frame) Step();
    ASSERT_TRUE(overlay->banner->IsActiveInHierarchy()) << "the banner never came";
    overlay->BtnCollapse();
    Step(2);
    ASSERT_FALSE(overlay->bannerExpanded->IsActiveSelf());
  }

  /// Plays template `position + 1`, parking the native panel first as every way out of a screen does.
  void Play(int position) {
    game::AppOpenAdManager::Get()->ActiveNativeAds(false, 0, nullptr);
    LoadLevel(position, 45);  // the buttons slide in over half a second
  }

  Rect BannerBox() const { return ScreenBox(*overlay->banner.Get()); }

  /// Every button the player can press now, outside the ad overlay.
  std::vector<GameObject*> Buttons() const {
    std::vector<GameObject*> out;
    for (Button* b : GameObject::FindObjectsOfType<Button>()) {
      if (!b->GetGameObject()->IsActiveInHierarchy() || Below(b->GetTransform(), overlay->GetTransform())) continue;
      if (ScreenBox(*b->GetGameObject()).width <= 0) continue;
      out.push_back(b->GetGameObject());
    }
    return out;
  }

  void ExpectClearOfBanner(const std::string& where) {
    const Rect banner = BannerBox();
    // The banner is as tall as the device's own, which is the room the screens keep.
    EXPECT_NEAR(banner.height, game::Banner::GetBannerHeight(), 1.0f) << where;
    EXPECT_NEAR(banner.yMax(), static_cast<float>(Screen::GetHeight()), 1.0f) << where << ": anchored at the top";
    const std::vector<GameObject*> buttons = Buttons();
    EXPECT_FALSE(buttons.empty()) << where;
    for (GameObject* button : buttons) {
      const Rect r = ScreenBox(*button);
      EXPECT_FALSE(r.Overlaps(banner)) << button->GetName() << " (" << r.x << ", " << r.y << ") " << r.width << " x "
                                       << r.height << " is under the banner, " << where;
    }
  }

  /// The native panel on screen: active, under `anchor`, and its box.
  Rect NativeBox(const std::string& anchor, const std::string& where) {
    GameObject* panel = game::AppOpenAdManager::Get()->nativeAds.at(0).panel.Get();
    EXPECT_TRUE(panel && panel->IsActiveInHierarchy()) << "no native panel, " << where;
    if (!panel) return {};
    EXPECT_EQ(panel->GetTransform()->GetParent()->GetGameObject()->GetName(), anchor) << where;
    const Rect r = ScreenBox(*panel);
    EXPECT_GE(r.y, game::Banner::GetSafeInsetBottom() - 0.5f) << "the panel reaches into the gesture bar, " << where;
    EXPECT_TRUE(r.x >= -0.5f && r.xMax() <= Screen::GetWidth() + 0.5f) << "the panel leaves the screen, " << where;
    return r;
  }

  /// The reel's box on the screen, from the sprites it draws.
  static Rect ReelBox() {
    Transform* reel = game::LevelManager::Get()->GetTransform()->Find("Reel");
    if (!reel) return {};
    const Camera* camera = Camera::GetMain();
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const SpriteRenderer* sprite : reel->GetGameObject()->GetComponentsInChildren<SpriteRenderer>()) {
      Vector3 corners[4];
      if (!sprite->IsEnabled() || !sprite->GetWorldCorners(corners)) continue;
      for (const Vector3& c : corners) {
        const Vector3 p = camera->WorldToScreenPoint(c);
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
      }
    }
    return x1 > x0 ? Rect{x0, y0, x1 - x0, y1 - y0} : Rect{};
  }

  std::shared_ptr<game::HouseAdNetwork> network;
  game::HouseAdOverlay* overlay = nullptr;
};

TEST_P(AdRoomTest, TheMenuAndItsLevelListKeepTheirButtonsBelowTheBanner) {
  const DeviceCase& d = GetParam();
  {
    engine().GetSceneLoader().LoadNow("Taptoplay", LoadSceneMode::Single);
    CollapseBanner();
    ExpectClearOfBanner("menu, " + Name(d));
    const Rect native = NativeBox("NativeAnchorMenu", "menu, " + Name(d));
    for (GameObject* button : Buttons()) {
      EXPECT_FALSE(ScreenBox(*button).Overlaps(native)) << button->GetName() << " is under the native panel";
    }
    // The level list, as the menu opens it on the way back from a level.
    game::MenuController::stateUI = 1;
    engine().GetSceneLoader().LoadNow("Taptoplay", LoadSceneMode::Single);
    Step(60);
    ExpectClearOfBanner("level list, " + Name(d));
  }
}

TEST_P(AdRoomTest, TheGameplayScreenAndTheShopKeepTheirButtonsBelowTheBanner) {
  const DeviceCase& d = GetParam();
  {
    LoadLevel(0, 45);  // the buttons slide in over half a second
    CollapseBanner();
    ExpectClearOfBanner("gameplay, " + Name(d));
    const Rect label = ScreenBox(*screen().txtCrrLevel->GetGameObject());
    EXPECT_FALSE(label.Overlaps(BannerBox())) << "the level label is under the banner, " << Name(d);
    screen().BtnShop();
    Step(45);
    ExpectClearOfBanner("shop, " + Name(d));
  }
}

TEST_P(AdRoomTest, TheGameplayNativePanelLeavesTheHintButtonJoystickAndReelFree) {
  const DeviceCase& d = GetParam();
  {
    for (int position = 0; position < 4; ++position) {
      Play(position);
      const std::string where = "template " + std::to_string(position + 1) + ", " + Name(d);
      const Rect native = NativeBox("NativeAnchorPlay", where);
      const Rect hint = ScreenBox(*screen().btnHint->GetGameObject());
      const Rect ring = ScreenBox(*GameObject::Find("Ring"));
      const Rect reel = ReelBox();
      ASSERT_GT(reel.width, 0) << where;
      EXPECT_FALSE(native.Overlaps(hint)) << "the native panel covers the hint button, " << where;
      EXPECT_FALSE(native.Overlaps(ring)) << "the native panel covers the joystick, " << where;
      EXPECT_FALSE(native.Overlaps(reel)) << "the native panel covers the reel, " << where;
      EXPECT_FALSE(native.Overlaps(BannerBox()));
    }
  }
}

TEST_P(AdRoomTest, TheEndPanelLaysItsButtonsOutAboveTheNativeSlot) {
  const DeviceCase& d = GetParam();
  {
    for (const bool won : {true, false}) {
      const std::string where = std::string(won ? "won, " : "lost, ") + Name(d);
      SCOPED_TRACE(where);
      Play(0);
      hand().isWin = won;
      hand().isLose = !won;
      hand().count = 0;
      hand().isDone = true;
      StepSeconds(4);  // the panel comes two seconds after the outcome and pops its items in
      ASSERT_TRUE(screen().panelEnd->IsActiveInHierarchy()) << where;
      const Rect native = NativeBox("NativeAnchorEnd", where);
      const auto& items = won ? screen().itemsWin : screen().itemsLose;
      ASSERT_EQ(items.size(), 3u);
      for (const auto& item : items) {
        ASSERT_TRUE(item && item->IsActiveInHierarchy()) << where;
        const Rect r = ScreenBox(*item.Get());
        EXPECT_GT(r.width, 0);
        EXPECT_FALSE(r.Overlaps(native)) << item->GetName() << " (" << r.y << ".." << r.yMax()
                                         << ") is under the native panel (" << native.y << ".." << native.yMax()
                                         << "), " << where;
      }
    }
  }
}

// Expanded, the banner lies over the top of the screen only with its collapse button in view
// and pressable, and never reaches the bottom row the player plays with.
TEST_P(AdRoomTest, TheExpandedBannerShowsItsCollapseButtonAndLeavesTheBottomRowFree) {
  LoadLevel(0, 45);
  for (int frame = 0; frame < 120 && !overlay->bannerExpanded->IsActiveSelf(); ++frame) Step();
  ASSERT_TRUE(overlay->bannerExpanded->IsActiveInHierarchy());
  EXPECT_NEAR(game::AppOpenAdManager::BannerRoomPixels(), game::Banner::GetBannerHeight(), 0.5f)
      << "the room stays the collapsed banner's";
  const Rect expanded = ScreenBox(*overlay->bannerExpanded.Get());
  EXPECT_NEAR(expanded.yMax(), BannerBox().y, 1.0f) << "it hangs from the collapsed strip";
  Transform* collapse = overlay->bannerExpanded->GetTransform()->Find("BtnCollapse");
  ASSERT_TRUE(collapse);
  const Rect button = ScreenBox(*collapse->GetGameObject());
  EXPECT_TRUE(button.x >= 0 && button.xMax() <= Screen::GetWidth() && button.y >= 0 &&
              button.yMax() <= Screen::GetHeight())
      << "the collapse button is on the screen";
  for (const char* name : {"BtnHint", "Ring"}) {
    EXPECT_FALSE(expanded.Overlaps(ScreenBox(*GameObject::Find(name)))) << name << " is under the expanded banner";
  }
  collapse->GetGameObject()->GetComponent<Button>()->Press();
  Step();
  EXPECT_FALSE(overlay->bannerExpanded->IsActiveSelf());
  EXPECT_TRUE(overlay->banner->IsActiveSelf()) << "collapsed, not gone";
}

// A banner that is not up takes no room: the top row goes back where the screen puts it.
TEST_P(AdRoomTest, WithoutABannerTheTopRowKeepsItsPlace) {
  LoadLevel(0, 45);
  ASSERT_GT(game::AppOpenAdManager::BannerRoomPixels(), 0.0f);
  const Rect withRoom = ScreenBox(*screen().txtCrrLevel->GetGameObject());
  game::AppOpenAdManager::Get()->HideBanner();
  Step(2);
  const Rect without = ScreenBox(*screen().txtCrrLevel->GetGameObject());
  EXPECT_NEAR(without.y - withRoom.y, game::Banner::GetBannerHeight(), 1.0f) << "the label goes back up";
  EXPECT_EQ(game::AppOpenAdManager::BannerRoomPixels(), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Devices, AdRoomTest, ::testing::ValuesIn(kDevices),
                         [](const ::testing::TestParamInfo<DeviceCase>& device) {
                           return std::to_string(device.param.width) + "x" + std::to_string(device.param.height) + "_" +
                                  device.param.profile;
                         });

}  // namespace
