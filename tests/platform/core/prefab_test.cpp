// Prefabs from JSON through the component registry: fields, references, sub-prefabs, code
// prefabs, interface-event calls, and bad content reported with the file and object named.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/component_registry.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/prefab_guard.h"
#include "platform/core/project_settings.h"
#include "platform/core/resources.h"
#include "support/test_support.h"

using namespace platform;

namespace {

// The values run 0, 1, 2 without gaps, so each one can index the name array in EnumNames below.
enum class Mode { AllAxis, Horizontal, Vertical };

}  // namespace

// A specialization has to be declared in a namespace that encloses the template, so the unnamed
// namespace is closed here and reopened after it. It stands before Holder so that it is known
// where the mode field is registered.
template <>
struct platform::EnumNames<Mode> {
  // The order must match the enumerators: index 2 is "Vertical" and Mode::Vertical is 2. Swapping
  // two names would make the JSON set the wrong mode without any error.
  static constexpr std::array names{"AllAxis", "Horizontal", "Vertical"};
};

namespace {

// Receives the interface-event calls and leaves a trace of them. It also serves as the component
// type that a typed reference has to find on the object it names.
class Target : public Component {
 public:
  int hits = 0;
  int lastArg = 0;
  void Hit() { ++hits; }
  void HitWith(int n) { lastArg = n; }
  // The strings are what a prefab's "method" key is matched against. HitWith takes its int from
  // the call's "arg", while Hit is called without one.
  static void Reflect(TypeBuilder<Target>& t) { t.Method("Hit", &Target::Hit).Method("HitWith", &Target::HitWith); }
};

// Exists so that a field registered by a base class can be set through the derived component:
// "speed" in a Holder entry lands here.
class Base : public Component {
 public:
  float speed = 1;
  static void Reflect(TypeBuilder<Base>& t) { t.Field("speed", &Base::speed); }
};

// Carries one field for each kind of value the loader is tested with: plain values, an enum,
// lists, references to objects and components, an event and a resource.
class Holder : public Base {
 public:
  int count = 0;
  std::string label;
  bool flag = false;
  Color tint;
  Vector3 offset{0, 0, 0};
  Mode mode = Mode::AllAxis;
  std::vector<int> ids;
  Ref<GameObject> other;
  Ref<Target> target;
  Ref<Transform> point;
  std::vector<Ref<GameObject>> items;
  Event<> onClick;
  std::shared_ptr<TextAsset> text;
  // Left out of Reflect on purpose of the check: it is written by Awake and read by the test, and
  // is no JSON key.
  bool awakeSawTarget = false;

  // The target lives on a child object, so this is true only if the child was built and the
  // reference resolved before Awake ran.
  void Awake() override { awakeSawTarget = static_cast<bool>(target); }
  static void Reflect(TypeBuilder<Holder>& t) {
    // Base fields come in through Base's own Reflect. A key in a component entry that is not
    // registered is an error, as the UnknownField case below shows, so a new field needs its line
    // here before a prefab can use it.
    t.Base<Base>()
        .Field("count", &Holder::count)
        .Field("label", &Holder::label)
        .Field("flag", &Holder::flag)
        .Field("tint", &Holder::tint)
        .Field("offset", &Holder::offset)
        .Field("mode", &Holder::mode)
        .Field("ids", &Holder::ids)
        .Field("other", &Holder::other)
        .Field("target", &Holder::target)
        .Field("point", &Holder::point)
        .Field("items", &Holder::items)
        .Field("onClick", &Holder::onClick)
        .Field("text", &Holder::text);
  }
};

// Gives each test an engine whose component types, tags, layers and resource folder are set up for
// the JSON written by that test. The EngineTest part is built first, so engine() can be used in
// the constructor.
class PrefabTest : public testing_support::EngineTest {
 protected:
  // The process id keeps two runs of the test program at the same time out of each other's folder.
  PrefabTest() : dir_(std::filesystem::temp_directory_path() / ("reelhand-prefab-" + std::to_string(::getpid()))) {
    // Tests of one process share the path, so leftovers are cleared first. Parts is made here
    // because opening an output stream does not create folders.
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_ / "Parts");
    ComponentRegistry& r = engine().GetRegistry();
    r.Add<Target>("Target");
    r.Add<Base>("Base");
    r.Add<Holder>("Holder");
    // Prefabs refer to tags and layers by name, and an unknown name fails the load, so both are
    // declared before any test loads one. "Wrapped" becomes layer 15.
    ProjectSettings::Get().AddTag("Win");
    ProjectSettings::Get().SetLayerName(15, "Wrapped");
    // Resource names are now relative to the temp folder and carry no extension: "Thing" finds
    // Thing.json and "note" finds note.txt.
    engine().GetResources() = ResourceCache(dir_.string());
    Write("note.txt", "hello");
  }
  ~PrefabTest() override { std::filesystem::remove_all(dir_); }
  // The temporary stream closes at the end of the statement, so the text is in the file before the
  // next load. Writing a name again replaces its contents, which the cycle test uses to repair a
  // prefab.
  void Write(const std::string& name, const std::string& text) { std::ofstream(dir_ / name) << text; }
  std::filesystem::path dir_;
};

