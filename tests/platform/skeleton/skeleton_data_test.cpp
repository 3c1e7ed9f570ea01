// Rigs from JSON: the setup pose they describe, the shipped rigs, and bad content reported with
// the file and the item named.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "platform/core/engine.h"
#include "platform/core/resources.h"
#include "platform/render/sprite.h"
#include "platform/skeleton/skeleton.h"
#include "platform/skeleton/skeleton_data.h"
#include "rig_fixture.h"
#include "support/test_support.h"

using namespace platform;
using skeleton_testing::LoadRig;

namespace {

// Poses a small JSON rig and the shipped rigs and compares bones, slots, attachments and
// animations with values worked out by hand. Rig data comes through the engine's resource cache or
// straight from text, a Skeleton is made from it, and the tests read or change its pose. Tests
// that change local values call UpdateWorldTransform before they compare world positions. The
// later tests feed in faulty rigs and match the error text.
void ExpectNear(Vector2 actual, Vector2 expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-5f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-5f) << what;
}

class SkeletonDataTest : public testing_support::EngineTest {
 protected:
  ResourceCache& cache() { return engine().GetResources(); }
};

TEST_F(SkeletonDataTest, SetupPosePlacesChildrenInTheirParentsSpace) {
  auto data = LoadRig(cache());
  ASSERT_TRUE(data);
  Skeleton skeleton(data);
  const Bone* arm = skeleton.FindBone("arm");
  const Bone* hand = skeleton.FindBone("hand");
  ASSERT_TRUE(arm && hand);
  EXPECT_EQ(hand->GetParent(), arm);
  ExpectNear(arm->GetWorldPosition(), {1, 0}, "arm");
  // The arm is turned a quarter turn, so "2 along its x axis" is straight up.
  ExpectNear(hand->GetWorldPosition(), {1, 2}, "hand");
  EXPECT_NEAR(hand->GetWorldRotation(), 90, 1e-4f);
  EXPECT_EQ(skeleton.FindBone("nope"), nullptr);
}

TEST_F(SkeletonDataTest, SetupPoseGivesSlotsTheirAttachmentColourAndOrder) {
  auto data = LoadRig(cache());
  ASSERT_TRUE(data);
  Skeleton skeleton(data);
  const Slot* a = skeleton.FindSlot("a");
  const Slot* b = skeleton.FindSlot("b");
  ASSERT_TRUE(a && b);
  ASSERT_TRUE(a->GetAttachment());
  EXPECT_EQ(a->GetAttachment()->name, "p");
  // The colour is compared exactly, so the alpha must be 128 divided by 255, about 0.502, and not
  // a rounded 0.5.
  EXPECT_EQ(b->color, Color(1, 0, 0, 128.0f / 255.0f));
  ASSERT_EQ(skeleton.GetDrawOrder().size(), 2u);
  EXPECT_EQ(skeleton.GetDrawOrder()[0], a);
  // A 2 x 1 part centred on its bone.
  const Attachment* part = b->GetAttachment();
  // Corners 0 and 2 lie on a diagonal, so these two checks fix both size and centre: x runs from
  // -1 to 1, y from -0.5 to 0.5.
  ExpectNear(part->corners[0], {-1, -0.5f}, "bottom-left");
  ExpectNear(part->corners[2], {1, 0.5f}, "top-right");
}

// Disturbs a bone, a slot's colour and attachment, and the draw order, then expects one
// SetToSetupPose call to undo all of it.
TEST_F(SkeletonDataTest, PosedSkeletonReturnsToItsSetupPose) {
  auto data = LoadRig(cache());
  ASSERT_TRUE(data);
  Skeleton skeleton(data);
  Bone* arm = skeleton.FindBone("arm");
  Slot* a = skeleton.FindSlot("a");
  arm->rotation = 0;
  arm->scaleX = 3;
  a->color = Color::Black();
  EXPECT_TRUE(a->SetAttachment("q"));
  // An unknown name is refused and the slot keeps the attachment it had, which the next check
  // confirms as q.
  EXPECT_FALSE(a->SetAttachment("nope"));
  EXPECT_EQ(a->GetAttachment()->name, "q");
  // Draw order is given as slot indices. This swaps the two slots, so the last check fails if the
  // reset leaves the order alone.
  skeleton.SetDrawOrder({1, 0});
  skeleton.UpdateWorldTransform();
  // With no turn and three times the length, the arm puts the hand at 1 + 2 * 3 = 7 on the x axis.
  ExpectNear(skeleton.FindBone("hand")->GetWorldPosition(), {7, 0}, "hand on a stretched, unturned arm");

  skeleton.SetToSetupPose();
  skeleton.UpdateWorldTransform();
  ExpectNear(skeleton.FindBone("hand")->GetWorldPosition(), {1, 2}, "hand");
  EXPECT_EQ(a->GetAttachment()->name, "p");
  EXPECT_EQ(a->color, Color::White());
  EXPECT_EQ(skeleton.GetDrawOrder()[0], a);
}

