// The screen and banner utilities on a device profile: the logical height and canvas match,
// the smart-banner rule by API level, the fallback without ad sizes, and the cut-out task
// posted to the device's UI thread.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "navigation/banner.h"
#include "navigation/device_profile.h"
#include "navigation/screen.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/resource_root.h"
#include "support/test_support.h"

using game::Banner;
using game::Device;
using game::ProfileDevice;

namespace {

class ScreenBannerTest : public testing_support::EngineTest {
 protected:
  ProfileDevice& Install(ProfileDevice::Values v) {
    return Device::service.Install(std::make_shared<ProfileDevice>(v));
  }
  static void Size(int w, int h) { platform::Screen::SetSize(w, h); }
};

TEST_F(ScreenBannerTest, LogicHeightAndMatchFollowTheAspectRatio) {
  struct Case {
    int w, h;
    float logic, match;
  };
  for (const Case& c : {Case{1080, 1920, 1136, 1}, Case{1080, 2340, 1386.6667f, 0}, Case{1536, 2048, 1136, 1},
                        Case{720, 1280, 1136, 1}}) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
    Size(c.w, c.h);
    EXPECT_NEAR(game::Screen::GetLogicScreenHeight(), c.logic, 0.01f);
    EXPECT_EQ(game::Screen::GetCanvasScalerMatch(), c.match);
  }
}

TEST_F(ScreenBannerTest, SmartBannerIsUsedWhereItLeavesRoomAndFlaggedFromApi28) {
  Size(1080, 1920);
  ProfileDevice::Values v;
  v.smartBannerHeight = 150;  // 150 * 1136 / 1920 = 88.75, and 88.75 + 1036 <= 1136
  v.bannerHeight = 126;
  for (auto [api, smart] : {std::pair{27, false}, std::pair{28, true}, std::pair{33, true}}) {
    v.apiLevel = api;
    Install(v);
    Banner::isSmartBanner = !smart;
    EXPECT_EQ(Banner::GetBannerHeight(), 150) << api;
    EXPECT_EQ(Banner::isSmartBanner.get(), smart) << api;
  }
  EXPECT_FLOAT_EQ(Banner::GetBannerHeightRatio(), 150.0f / 1920);
}

TEST_F(ScreenBannerTest, StandardBannerWhenTheSmartOneTakesTooMuch) {
  Size(1080, 1920);
  ProfileDevice::Values v;
  v.smartBannerHeight = 170;  // 170 * 1136 / 1920 = 100.58 > 100
  v.bannerHeight = 126;
  Install(v);
  Banner::isSmartBanner = true;
  EXPECT_EQ(Banner::GetBannerHeight(), 126);
  EXPECT_FALSE(Banner::isSmartBanner.get());
}

TEST_F(ScreenBannerTest, WithoutAdSizesTheBannerIs100AndNotSmart) {
  ProfileDevice::Values v;
  v.smartBannerHeight.reset();
  Install(v);
  Banner::isSmartBanner = true;
  EXPECT_EQ(Banner::GetBannerHeight(), 100);
  EXPECT_FALSE(Banner::isSmartBanner.get());
}

// A profile's pixels are its own screen's: a window narrower than that screen shows the same
// phone smaller, so the inset and the banner keep their share of the screen.
TEST_F(ScreenBannerTest, AProfileIsShownAtTheWidthOfTheScreen) {
  struct Case {
    int profileWidth, w, h;
    float inset;
    int banner;
  };
  for (const Case& c :
       {Case{1080, 1080, 2340, 63, 150}, Case{1080, 540, 1170, 31.5f, 75}, Case{1080, 720, 1560, 42, 100},
        Case{540, 540, 1170, 63, 150}, Case{1536, 768, 1024, 31.5f, 90}}) {
    SCOPED_TRACE(testing::Message() << c.profileWidth << " shown at " << c.w << "x" << c.h);
    Size(c.w, c.h);
    ProfileDevice::Values v;
    v.screenWidth = c.profileWidth;
    v.safeInsetBottom = 63;
    v.smartBannerHeight = c.profileWidth == 1536 ? 180 : 150;
    v.bannerHeight = 100;
    ProfileDevice& device = Install(v);
    EXPECT_FLOAT_EQ(Banner::GetSafeInsetBottom(), c.inset);
    EXPECT_EQ(device.GetSmartBannerHeight(), c.banner);
    EXPECT_EQ(Banner::GetBannerHeight(), c.banner);
    EXPECT_TRUE(Banner::isSmartBanner.get());
  }
}