TEST_F(PrefabTest, FieldsReferencesAndEventsAreSetBeforeAwake) {
  // The same "#b" is given to three fields and resolves by the field's type: the object for
  // "other", its Target for "target", its Transform for "point". The ids belong to children listed
  // after the component, so references have to be resolved once the whole tree exists.
  Write("Thing.json", R"({
    "name": "Thing", "tag": "Win", "layer": "Wrapped", "position": [1, 2], "rotation": 90, "scale": 2,
    "components": [{"type": "Holder", "speed": 3.5, "count": 4, "label": "hi", "flag": true, "tint": "#FF000080",
                    "offset": [1, 2, 3], "mode": "Vertical", "ids": [1, 2, 3], "other": "#b", "target": "#b",
                    "point": "#b", "items": ["#a", "#b"], "text": "note",
                    "onClick": [{"target": "#b", "component": "Target", "method": "Hit"},
                                {"target": "#b", "component": "Target", "method": "HitWith", "arg": 7}]}],
    "children": [
      {"id": "a", "name": "A", "active": false},
      {"id": "b", "name": "B", "components": [{"type": "Target"}]}
    ]
  })");
  auto prefab = Resources::Load<Prefab>("Thing");
  ASSERT_TRUE(prefab);
  GameObject* go = prefab->Instantiate();
  ASSERT_TRUE(go);
  EXPECT_EQ(go->GetName(), "Thing(Clone)");
  EXPECT_EQ(go->GetTag(), "Win");
  EXPECT_EQ(go->GetLayer(), 15);
  EXPECT_NEAR(go->GetTransform()->GetLocalAngle(), 90, 1e-4);
  // A single number scales x and y and leaves z at 1.
  EXPECT_EQ(go->GetTransform()->GetLocalScale(), Vector3(2, 2, 1));
  auto* h = go->GetComponent<Holder>();
  ASSERT_TRUE(h);
  EXPECT_FLOAT_EQ(h->speed, 3.5f);
  EXPECT_EQ(h->count, 4);
  EXPECT_EQ(h->label, "hi");
  EXPECT_TRUE(h->flag);
  // The last hex pair is alpha: 80 is 128, giving 128/255, about 0.5.
  EXPECT_EQ(h->tint, Color(1, 0, 0, 128.0f / 255));
  EXPECT_EQ(h->offset, Vector3(1, 2, 3));
  EXPECT_EQ(h->mode, Mode::Vertical);
  EXPECT_EQ(h->ids, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(h->other->GetName(), "B");
  EXPECT_EQ(h->point.Get(), h->other->GetTransform());
  ASSERT_EQ(h->items.size(), 2u);
  // The first item is "#a", which the prefab makes inactive, so a reference must reach inactive
  // objects too.
  EXPECT_FALSE(h->items[0]->IsActiveSelf());
  EXPECT_EQ(h->text->GetText(), "hello");
  EXPECT_TRUE(h->awakeSawTarget);
  // One Invoke makes both listed calls: Hit raises hits to 1 and HitWith stores the 7 from "arg".
  h->onClick.Invoke();
  EXPECT_EQ(h->target->hits, 1);
  EXPECT_EQ(h->target->lastArg, 7);
}

