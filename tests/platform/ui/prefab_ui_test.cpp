// Whole screens from prefab data: every interface component is registered, fields and
// colour blocks read by name, button clicks and value-carrying events bind to methods, and
// bad bindings fail at load naming the file.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/core/component_registry.h"
#include "platform/core/json_prefab.h"
#include "platform/core/log.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/input_field.h"
#include "platform/ui/paged_scroll_view.h"
#include "platform/ui/text.h"
#include "ui_test_support.h"

using namespace platform;
using ui_test::UiTest;

namespace {

// Loads screens from JSON text, instantiates them, works them with taps and keys, and reads what
// arrived at a Menu component that merely records its calls. Menu publishes its methods by name
// through Reflect, and the fixture registers the type, so that bindings in the data can find both.
// Good data is followed from load to event delivery; bad data has to be refused by
// JsonPrefab::FromText, before anything is instantiated.
class Menu : public Component {
 public:
  int plays = 0;
  std::vector<int> pages;
  std::vector<std::string> typed;
  void Play() { ++plays; }
  void OnPage(int page) { pages.push_back(page); }
  void Typed(std::string text) { typed.push_back(std::move(text)); }
  static void Reflect(TypeBuilder<Menu>& t) {
    // The names given here are what bindings in data are matched against. A method left out cannot
    // be bound, just as "Nope" is refused in the last test.
    t.Method("Play", &Menu::Play).Method("OnPage", &Menu::OnPage).Method("Typed", &Menu::Typed);
  }
};

// A "#" reference goes by an object's "id", not its "name": "#pages" is the object named "Pages".
// The three controls are kept apart so that a tap reaches just one: Play in the centre, Tabs along
// the bottom edge and LevelInput at the top. The page report has three bindings to show the three
// ways a method can receive it.
constexpr const char* kScreen = R"({
  "id": "root", "name": "MenuScreen", "rect": {},
  "components": [
    {"type": "Canvas", "sortingOrder": 2},
    {"type": "CanvasScaler", "matchWidthOrHeight": 0.5},
    {"type": "Menu"}
  ],
  "children": [
    {"name": "Play", "rect": {"sizeDelta": [300, 120]},
     "components": [
       {"type": "Image", "color": "#FFCC88"},
       {"type": "Button", "colors": {"pressedColor": "#808080", "fadeDuration": 0},
        "onClick": [{"target": "#root", "component": "Menu", "method": "Play"}]}
     ],
     "children": [
       {"name": "Label", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
        "components": [{"type": "Text", "text": "Play", "fontSize": 48, "alignment": "MiddleCenter", "raycastTarget": false}]}
     ]},
    {"name": "Tabs", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0], "sizeDelta": [0, 400]},
     "components": [
       {"type": "Image"}, {"type": "Mask", "showMaskGraphic": false},
       {"type": "PagedScrollView", "content": "#pages", "startingScreen": 1,
        "onPageChangeEnded": [
          {"target": "#root", "component": "Menu", "method": "OnPage"},
          {"target": "#root", "component": "Menu", "method": "OnPage", "arg": 7},
          {"target": "#root", "component": "Menu", "method": "Play"}
        ]}
     ],
     "children": [
       {"id": "pages", "name": "Pages", "rect": {},
        "children": [{"name": "A", "rect": {}, "components": [{"type": "Image"}]},
                     {"name": "B", "rect": {}, "components": [{"type": "Image"}]}]}
     ]},
    {"name": "LevelInput", "rect": {"anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "pivot": [0.5, 1], "sizeDelta": [400, 80]},
     "components": [
       {"type": "Image"},
       {"type": "InputField", "contentType": "DecimalNumber", "textComponent": "#fieldText",
        "onEndEdit": [{"target": "#root", "component": "Menu", "method": "Typed"}]}
     ],
     "children": [{"id": "fieldText", "name": "Text", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                   "components": [{"type": "Text"}]}]}
  ]
})";

class PrefabUiTest : public UiTest {
 protected:
  // Runs before each test body, so "Menu" is already known when FromText meets it as a component
  // type.
  PrefabUiTest() { engine().GetRegistry().Add<Menu>("Menu"); }
};

TEST_F(PrefabUiTest, EveryInterfaceComponentIsRegistered) {
  const ComponentRegistry& registry = engine().GetRegistry();
  // EXPECT lets the loop go on after a miss, so one run names every component that is not
  // registered.
  for (const char* name : {"RectTransform", "Canvas", "CanvasScaler", "CanvasGroup", "Image", "RawImage", "Text",
                           "InputCaret", "Mask", "Selectable", "Button", "InputField", "ScrollRect", "CellView",
                           "RecyclingScrollList", "PagedScrollView", "EventSystem"}) {
    EXPECT_NE(registry.Find(name), nullptr) << name;
  }
  // Derived controls carry their base's fields.
  EXPECT_TRUE(registry.Find("Button")->fields.count("interactable"));
  // The two checks take a different field on each control, one on Button and the other on
  // InputField.
  EXPECT_TRUE(registry.Find("InputField")->fields.count("colors"));
}