TEST_F(ScreenBannerTest, SetFullScreenPostsTheCutOutChangeFromApi28Only) {
  ProfileDevice::Values v;
  v.apiLevel = 27;
  ProfileDevice& old = Install(v);
  platform::LogCapture log;
  game::Screen::SetFullScreen();
  engine().StepFrames(2);
  EXPECT_EQ(old.GetLayoutInDisplayCutoutMode(), 0);
  EXPECT_FALSE(log.Contains("layoutInDisplayCutoutMode"));

  v.apiLevel = 28;
  ProfileDevice& device = Install(v);
  game::Screen::SetFullScreen();
  // The task runs later, on the device's UI thread, not inside the call.
  EXPECT_EQ(device.GetLayoutInDisplayCutoutMode(), 0);
  engine().StepFrames(1);
  EXPECT_EQ(device.GetLayoutInDisplayCutoutMode(), 1);
  EXPECT_TRUE(log.Contains("layoutInDisplayCutoutMode: 0"));
  game::Screen::SetFullScreen();
  engine().StepFrames(1);
  EXPECT_TRUE(log.Contains("layoutInDisplayCutoutMode: 1"));
}

TEST_F(ScreenBannerTest, ShippedProfilesLoadAndBadOnesAreRefused) {
  struct Case {
    const char* file;
    int api, screenWidth;
    float inset;
  };
  for (const Case& c :
       {Case{"phone.json", 28, 1080, 0}, Case{"phone_cutout.json", 29, 1080, 63}, Case{"tablet.json", 30, 1536, 0}}) {
    ProfileDevice::Values v;
    std::string error;
    ASSERT_TRUE(ProfileDevice::Load(platform::DefaultResourceRoot() + "/Devices/" + c.file, v, &error)) << error;
    EXPECT_EQ(v.apiLevel, c.api) << c.file;
    EXPECT_EQ(v.screenWidth, c.screenWidth) << c.file;
    EXPECT_EQ(v.safeInsetBottom, c.inset) << c.file;
    EXPECT_TRUE(v.smartBannerHeight.has_value());
  }
  const std::string bad = testing::TempDir() + "bad_device.json";
  // Beside plain bad text: numbers that have no value of their field's type (the fuzzer's
  // 2.9e34 as an int, a whole number past int, a double past float) and a half number.
  for (const char* text :
       {"[1]", "{\"apiLevel\": \"x\"}", "{\"safeInsetBottom\": -4}", "{", "{\"apiLevel\": 2.86667e+34}",
        "{\"bannerHeight\": 3000000000}", "{\"safeInsetBottom\": 1e300}", "{\"layoutInDisplayCutoutMode\": 1.5}",
        "{\"screenWidth\": 0}", "{\"screenWidth\": -1080}", "{\"screenWidth\": 1080.5}"}) {
    std::ofstream(bad) << text;
    ProfileDevice::Values v;
    v.apiLevel = 5;
    std::string error;
    EXPECT_FALSE(ProfileDevice::Load(bad, v, &error)) << text;
    EXPECT_NE(error.find("bad_device.json"), std::string::npos);
    EXPECT_EQ(v.apiLevel, 5);
  }
  std::remove(bad.c_str());
  ProfileDevice::Values v;
  EXPECT_FALSE(ProfileDevice::Load(bad, v, nullptr));
}

}  // namespace