TEST_F(PrefabTest, SubPrefabsArePatchedAndTheirInnerIdsReachable) {
  // The inner Holder sets both count and label, so the outer file can override one and leave the
  // other to be checked.
  Write("Parts/Hand.json", R"({"name": "Hand", "components": [{"type": "Holder", "count": 1, "label": "inner"}],
                               "children": [{"id": "tip", "name": "Tip"}]})");
  // An entry with "prefab" brings in the other file and then applies its own keys on top.
  // "#hand/tip" first finds the id given here and then the id "tip" inside that sub-prefab.
  Write("Level.json", R"({"name": "Level", "children": [
      {"id": "hand", "prefab": "Parts/Hand", "position": [5, 0], "components": [{"type": "Holder", "count": 9}]},
      {"name": "Pointer", "components": [{"type": "Holder", "point": "#hand/tip", "other": "#hand"}]}
  ]})");
  auto prefab = Resources::Load<Prefab>("Level");
  ASSERT_TRUE(prefab);
  GameObject* level = prefab->Instantiate();
  // The entry gives no name, so the object keeps the one from its own file.
  Transform* hand = level->GetTransform()->Find("Hand");
  ASSERT_TRUE(hand);
  EXPECT_EQ(hand->GetLocalPosition(), Vector3(5, 0, 0));
  auto* holder = hand->GetGameObject()->GetComponent<Holder>();
  // The count of 1 is overridden by 9, while the label, not mentioned in the outer file, stays as
  // the inner file set it.
  EXPECT_EQ(holder->count, 9);
  EXPECT_EQ(holder->label, "inner");
  // The outer Holder entry changes the existing component; adding a second one would give 2 here.
  EXPECT_EQ(hand->GetGameObject()->GetComponents<Holder>().size(), 1u);
  auto* pointer = level->GetTransform()->Find("Pointer")->GetGameObject()->GetComponent<Holder>();
  EXPECT_EQ(pointer->point->GetGameObject()->GetName(), "Tip");
  EXPECT_EQ(pointer->other->GetName(), "Hand");
}

TEST_F(PrefabTest, CodePrefabsAndInstantiateUnderAParent) {
  // The builder gets the parent from Instantiate and passes it to Create, so the object is placed
  // under it from the start.
  Resources::RegisterPrefab("Panel/Popup", [](Transform* parent) {
    GameObject* go = GameObject::Create("Popup", parent);
    go->AddComponent<Target>();
    return go;
  });
  GameObject* layer = GameObject::Create("Layer");
  GameObject* popup = Instantiate(Resources::Load<Prefab>("Panel/Popup"), layer->GetTransform());
  ASSERT_TRUE(popup);
  // A prefab built by code gets the same "(Clone)" suffix as one read from JSON.
  EXPECT_EQ(popup->GetName(), "Popup(Clone)");
  EXPECT_EQ(popup->GetTransform()->GetParent(), layer->GetTransform());
  EXPECT_TRUE(popup->GetComponent<Target>());
}

TEST_F(PrefabTest, ACycleOfSubPrefabsIsReportedWithItsChain) {
  Write("Loop.json", R"({"name": "Loop", "children": [{"prefab": "Parts/B"}]})");
  Write("Parts/B.json", R"({"name": "B", "children": [{"prefab": "Parts/C"}]})");
  // The closing link sits one object deeper than the others, so the error has to give a full
  // object path and not just the file.
  Write("Parts/C.json", R"({"name": "C", "children": [{"name": "Deeper", "children": [{"prefab": "Loop"}]}]})");
  Log::SetConsoleOutput(false);
  std::string error;
  // Loading through the cache directly hands back the error text.
  EXPECT_FALSE(Resources::Cache().Load<Prefab>("Loop", &error));
  EXPECT_NE(error.find("includes itself: Loop -> Parts/B -> Parts/C -> Loop"), std::string::npos) << error;
  // The child that includes Loop has no name, so it is reported as GameObject with its index, 0.
  EXPECT_NE(error.find("C.json: object 'C/Deeper/GameObject0'"), std::string::npos) << error;
  // Nothing is left marked as loading: the same parts load on their own once the cycle is gone.
  Write("Parts/C.json", R"({"name": "C"})");
  EXPECT_TRUE(Resources::Cache().Load<Prefab>("Loop", &error)) << error;
}