TEST_F(PrefabUiTest, AScreenFromDataWorksEndToEnd) {
  std::string error;
  // On failure the prefab is empty and `error` says why. The ASSERT stops the test there, before
  // Instantiate would be called on an empty prefab.
  auto prefab = JsonPrefab::FromText(kScreen, "Panel/Menu.json", &error);
  ASSERT_TRUE(prefab) << error;
  GameObject* root = prefab->Instantiate();
  auto* menu = root->GetComponent<Menu>();
  Frame();

  // The play button sits in the middle of the screen and calls the menu.
  auto* button = root->GetTransform()->Find("Play")->GetGameObject()->GetComponent<Button>();
  // Each pair of hex digits is one channel: 0x80 is 128, hence 128 / 255. With no alpha digits
  // given, alpha is 1.
  EXPECT_EQ(button->colors.pressedColor, Color(128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 1));
  Tap({540, 960});
  EXPECT_EQ(menu->plays, 1);
  auto* label = root->GetTransform()->Find("Play/Label")->GetGameObject()->GetComponent<Text>();
  EXPECT_EQ(label->alignment, TextAnchor::MiddleCenter);

  // The paged view starts on page 1; its report reaches the menu with the page, a fixed value
  // and a call that takes nothing.
  auto* tabs = root->GetTransform()->Find("Tabs")->GetGameObject()->GetComponent<PagedScrollView>();
  // Opening on the starting page makes no report; otherwise the lists checked below would hold
  // extra entries.
  EXPECT_EQ(tabs->GetCurrentPage(), 1);
  const ComponentType* type = engine().GetRegistry().Find("PagedScrollView");
  PrefabContext ctx(engine().GetRegistry(), "test");
  // Takes two steps: the table entry is given the JSON argument and the context and returns a
  // callable, which is then applied to the component. Page 0 is chosen because the view stands on
  // page 1, so the row really has to move.
  type->methods.at("GoToScreen")(Json(0), ctx)(*tabs);  // as a "GoToScreen" message does
  // The report comes on arrival, so the row needs time to settle before the lists are read.
  engine().StepSeconds(1.5f);
  // One arrival runs all three bindings in the order they are written. The first passes on the
  // event's page, 0, the second its fixed "arg", 7, and the third calls Play, which takes plays
  // from 1 to 2.
  EXPECT_EQ(menu->pages, (std::vector<int>{0, 7}));
  EXPECT_EQ(menu->plays, 2);

  // The input field takes decimals only and reports the end of the edit.
  Tap({540, 1880});
  // The text is queued ahead of Return because both are handled in the same frame, and Return ends
  // the edit. The filter drops the "x", so Typed receives "1.5".
  engine().QueueInput(InputEvent::TextInput("1.5x"));
  engine().QueueInput(InputEvent::KeyDown(KeyCode::Return));
  Frame();
  EXPECT_EQ(menu->typed, (std::vector<std::string>{"1.5"}));
}

TEST_F(PrefabUiTest, BadBindingsFailAtLoadNamingTheFile) {
  // `name` only labels a failure, while `message` is a fragment that the error must contain, so
  // the wording around it may change. In the first case the event carries an int but Typed takes a
  // string.
  struct Case {
    const char* name;
    const char* json;
    const char* message;
  } cases[] = {
      {"a page report to a method taking a text",
       R"({"id": "r", "rect": {}, "components": [{"type": "Menu"},
           {"type": "PagedScrollView", "onPageChangeEnded": [{"target": "#r", "component": "Menu", "method": "Typed"}]}]})",
       "cannot take the event's value"},
      {"a method data cannot call",
       R"({"id": "r", "rect": {}, "components": [{"type": "Menu"}, {"type": "Image"},
           {"type": "Button", "onClick": [{"target": "#r", "component": "Menu", "method": "Nope"}]}]})",
       "'Menu.Nope', which is not callable from data"},
      {"an unknown colour-block member",
       R"({"rect": {}, "components": [{"type": "Button", "colors": {"pushedColor": "#FFFFFF"}}]})",
       "unknown colour-block member 'pushedColor'"},
      {"an unknown render mode", R"({"rect": {}, "components": [{"type": "Canvas", "renderMode": "Floating"}]})",
       "has no value named 'Floating'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Declared inside the loop so that a message left by one case cannot satisfy the next.
    std::string error;
    EXPECT_FALSE(JsonPrefab::FromText(c.json, "Panel/Bad.json", &error));
    // The path is only a label handed in with the text, as the JSON itself comes from memory. It
    // must still appear in the error, so that whoever edits the data knows which file to open.
    EXPECT_NE(error.find("Panel/Bad.json"), std::string::npos) << error;
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
}

}  // namespace