// Combines a turn, an uneven scale and a mirror, because an inverse that handled rotation alone,
// or assumed equal scales, would fail the round trip.
TEST_F(SkeletonDataTest, BoneSpaceAndSkeletonSpaceConvertBothWays) {
  auto data = LoadRig(cache());
  ASSERT_TRUE(data);
  Skeleton skeleton(data);
  Bone* arm = skeleton.FindBone("arm");
  arm->rotation = 30;
  arm->scaleX = 2;
  arm->scaleY = 0.5f;
  skeleton.scaleX = -1;  // mirrored
  skeleton.UpdateWorldTransform();
  const Vector2 local(0.7f, -1.3f);
  ExpectNear(arm->WorldToLocal(arm->LocalToWorld(local)), local, "round trip");
  // Mirroring moves the arm to x = -1 and turns it the other way.
  ExpectNear(arm->GetWorldPosition(), {-1, 0}, "mirrored arm");
  // At 30 degrees the arm's x axis points right and up. Flipping x makes it point left and up, at
  // 180 - 30 = 150 degrees.
  EXPECT_NEAR(arm->GetWorldRotation(), 150, 1e-3f);
  // The mirror does not show as a negative scale: both values stay positive.
  ExpectNear(arm->GetWorldScale(), {2, 0.5f}, "scale");
}

TEST_F(SkeletonDataTest, PartsWithoutASizeTakeTheirSpritesSize) {
  auto data = cache().Load<SkeletonData>("Skeletons/Sample/Sample");
  ASSERT_TRUE(data);
  const SlotData* head = data->FindSlot("head");
  ASSERT_TRUE(head);
  const Attachment& part = head->attachments.at(0);
  const Vector2 size = part.sprite->GetWorldSize();
  EXPECT_FLOAT_EQ(part.width, size.x);
  EXPECT_FLOAT_EQ(part.height, size.y);
  // Two zero sizes would also be equal, so this makes sure the sprite gave a real width.
  EXPECT_GT(part.width, 0);
}

TEST_F(SkeletonDataTest, SampleRigCarriesTheAnimationsAndEventsTheGameNames) {
  auto data = cache().Load<SkeletonData>("Skeletons/Sample/Sample");
  ASSERT_TRUE(data);
  EXPECT_EQ(data->GetPath(), "Skeletons/Sample/Sample");
  for (const char* name : {"Normal_Loop", "Win", "Lose"}) EXPECT_TRUE(data->FindAnimation(name)) << name;
  const Animation* idle = data->FindAnimation("Normal_Loop");
  ASSERT_TRUE(idle);
  ASSERT_EQ(idle->events.size(), 2u);
  // A key stores its event as an index into the rig's event list, so the name is looked up there.
  EXPECT_EQ(data->events[static_cast<size_t>(idle->events[0].event)].name, "on");
  EXPECT_FLOAT_EQ(idle->events[0].time, 0.5f);
  EXPECT_EQ(data->events[static_cast<size_t>(idle->events[1].event)].name, "off");
  EXPECT_FLOAT_EQ(idle->events[1].time, 1.5f);
  // The last event is at 1.5, so the duration does not come from the events alone.
  EXPECT_FLOAT_EQ(idle->duration, 2.0f);
}

// Every rig an artist adds under Skeletons/ must load, sprites and all.
TEST_F(SkeletonDataTest, EveryShippedRigLoads) {
  namespace fs = std::filesystem;
  const fs::path root = fs::path(cache().GetRoot()) / "Skeletons";
  int rigs = 0;
  for (const auto& item : fs::recursive_directory_iterator(root)) {
    if (item.path().extension() != ".json") continue;
    // The cache takes paths relative to its root and without an extension: Sample.json in
    // Skeletons/Sample becomes Skeletons/Sample/Sample. generic_string gives forward slashes on
    // every platform.
    std::string path = fs::relative(item.path(), cache().GetRoot()).replace_extension().generic_string();
    std::string error;
    // A failed EXPECT lets the loop go on, so one bad rig does not hide those after it.
    EXPECT_TRUE(cache().Load<SkeletonData>(path, &error)) << path << ": " << error;
    ++rigs;
  }
  // Without this an empty folder would pass, as the loop would check nothing.
  EXPECT_GE(rigs, 1) << "the sample rig should be found under " << root;
}