TEST_F(PrefabTest, NestingIsLimitedWithAClearError) {
  Log::SetConsoleOutput(false);
  // 100,000 objects inside one another in one file.
  std::string deep;
  // Each round opens one more object, and the loop below closes them all, so the text is valid
  // JSON and depth is the sole reason to refuse it.
  for (int i = 0; i < 100000; ++i) deep += R"({"children": [)";
  deep += "{}";
  for (int i = 0; i < 100000; ++i) deep += "]}";
  Write("Deep.json", deep);
  std::string error;
  EXPECT_FALSE(Resources::Cache().Load<Prefab>("Deep", &error));
  EXPECT_NE(error.find("nests objects more than 64 deep"), std::string::npos) << error.substr(0, 300);
  // Just inside the limit still loads.
  std::string fits;
  // Counting from 1 leaves room for the innermost "{}". With a limit of 64 that is 63 wrappers
  // plus one object, exactly 64 deep.
  for (int i = 1; i < kDeepestObjectNesting; ++i) fits += R"({"children": [)";
  fits += "{}";
  for (int i = 1; i < kDeepestObjectNesting; ++i) fits += "]}";
  Write("Fits.json", fits);
  EXPECT_TRUE(Resources::Cache().Load<Prefab>("Fits", &error)) << error.substr(0, 300);
  // A chain of distinct prefabs, each inside the one before.
  for (int i = 0; i < 40; ++i) {
    // The file name's number is spliced between two raw strings. For i = 0 the text is
    // {"children": [{"prefab": "Parts/P1"}]}.
    Write("Parts/P" + std::to_string(i) + ".json",
          R"({"children": [{"prefab": "Parts/P)" + std::to_string(i + 1) + R"("}]})");
  }
  // Ends the chain with a prefab that exists, so the failure cannot come from a missing file.
  Write("Parts/P40.json", "{}");
  EXPECT_FALSE(Resources::Cache().Load<Prefab>("Parts/P0", &error));
  // P0 to P15 are sixteen prefabs, so P16 is the first one refused. The middle of the chain is
  // shortened to dots.
  EXPECT_NE(error.find("nests prefabs more than 16 deep (Parts/P0 -> ... -> Parts/P15 -> Parts/P16)"),
            std::string::npos)
      << error.substr(0, 300);
}

// The name is used as the file name, as the prefab name to load and as the end of the test's name,
// so it must be unique and made of characters that GoogleTest allows in names.
struct BadCase {
  const char* name;
  const char* json;
  const char* message;
  // GoogleTest finds this through argument-dependent lookup and prints the case's name when it has
  // to show the parameter.
  friend void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }
};

// PrefabTest already derives from the GoogleTest fixture, so the parameter is added through
// WithParamInterface; TestWithParam would bring in a second fixture base.
class BadPrefabTest : public PrefabTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(BadPrefabTest, BadContentFailsToLoadNamingFileObjectAndProblem) {
  const BadCase& c = GetParam();
  Write(std::string(c.name) + ".json", c.json);
  Log::SetConsoleOutput(false);
  std::string error;
  auto prefab = Resources::Cache().Load<Prefab>(c.name, &error);
  EXPECT_FALSE(prefab);
  EXPECT_NE(error.find(std::string(c.name) + ".json"), std::string::npos) << error;
  EXPECT_NE(error.find(c.message), std::string::npos) << error;
  // The test instantiates nothing itself, so any object found here would have come from the failed
  // load.
  EXPECT_EQ(engine().GetWorld().LoadedObjects(true).size(), 0u) << "the trial build must leave nothing behind";
}