// The error text tells the two failures apart: an absent file leaves it empty, while a file that
// exists but cannot be used fills it.
TEST_F(SkeletonDataTest, AMissingFileIsNoErrorButABadOneNamesItsPath) {
  namespace fs = std::filesystem;
  std::string error;
  EXPECT_FALSE(cache().Load<SkeletonData>("Skeletons/Nope", &error));
  EXPECT_TRUE(error.empty()) << error;

  // The process id in the name keeps test processes running side by side from sharing a folder.
  const fs::path dir = fs::temp_directory_path() / ("reelhand_rig_" + std::to_string(::getpid()));
  fs::create_directories(dir / "Skeletons");
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before the cache below reads it.
  std::ofstream(dir / "Skeletons" / "Bad.json") << R"({"bones": [{"name": "root"}], "slots": [
      {"name": "s", "bone": "root", "attachments": {"p": {"sprite": "Parts/gone"}}}]})";
  ResourceCache other(dir.string());
  EXPECT_FALSE(other.Load<SkeletonData>("Skeletons/Bad", &error));
  EXPECT_NE(error.find((dir / "Skeletons" / "Bad.json").string()), std::string::npos) << error;
  EXPECT_NE(error.find("slot 's', attachment 'p': missing sprite 'Parts/gone'"), std::string::npos) << error;
  fs::remove_all(dir);
}

// Every rig below is the same valid one with a single fault.
constexpr const char* kSlots =
    R"("slots": [{"name": "s", "bone": "root", "attachment": "p", "attachments": {"p": {"sprite": "Skeletons/Sample/bulb"}}}])";

// Joins raw JSON text into a whole rig. bones and animations are bare values, but slots must bring
// its own "slots" key, as kSlots does. The one declared event is "on", so a key naming another is
// a fault.
std::string Rig(const std::string& bones, const std::string& slots, const std::string& animations) {
  return R"({"bones": )" + bones + ", " + slots + R"(, "events": {"on": {}}, "animations": )" + animations + "}";
}