// Each message is matched as a part of the error text. The number cases probe two limits: 1e39 is
// beyond what a float can hold (about 3.4e38), while 1e38 fits a float but lies outside the
// accepted range. The count of 5000000000 exceeds the int maximum of 2147483647. IncludesItself
// depends on its case name, since the JSON refers to the file by it.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadPrefabTest,
    ::testing::Values(
        BadCase{"UnknownType", R"({"name": "R", "components": [{"type": "Nope"}]})", "unknown component type 'Nope'"},
        BadCase{"UnknownField", R"({"name": "R", "components": [{"type": "Holder", "nope": 1}]})",
                "unknown field 'nope'"},
        BadCase{"UnknownTag", R"({"name": "R", "tag": "Ghost"})", "tag 'Ghost'"},
        BadCase{"UnknownLayer", R"({"name": "R", "layer": "Ghost"})", "layer 'Ghost'"},
        BadCase{"UnknownKey", R"({"name": "R", "colour": 1})", "unknown key 'colour'"},
        BadCase{"MissingRef",
                R"({"name": "R", "children": [{"name": "C", "components": [{"type": "Holder", "other": "#x"}]}]})",
                "object 'R/C' component 'Holder' field 'other'"},
        BadCase{
            "WrongRefKind",
            R"({"name": "R", "children": [{"id": "c", "name": "C"}], "components": [{"type": "Holder", "target": "#c"}]})",
            "no component of the expected type"},
        BadCase{"WrongValueType", R"({"name": "R", "components": [{"type": "Holder", "count": "four"}]})",
                "expects a whole number"},
        BadCase{"MissingResource", R"({"name": "R", "components": [{"type": "Holder", "text": "nothing/here"}]})",
                "missing resource 'nothing/here'"},
        BadCase{"MissingSubPrefab", R"({"name": "R", "children": [{"prefab": "Parts/None"}]})",
                "missing prefab 'Parts/None'"},
        BadCase{"BadJson", R"({"name": )", "not valid JSON"},
        BadCase{"BadMethod", R"({"name": "R", "children": [{"id": "b", "components": [{"type": "Target"}]}],
                 "components": [{"type": "Holder", "onClick": [{"target": "#b", "component": "Target", "method": "Nope"}]}]})",
                "Target.Nope"},
        BadCase{"DuplicateId", R"({"name": "R", "children": [{"id": "x"}, {"id": "x"}]})", "id 'x' twice"},
        // Numbers beyond float range, or absurdly large, are refused where they are read.
        BadCase{"HugePosition", R"({"name": "R", "children": [{"name": "C", "position": [1e39, 0]}]})",
                "object 'R/C': expects a number between -1000000 and 1000000"},
        BadCase{"HugeScale", R"({"name": "R", "scale": 1e39})", "object 'R': expects a number between"},
        BadCase{"HugeScaleAxis", R"({"name": "R", "scale": [1, 1e38]})", "object 'R': expects a number between"},
        BadCase{"HugeRotation", R"({"name": "R", "rotation": -1e39})", "expects a number between"},
        BadCase{"HugeFloatField", R"({"name": "R", "components": [{"type": "Holder", "speed": 1e38}]})",
                "component 'Holder' field 'speed': expects a number between"},
        BadCase{"HugeColour", R"({"name": "R", "components": [{"type": "Holder", "tint": [1, 1, 1e39]}]})",
                "field 'tint': expects a number between"},
        BadCase{"WholeNumberBeyondItsField",
                R"({"name": "R", "components": [{"type": "Holder", "count": 5000000000}]})",
                "field 'count': expects a whole number that fits its field"},
        BadCase{"IncludesItself", R"({"name": "R", "children": [{"prefab": "IncludesItself"}]})",
                "object 'R/GameObject0': includes itself: IncludesItself -> IncludesItself"}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