TEST_F(SkeletonDataTest, BadContentNamesTheFileAndTheItem) {
  const std::string ok = R"([{"name": "root"}])";
  const std::string oneKey = R"({"time": 0, "angle": 1})";
  const struct {
    const char* name;
    std::string json;
    // The text expected right after the file name. It may stop early, as "bad curve" does for the
    // short bezier, because the test searches for a substring.
    const char* message;
  } cases[] = {
      {"not JSON", "{bones", "not valid JSON"},
      {"no bones", Rig("[]", kSlots, "{}"), "'bones' must be a list with at least the root bone"},
      {"unknown parent", Rig(R"([{"name": "root"}, {"name": "arm", "parent": "leg"}])", kSlots, "{}"),
       "bone 'arm': unknown parent bone 'leg'"},
      {"child listed first",
       Rig(R"([{"name": "root"}, {"name": "a", "parent": "b"}, {"name": "b", "parent": "root"}])", kSlots, "{}"),
       "bone 'a': unknown parent bone 'b' (parents must be listed before their children)"},
      {"second root", Rig(R"([{"name": "root"}, {"name": "free"}])", kSlots, "{}"), "bone 'free': needs a 'parent'"},
      {"duplicate bone", Rig(R"([{"name": "root"}, {"name": "root", "parent": "root"}])", kSlots, "{}"),
       "bone 'root': the name is used twice"},
      {"misspelt field", Rig(R"([{"name": "root", "rotaton": 5}])", kSlots, "{}"),
       "bone 'root': unknown field 'rotaton'"},
      {"slot on unknown bone", Rig(ok, R"("slots": [{"name": "s", "bone": "leg"}])", "{}"),
       "slot 's': unknown bone 'leg'"},
      {"missing sprite",
       Rig(ok, R"("slots": [{"name": "s", "bone": "root", "attachments": {"p": {"sprite": "Skeletons/Sample/nope"}}}])",
           "{}"),
       "slot 's', attachment 'p': missing sprite 'Skeletons/Sample/nope'"},
      {"unknown setup attachment", Rig(ok, R"("slots": [{"name": "s", "bone": "root", "attachment": "z"}])", "{}"),
       "slot 's': unknown attachment 'z'"},
      {"bad colour", Rig(ok, R"("slots": [{"name": "s", "bone": "root", "color": "red"}])", "{}"),
       "slot 's': bad colour \"red\""},
      {"animated unknown bone", Rig(ok, kSlots, R"({"A": {"bones": {"leg": {"rotate": [)" + oneKey + "]}}}}"),
       "animation 'A', bone 'leg': unknown bone"},
      {"bad curve name", Rig(ok, kSlots, R"({"A": {"bones": {"root": {"rotate": [{"time": 0, "curve": "bouncy"}]}}}})"),
       "animation 'A', bone 'root', rotate key 0: bad curve \"bouncy\""},
      {"bezier running backwards",
       Rig(ok, kSlots,
           R"({"A": {"bones": {"root": {"scale": [{"time": 0}, {"time": 1, "curve": [0.5, 0, 1.5, 1]}]}}}})"),
       "animation 'A', bone 'root', scale key 1: bad curve [0.5,0,1.5,1]"},
      {"bezier too short",
       Rig(ok, kSlots, R"({"A": {"bones": {"root": {"translate": [{"time": 0, "curve": [0.5, 0, 1]}]}}}})"),
       "animation 'A', bone 'root', translate key 0: bad curve"},
      {"keys out of order", Rig(ok, kSlots, R"({"A": {"bones": {"root": {"rotate": [{"time": 1}, {"time": 0.5}]}}}})"),
       "animation 'A', bone 'root', rotate key 1: keys must be in time order"},
      {"negative time", Rig(ok, kSlots, R"({"A": {"events": [{"time": -1, "name": "on"}]}})"),
       "animation 'A', events key 0: 'time' must not be negative"},
      {"undeclared event", Rig(ok, kSlots, R"({"A": {"events": [{"time": 0.5, "name": "bang"}]}})"),
       "animation 'A', events key 0: unknown event 'bang'"},
      {"unknown slot", Rig(ok, kSlots, R"({"A": {"slots": {"t": {"color": [{"time": 0, "color": "#FFFFFF"}]}}}})"),
       "animation 'A', slot 't': unknown slot"},
      {"switch to unknown attachment",
       Rig(ok, kSlots, R"({"A": {"slots": {"s": {"attachment": [{"time": 0, "name": "zz"}]}}}})"),
       "animation 'A', slot 's', attachment key 0: unknown attachment 'zz'"},
      {"draw order missing a slot", Rig(ok, kSlots, R"({"A": {"drawOrder": [{"time": 0, "order": []}]}})"),
       "animation 'A', drawOrder key 0: 'order' must list every slot once (1 names), or be null"},
      {"duration before last key",
       Rig(ok, kSlots, R"({"A": {"duration": 0.5, "events": [{"time": 1, "name": "on"}]}})"),
       "animation 'A': 'duration' 0.500000 ends before its last key at 1.000000"},
      {"empty key list", Rig(ok, kSlots, R"({"A": {"bones": {"root": {"rotate": []}}}})"),
       "animation 'A', bone 'root': 'rotate' must be a non-empty list of keys"},
  };
  for (const auto& c : cases) {
    std::string error;
    // The cache is passed in so that sprite paths can be resolved. The bulb sprite in kSlots has
    // to exist, or cases meant to show another fault could report a missing sprite.
    EXPECT_FALSE(SkeletonData::FromText(c.json, "Bad.json", cache(), &error)) << c.name;
    // File name and message are searched for as one string, so nothing may stand between them.
    EXPECT_NE(error.find(std::string("Bad.json: ") + c.message), std::string::npos)
        << c.name << "\n  got: " << error << "\n  want: " << c.message;
  }
}

TEST_F(SkeletonDataTest, EventKeysOverrideTheDeclaredPayload) {
  auto data = LoadRig(cache());
  ASSERT_TRUE(data);
  const Animation* loop = data->FindAnimation("Loop");
  ASSERT_TRUE(loop);
  ASSERT_EQ(loop->events.size(), 3u);
  // The first key has the number 7 and the second has 1, while both carry the text x: a key can
  // replace one part of the payload and keep the rest as declared.
  EXPECT_EQ(loop->events[0].intValue, 7);
  EXPECT_EQ(loop->events[0].stringValue, "x");
  EXPECT_EQ(loop->events[1].intValue, 1);
  EXPECT_EQ(loop->events[1].stringValue, "x");
  // Without a "duration" an animation lasts until its last key.
  EXPECT_FLOAT_EQ(data->FindAnimation("Once")->duration, 0.5f);
}

}  // namespace
